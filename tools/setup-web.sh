#!/usr/bin/env bash
# Installs what the browser build and its tests need, from Debian's packages,
# but only what is missing: emscripten (the compiler; node, binaryen and
# python3 come with it, and the build uses binaryen's wasm-dis and python3
# to find what ASYNCIFY must instrument) and, with --with-browser, chromium
# (the browser the page tests drive). Called by `make web` and
# `make test-web`; `make test` never calls it, so the native build does not
# need either.
set -eu
packages=(emscripten)
[ "${1:-}" = "--with-browser" ] && packages+=(chromium)
exec bash "$(dirname "$0")/setup.sh" "${packages[@]}"
