/* xprobe.c - a small X client for the window tests: reads a window's pixels,
 * waits for them to change, asks a window to close as a window manager
 * would, and times a press from the button going down to the pixel that
 * shows it.
 *
 *   xprobe pixel WIN X Y                  print the colour at (X, Y) as RRGGBB
 *   xprobe wait WIN X Y RRGGBB MS         wait until (X, Y) has the colour
 *   xprobe waitnot WIN X Y RRGGBB MS      wait until (X, Y) has another colour
 *   xprobe count WIN X1 Y1 X2 Y2 RRGGBB   print how many pixels of the box have it
 *   xprobe waitcount WIN X1 Y1 X2 Y2 RRGGBB MS   wait until at least one has it
 *   xprobe close WIN                      send WM_DELETE_WINDOW
 *   xprobe unfocus 0                      take the keyboard focus from every window
 *   xprobe clipboard 0 TEXT MS            own the clipboard with TEXT (UTF-8)
 *                                         for MS ms; prints "ready" once owner
 *   xprobe wm 0 MS                        wait until a window manager runs
 *   xprobe bind 0 KEYSYM                  give KEYSYM a key of its own (one
 *                                         that has none) for the server's life
 *   xprobe latency WIN PX PY X Y RRGGBB N N presses with the pointer at (PX, PY);
 *                                         print the times in ms until (X, Y)
 *                                         turns RRGGBB
 *
 * Positions are window pixels. The wait forms exit 1 at the time-out, after
 * printing the colour they last saw. Presses go through the XTEST extension,
 * loaded at run time from the library xdotool also uses. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Display* Dpy;

static double NowMs(void) {
    struct timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return T.tv_sec * 1000.0 + T.tv_nsec / 1e6;
}

static void SleepMs(double Ms) {
    struct timespec T;
    T.tv_sec = (time_t)(Ms / 1000);
    T.tv_nsec = (long)((Ms - T.tv_sec * 1000.0) * 1e6);
    nanosleep(&T, NULL);
}

/* X errors (a window that went away) end the probe with exit code 2. */
static int OnXError(Display* D, XErrorEvent* E) {
    char Text[128];
    XGetErrorText(D, E->error_code, Text, sizeof Text);
    fprintf(stderr, "xprobe: X error: %s\n", Text);
    exit(2);
}

