#!/bin/bash
# The installed package, as a user of it sees it: install to a temporary
# prefix, move the prefix, build examples/okaydialog with find_package and
# with pkg-config, run both from an empty folder headless with its script,
# and check what they print, their exit code and their screenshot; and the
# tree as a subproject, with the settings example's script test.
#   install_test.sh BUILD_DIR SOURCE_DIR CXX [sanitized]
set -u
Build=$1 Source=$2 Cxx=$3
[ "${4:-}" = sanitized ] && { echo "sanitizer build: skipped"; exit 77; }
command -v pkg-config > /dev/null || { echo "no pkg-config: skipped"; exit 77; }
T=$(mktemp -d) || exit 1
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# An example of the tree built with find_package, in $T/NAME:
#   package_build NAME EXAMPLE_FOLDER
package_build() {
    cmake -S "$2" -B "$T/$1" -DCMAKE_CXX_COMPILER="$Cxx" \
          -DCMAKE_PREFIX_PATH="$Prefix" -DCMAKE_BUILD_TYPE=Release > "$T/$1.log" 2>&1 ||
        { cat "$T/$1.log"; fail "$1: find_package configure"; }
    cmake --build "$T/$1" > "$T/$1-build.log" 2>&1 || { cat "$T/$1-build.log"; fail "$1: build"; }
}

cmake --install "$Build" --prefix "$T/prefix" > "$T/install.log" || fail "cmake --install"
# Only the public headers, under include/dialogkit.
Headers=$(cd "$T/prefix/include" && find . -type f | sort | tr '\n' ' ')
[ "$(ls "$T/prefix/include")" = dialogkit ] || fail "include/ holds more than dialogkit/"
for H in dialogkit.h version.h program.h toolkit.h dialogs.h graph.h mouse.h exitcodes.h; do
    [ -f "$T/prefix/include/dialogkit/$H" ] || fail "no include/dialogkit/$H"
done
[ -f "$T/prefix/share/dialogkit/vga16.drv" ] || fail "no share/dialogkit/vga16.drv"
echo "headers: $Headers"

mv "$T/prefix" "$T/moved"
Prefix=$T/moved
Pc=$(find "$Prefix" -name dialogkit.pc) && [ -n "$Pc" ] || fail "no dialogkit.pc"
export PKG_CONFIG_PATH=${Pc%/dialogkit.pc}
unset PKG_CONFIG_LIBDIR

# pkg-config names every library and what they need, with --static or
# without (the libraries are static either way).
for Static in "" --static; do
    Libs=$(pkg-config $Static --libs dialogkit) || fail "pkg-config $Static --libs"
    echo "pkg-config $Static --libs: $Libs"
    for L in dialogkit_startup dialogkit_backends dialogkit_host_headless dialogkit_host \
             dialogkit_script dialogkit_dialogs dialogkit_toolkit dialogkit_graphics dialogkit_mouse \
             dialogkit_machine dialogkit_cpu z pthread dl; do
        [[ " $Libs " == *" -l$L "* ]] || fail "pkg-config $Static --libs lacks -l$L"
    done
done
[ "$(pkg-config --modversion dialogkit)" = "$(sed -n 's/^#define DIALOGKIT_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)/\2/p' "$Source/startup/include/dialogkit/version.h" | paste -sd.)" ] ||
    fail "pkg-config version differs from version.h"

# find_package, in a build folder of its own.
package_build fp "$Source/examples/okaydialog"
# Its script test (the package's dialogkit_add_script_test): the installed
# dialogkit-check runs the program built outside the tree.
[ -x "$Prefix/bin/dialogkit-check" ] || fail "no bin/dialogkit-check"
(cd "$T/fp" && ctest --output-on-failure > "$T/fp-ctest.log" 2>&1) ||
    { cat "$T/fp-ctest.log"; fail "okaydialog_script (dialogkit_add_script_test)"; }
grep -q "okaydialog_script .*Passed" "$T/fp-ctest.log" || { cat "$T/fp-ctest.log"; fail "no okaydialog_script test"; }
# ... and fails against a picture that differs.
mkdir -p "$T/wrong" && cp "$Source/examples/expected/demo/demo-0-start.png" "$T/wrong/end.png" &&
    cp "$Source/examples/okaydialog/expected/okaydialog-typed.png" "$T/wrong/"
Out=$("$Prefix/bin/dialogkit-check" --expected "$T/wrong" --out "$T/wrong-out" "$T/fp/okaydialog" \
      "$Source/examples/okaydialog/okaydialog.script")
Code=$?
[ "$Code" = 1 ] || { echo "$Out"; fail "dialogkit-check against a wrong picture: exit code $Code, not 1"; }
[[ "$Out" == *"end: differs: "* && "$Out" == *"1 failed"* && -f "$T/wrong-out/end.diff.png" ]] ||
    { echo "$Out"; fail "dialogkit-check against a wrong picture"; }
