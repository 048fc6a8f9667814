#!/usr/bin/env bash
# Installs the Debian packages that building needs, but only those that are
# missing. Quiet when everything is there.
#   tools/setup.sh --run      what building and running the programs needs (make run)
#   tools/setup.sh            those and what the tests, benchmarks and clang builds compile with
#   tools/setup.sh --test     those and what only the tests and benchmarks run
#   tools/setup.sh PKG...     just these (tools/setup-web.sh names its own)
set -eu

# The libraries and programs: the compiler and build tools, zlib, SDL2 for
# the window.
run_packages=(cmake g++ make pkg-config zlib1g-dev libsdl2-dev)
# The tests and benchmarks compile with these (libpng reads screenshots
# back, libx11 for the window tests' X client); clang builds the fuzzers.
build_packages=(libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev clang
                libclang-rt-14-dev)
# Only the tests and benchmarks run these: the X server and the input tool of
# the window sessions, the window manager some of them need, memcheck.
test_packages=(xvfb xdotool openbox valgrind)
packages=("${run_packages[@]}" "${build_packages[@]}")
if [ "${1:-}" = --run ]; then
    packages=("${run_packages[@]}")
elif [ "${1:-}" = --test ]; then
    packages+=("${test_packages[@]}")
elif [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing missing packages: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
    echo "setup: apt-get not found; install these packages by hand: ${missing[*]}" >&2
    exit 1
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo="sudo"
    else
        echo "setup: not root and no password-less sudo; run as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