/* The colour of one pixel as 0xRRGGBB (a 24-bit TrueColor visual). */
static unsigned long PixelAt(Window W, int X, int Y) {
    XImage* Image = XGetImage(Dpy, W, X, Y, 1, 1, AllPlanes, ZPixmap);
    if (!Image) return 0xFFFFFFFFul;
    unsigned long P = XGetPixel(Image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(Image);
    return P;
}

static long CountIn(Window W, int X1, int Y1, int X2, int Y2, unsigned long Colour) {
    XImage* Image = XGetImage(Dpy, W, X1, Y1, (unsigned)(X2 - X1 + 1), (unsigned)(Y2 - Y1 + 1),
                              AllPlanes, ZPixmap);
    if (!Image) return -1;
    long N = 0;
    for (int Y = 0; Y <= Y2 - Y1; Y++)
        for (int X = 0; X <= X2 - X1; X++)
            if ((XGetPixel(Image, X, Y) & 0xFFFFFFul) == Colour) N++;
    XDestroyImage(Image);
    return N;
}

/* Polls (X, Y) until its colour equals Colour (Want 1) or differs (Want 0). */
static int WaitPixel(Window W, int X, int Y, unsigned long Colour, int Want, double TimeoutMs) {
    const double End = NowMs() + TimeoutMs;
    unsigned long P;
    for (;;) {
        P = PixelAt(W, X, Y);
        if ((P == Colour) == Want) return 0;
        if (NowMs() > End) break;
        SleepMs(0.2);
    }
    fprintf(stderr, "xprobe: timed out at (%d, %d): colour %06lX\n", X, Y, P);
    return 1;
}

static void SendClose(Window W) {
    XEvent E;
    memset(&E, 0, sizeof E);
    E.xclient.type = ClientMessage;
    E.xclient.window = W;
    E.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = (long)XInternAtom(Dpy, "WM_DELETE_WINDOW", False);
    E.xclient.data.l[1] = CurrentTime;
    XSendEvent(Dpy, W, False, NoEventMask, &E);
    XSync(Dpy, False);
}

/* Press-to-pixel times: pointer to (Px, Py), then for each of N presses the
 * left button goes down and the clock runs until (X, Y) turns Colour; the
 * button goes up and the pixel must change back before the next press. */
static int Latency(Window W, int Px, int Py, int X, int Y, unsigned long Colour, int N) {
    typedef int (*FakeButton)(Display*, unsigned int, Bool, unsigned long);
    void* Lib = dlopen("libXtst.so.6", RTLD_NOW);
    FakeButton Button = NULL;
    if (Lib) {
        void* Symbol = dlsym(Lib, "XTestFakeButtonEvent");
        memcpy(&Button, &Symbol, sizeof Button); /* dlsym's documented use */
    }
    if (!Button) {
        fprintf(stderr, "xprobe: the XTEST library libXtst.so.6 is missing\n");
        return 2;
    }
    XWarpPointer(Dpy, None, W, 0, 0, 0, 0, Px, Py);
    XSync(Dpy, False);
    SleepMs(100);
    double Worst = 0, Sum = 0;
    for (int I = 0; I < N; I++) {
        const double Start = NowMs();
        Button(Dpy, 1, True, CurrentTime);
        XFlush(Dpy);
        if (WaitPixel(W, X, Y, Colour, 1, 5000)) return 1;
        const double Ms = NowMs() - Start;
        printf("%.2f\n", Ms);
        Sum += Ms;
        if (Ms > Worst) Worst = Ms;
        SleepMs(30);
        Button(Dpy, 1, False, CurrentTime);
        XFlush(Dpy);
        if (WaitPixel(W, X, Y, Colour, 0, 5000)) return 1;
        SleepMs(150);
    }
    printf("mean %.2f max %.2f\n", Sum / N, Worst);
    return 0;
}

/* Answers one request for the clipboard: its targets, or TEXT as UTF-8 or
 * Latin-1 text. */
static void AnswerSelection(const XSelectionRequestEvent* R, const char* Text) {
    const Atom Targets = XInternAtom(Dpy, "TARGETS", False);
    const Atom Utf8 = XInternAtom(Dpy, "UTF8_STRING", False);
    XEvent Reply;
    memset(&Reply, 0, sizeof Reply);
    Reply.xselection.type = SelectionNotify;
    Reply.xselection.requestor = R->requestor;
    Reply.xselection.selection = R->selection;
    Reply.xselection.target = R->target;
    Reply.xselection.time = R->time;
    Reply.xselection.property = R->property != None ? R->property : R->target;
    if (R->target == Targets) {
        const Atom List[3] = {Targets, Utf8, XA_STRING};
        XChangeProperty(Dpy, R->requestor, Reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)List, 3);
    } else if (R->target == Utf8 || R->target == XA_STRING) {
        XChangeProperty(Dpy, R->requestor, Reply.xselection.property, R->target, 8, PropModeReplace,
                        (const unsigned char*)Text, (int)strlen(Text));
    } else {
        Reply.xselection.property = None;
    }
    XSendEvent(Dpy, R->requestor, False, NoEventMask, &Reply);
    XFlush(Dpy);
}