echo "dialogkit-check: ok"
# The settings program on the dialogs layer, built against the package and
# run by its own script test (shots against examples/settings/expected/).
package_build settings "$Source/examples/settings"
(cd "$T/settings" && ctest --output-on-failure > "$T/settings-ctest.log" 2>&1) &&
    grep -q "settings_script .*Passed" "$T/settings-ctest.log" ||
    { cat "$T/settings-ctest.log"; fail "settings_script"; }
echo "settings: ok"
# As a subproject (add_subdirectory), the same program and script test: it
# finds the driver file in dialogkit's build folder, from any folder.
mkdir -p "$T/sub"
cat > "$T/sub/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(sub CXX)
add_subdirectory("$Source" dialogkit)
add_executable(settings "$Source/examples/settings/settings.cpp")
target_link_libraries(settings PRIVATE dialogkit::dialogkit)
enable_testing()
dialogkit_add_script_test(settings_script settings "$Source/examples/settings/settings.script")
CMAKE
cmake -S "$T/sub" -B "$T/sub/b" -DCMAKE_CXX_COMPILER="$Cxx" -DCMAKE_BUILD_TYPE=Release \
      > "$T/sub.log" 2>&1 && cmake --build "$T/sub/b" -j 4 --target settings dialogkit_check \
      >> "$T/sub.log" 2>&1 || { cat "$T/sub.log"; fail "subproject: build"; }
(cd "$T/sub/b" && ctest --output-on-failure > "$T/sub-ctest.log" 2>&1) ||
    { cat "$T/sub-ctest.log"; fail "subproject: settings_script"; }
echo "subproject: ok"
# A version the package is not compatible with is refused.
mkdir -p "$T/v"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(v CXX)\nfind_package(dialogkit 9.0 REQUIRED)\n' > "$T/v/CMakeLists.txt"
cmake -S "$T/v" -B "$T/v/b" -DCMAKE_PREFIX_PATH="$Prefix" > /dev/null 2>&1 &&
    fail "find_package(dialogkit 9.0) accepted"

# pkg-config, one compiler line, as the README gives it.
mkdir -p "$T/pc"
# shellcheck disable=SC2046
"$Cxx" -std=c++20 -O1 -o "$T/pc/okaydialog" "$Source/examples/okaydialog/okaydialog.cpp" \
       $(pkg-config --cflags --libs dialogkit) ||
    fail "pkg-config build"

# Every global name the libraries define (tests/names/allowed.txt) is
# declared by the umbrella header, and so are the exit codes.
{
    echo '#include <dialogkit/dialogkit.h>'
    echo 'namespace check {'
    grep -v '^#' "$Source/tests/names/allowed.txt" | grep -v '^$' | sed 's/.*/using ::&;/'
    echo 'static_assert(dialogkit::ExitCodeNormal == 0 && dialogkit::ExitCodeStopped == 255);'
    echo '}'
} > "$T/names.cpp"
# shellcheck disable=SC2046
"$Cxx" -std=c++20 -fsyntax-only "$T/names.cpp" $(pkg-config --cflags dialogkit) 2> "$T/names.log" ||
    { grep error "$T/names.log"; fail "the installed headers lack names the libraries define"; }

# Both, run from an empty folder: the driver file comes from the moved prefix.
Expected=$(printf 'hello\ntyped: Ada Lovelace')
for How in fp pc; do
    Run=$T/run-$How Empty=$T/empty-$How
    mkdir -p "$Run" "$Empty"
    cp "$Source/examples/okaydialog/okaydialog.script" "$Run/"
    Out=$(cd "$Empty" && DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$Run/okaydialog.script" \
          DIALOGKIT_SCREENSHOT="$Run/end.png" "$T/$How/okaydialog" < /dev/null 2> "$Run/stderr")
    Code=$?
    [ "$Code" = 0 ] || { cat "$Run/stderr"; fail "$How: exit code $Code, not 0"; }
    [ "$Out" = "$Expected" ] || fail "$How: printed '$Out', not '$Expected'"
    [ -s "$Run/stderr" ] && { cat "$Run/stderr"; fail "$How: wrote on standard error"; }
    [ -z "$(ls -A "$Empty")" ] || fail "$How: left files in the folder it ran in"
    for Shot in okaydialog-typed.png end.png; do
        [ -f "$Run/$Shot" ] || fail "$How: no $Shot"
        cmp -s "$Run/$Shot" "$Source/examples/okaydialog/expected/$Shot" ||
            fail "$How: $Shot differs from examples/okaydialog/expected/$Shot"
    done
    echo "$How: ok"
done

# Without any driver file (a prefix with the data folder gone, a folder with
# none): the graphics library's message and exit code 1.
rm -rf "$Prefix/share/dialogkit"
Out=$(cd "$T/empty-fp" && DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$T/run-fp/okaydialog.script" \
      "$T/fp/okaydialog" < /dev/null 2> /dev/null)
Code=$?
[ "$Code" = 1 ] || fail "no driver file: exit code $Code, not 1"
[ "$Out" = "BGI Error: Graphics not initialized (use InitGraph)" ] || fail "no driver file: printed '$Out'"
echo "1 passed, 0 failed"
