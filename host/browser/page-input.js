// page-input.js - the page's mouse, taps and keys, sent to the program as
// the input kinds browser.cpp numbers (page.js's send): the pointer in
// screen pixels, buttons with the pointer captured, the PC keys by the names
// of the machine's one table of PC keys (machine/keys.h), the host keys
// first (fullscreen, screenshot, paste), and on a touch screen a tap as a
// click and a hidden text field for the on-screen keyboard.
'use strict';
function dkPageInput({ canvas, keyboard, send, Kind, toggleFullscreen, screenshot }) {
  // ---- the mouse and taps ----
  function pointerAt(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * 640 / box.width);
    const y = Math.floor((event.clientY - box.top) * 480 / box.height);
    send(Kind.Pointer, Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y)));
  }
  const ButtonBits = [0, 2, 1]; // DOM left, middle, right -> driver bits
  const held = new Set();
  canvas.addEventListener('pointermove', pointerAt);
  let lastPointerType = matchMedia('(pointer: coarse)').matches ? 'touch' : 'mouse';
  canvas.addEventListener('pointerdown', (event) => {
    // A tap is a click; it also brings up the on-screen keyboard.
    lastPointerType = event.pointerType;
    if (event.pointerType === 'touch') keyboard.focus({ preventScroll: true });
    else canvas.focus({ preventScroll: true });
    if (event.button > 2) return;
    // Captured: the release comes here even outside the canvas.
    canvas.setPointerCapture(event.pointerId);
    pointerAt(event);
    held.add(event.button);
    send(Kind.Button, ButtonBits[event.button], 1);
    event.preventDefault();
  });
  function release(event) {
    if (!held.has(event.button)) return;
    held.delete(event.button);
    pointerAt(event);
    send(Kind.Button, ButtonBits[event.button], 0);
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  window.addEventListener('pointerup', release);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  function focusLost() {
    held.clear();
    send(Kind.ReleaseAll);
  }
  window.addEventListener('blur', focusLost);
  document.addEventListener('visibilitychange', () => { if (document.hidden) focusLost(); });

  // ---- the keys: host keys first, then the PC keys by the names of the
  // machine's one table of PC keys (machine/keys.h) ----
  const Named = {
    Enter: 'Enter', Backspace: 'Backspace', Tab: 'Tab', Escape: 'Escape',
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Home: 'Home', End: 'End', PageUp: 'PageUp', PageDown: 'PageDown',
    Insert: 'Insert', Delete: 'Delete',
  };
  for (let f = 1; f <= 12; f++) Named['F' + f] = 'F' + f;

  function pcKey(event) {
    const ctrl = event.ctrlKey, alt = event.altKey || event.metaKey;
    if ((event.key === 'Pause' || event.key === 'Cancel') && ctrl) return { brk: true };
    if (event.key === 'Tab' && event.shiftKey) return { name: 'Shift-Tab' };
    if (Named[event.key]) return { name: Named[event.key] };
    if (ctrl && !alt) {
      // Ctrl+letter by the layout's letter, else by the key's place.
      let letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase() : null;
      if (!letter && /^Key[A-Z]$/.test(event.code)) letter = event.code[3];
      return letter ? { ctrl: letter.charCodeAt(0) - 64 } : null;
    }
    if (!alt && [...event.key].length === 1) return { text: event.key.codePointAt(0) };
    return null;
  }

  // Text the on-screen keyboard typed: each character a key.
  function typeText(text) {
    let afterCr = false;
    for (const ch of text) {
      if (ch === '\n' && afterCr) { afterCr = false; continue; }
      afterCr = ch === '\r';
      if (ch === '\r' || ch === '\n') send(Kind.Key, 0, 0, 'Enter');
      else if (ch === '\t') send(Kind.Key, 0, 0, 'Tab');
      else send(Kind.Text, ch.codePointAt(0));
    }
  }
  // Pasted text, as a window pastes: one paste the program's type-ahead
  // buffer takes what it can of (a CR LF, a CR or an LF is one Enter), in
  // pieces that fit the backend's event (EventNameSize: 60 characters are
  // at most 240 bytes of UTF-8).
  const PastePiece = 60;
  function paste(text) {
    const chars = [...text.replace(/\r\n?|\n/g, '\r')];
    for (let i = 0; i < chars.length; i += PastePiece)
      send(Kind.Paste, 0, 0, chars.slice(i, i + PastePiece).join(''));
  }

  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target !== canvas && target !== document.body && target !== keyboard) return;
    if ((event.altKey && event.key === 'Enter') || event.key === 'F11') {
      if (!event.repeat) toggleFullscreen();
      event.preventDefault();
      return;
    }
    if (event.ctrlKey && event.key === 'F5') {
      if (!event.repeat) screenshot();
      event.preventDefault();
      return;
    }
    // Ctrl+Shift+V: the clipboard as typed keys, where the browser lets the
    // page read it (the paste event below, or the clipboard API).
    if (event.ctrlKey && event.shiftKey && event.code === 'KeyV') {
      if (navigator.clipboard && navigator.clipboard.readText)
        navigator.clipboard.readText().then(paste, () => {});
      event.preventDefault();
      return;
    }
    const key = pcKey(event);
    if (!key) return;
    event.preventDefault();
    if (key.brk) send(Kind.Break);
    else if (key.ctrl) send(Kind.Ctrl, key.ctrl);
    else if (key.name) send(Kind.Key, 0, 0, key.name);
    else send(Kind.Text, key.text);
  });
  // An on-screen keyboard types into the hidden field without key codes:
  // what it would insert or delete goes to the program as keys.
  keyboard.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (event.inputType === 'deleteContentBackward') send(Kind.Key, 0, 0, 'Backspace');
    else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph')
      send(Kind.Key, 0, 0, 'Enter');
    else if (event.data) typeText(event.data);
  });
  document.addEventListener('paste', (event) => {
    paste(event.clipboardData.getData('text/plain'));
    event.preventDefault();
  });

  return {
    // A console line read began: on a touch screen the keyboard comes up.
    lineRead() {
      if (lastPointerType === 'touch') keyboard.focus({ preventScroll: true });
    },
  };
}