/* Owns CLIPBOARD with Text for TimeoutMs, answering every request. */
static int ServeClipboard(const char* Text, double TimeoutMs) {
    const Window Own = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom Clipboard = XInternAtom(Dpy, "CLIPBOARD", False);
    XSetSelectionOwner(Dpy, Clipboard, Own, CurrentTime);
    if (XGetSelectionOwner(Dpy, Clipboard) != Own) {
        fprintf(stderr, "xprobe: cannot own the clipboard\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    const double End = NowMs() + TimeoutMs;
    const int Fd = ConnectionNumber(Dpy);
    while (NowMs() < End) {
        while (XPending(Dpy)) {
            XEvent E;
            XNextEvent(Dpy, &E);
            if (E.type == SelectionRequest) AnswerSelection(&E.xselectionrequest, Text);
        }
        fd_set Read;
        FD_ZERO(&Read);
        FD_SET(Fd, &Read);
        struct timeval Tick = {0, 20000};
        select(Fd + 1, &Read, NULL, NULL, &Tick);
    }
    return 0;
}

/* Waits until a window manager names itself on the root window. */
static int WaitForWindowManager(double TimeoutMs) {
    const Atom Check = XInternAtom(Dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const double End = NowMs() + TimeoutMs;
    for (;;) {
        Atom Type;
        int Format;
        unsigned long Count, After;
        unsigned char* Data = NULL;
        const int Got = XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), Check, 0, 1, False,
                                           XA_WINDOW, &Type, &Format, &Count, &After, &Data);
        if (Data) XFree(Data);
        if (Got == Success && Type == XA_WINDOW && Count == 1) return 0;
        if (NowMs() > End) {
            fprintf(stderr, "xprobe: timed out: no window manager\n");
            return 1;
        }
        SleepMs(20);
    }
}

/* Binds the keysym to the last key code that has none. xdotool types a
 * character missing from the keyboard map by binding a key to it only for
 * the moment of the press: a program that takes the press later (a loaded
 * machine) looks the key up unbound and reads nothing. With a key of its
 * own xdotool presses that key instead. */
static int BindKeysym(const char* Name) {
    const KeySym Sym = XStringToKeysym(Name);
    if (Sym == NoSymbol) {
        fprintf(stderr, "xprobe: no keysym %s\n", Name);
        return 2;
    }
    int Min = 0, Max = 0, Per = 0;
    XDisplayKeycodes(Dpy, &Min, &Max);
    KeySym* Map = XGetKeyboardMapping(Dpy, (KeyCode)Min, Max - Min + 1, &Per);
    int Free = 0;
    for (int Code = Max; Code >= Min && !Free && Map; Code--) {
        int Used = 0;
        for (int I = 0; I < Per; I++) Used |= Map[(Code - Min) * Per + I] != NoSymbol;
        if (!Used) Free = Code;
    }
    if (Map) XFree(Map);
    if (!Free) {
        fprintf(stderr, "xprobe: no free key code for %s\n", Name);
        return 1;
    }
    KeySym Both[2] = {Sym, Sym};
    XChangeKeyboardMapping(Dpy, Free, 2, Both, 1);
    XSync(Dpy, False);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr,
                "usage: xprobe "
                "pixel|wait|waitnot|count|waitcount|close|unfocus|clipboard|wm|bind|latency "
                "WIN ...\n");
        return 2;
    }
    Dpy = XOpenDisplay(NULL);
    if (!Dpy) {
        fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(OnXError);
    const char* Op = argv[1];
    const Window W = (Window)strtoul(argv[2], NULL, 0);
    const int Need = !strcmp(Op, "pixel")       ? 5
                     : !strcmp(Op, "wait")      ? 7
                     : !strcmp(Op, "waitnot")   ? 7
                     : !strcmp(Op, "count")     ? 8
                     : !strcmp(Op, "waitcount") ? 9
                     : !strcmp(Op, "close")     ? 3
                     : !strcmp(Op, "clipboard") ? 5
                     : !strcmp(Op, "unfocus")   ? 3
                     : !strcmp(Op, "wm")        ? 4
                     : !strcmp(Op, "bind")      ? 4
                     : !strcmp(Op, "latency")   ? 9
                                                : 0;
    if (Need == 0 || argc != Need) {
        fprintf(stderr, "xprobe: wrong command or argument count\n");
        return 2;
    }
    if (!strcmp(Op, "close")) {
        SendClose(W);
        return 0;
    }
    if (!strcmp(Op, "clipboard")) return ServeClipboard(argv[3], atof(argv[4]));
    if (!strcmp(Op, "wm")) return WaitForWindowManager(atof(argv[3]));
    if (!strcmp(Op, "bind")) return BindKeysym(argv[3]);
    if (!strcmp(Op, "unfocus")) {
        XSetInputFocus(Dpy, None, RevertToNone, CurrentTime);
        XSync(Dpy, False);
        return 0;
    }
    const int X = atoi(argv[3]), Y = atoi(argv[4]);
    if (!strcmp(Op, "pixel")) {
        printf("%06lX\n", PixelAt(W, X, Y));
        return 0;
    }
    if (!strcmp(Op, "wait") || !strcmp(Op, "waitnot"))
        return WaitPixel(W, X, Y, strtoul(argv[5], NULL, 16), !strcmp(Op, "wait"), atof(argv[6]));
    if (!strcmp(Op, "latency"))
        return Latency(W, X, Y, atoi(argv[5]), atoi(argv[6]), strtoul(argv[7], NULL, 16),
                       atoi(argv[8]));
    const int X2 = atoi(argv[5]), Y2 = atoi(argv[6]);
    const unsigned long Colour = strtoul(argv[7], NULL, 16);
    if (X2 < X || Y2 < Y) {
        fprintf(stderr, "xprobe: empty box\n");
        return 2;
    }
    if (!strcmp(Op, "count")) {
        printf("%ld\n", CountIn(W, X, Y, X2, Y2, Colour));
        return 0;
    }
    const double End = NowMs() + atof(argv[8]);
    while (CountIn(W, X, Y, X2, Y2, Colour) <= 0) {
        if (NowMs() > End) {
            fprintf(stderr, "xprobe: timed out: no %06lX in the box\n", Colour);
            return 1;
        }
        SleepMs(1);
    }
    return 0;
}
