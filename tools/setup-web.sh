#!/usr/bin/env bash
# Installs what the browser build and its tests need, from Debian's packages,
# but only what is missing: emscripten (the compiler; its node and binaryen
# come with it) and chromium (the browser the page tests drive).
# Called by `make web` (emscripten only) and `make test-web` (both); `make test`
# never calls it, so the native build does not need either.
set -eu

packages=(emscripten)
[ "${1:-}" = "--with-browser" ] && packages+=(chromium)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup-web: installing missing packages: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
    echo "setup-web: apt-get not found; install these packages by hand: ${missing[*]}" >&2
    exit 1
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo="sudo"
    else
        echo "setup-web: not root and no password-less sudo; run as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup-web: done"
