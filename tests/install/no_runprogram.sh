#!/bin/bash
# no_runprogram.sh PROGRAM BIN_DIR: run beside the driver file, the program
# ends with exit code 2 and one line naming RunProgram, within seconds.
set -u
Err=$(cd "$2" && timeout 20 "$1" < /dev/null 2>&1 > /dev/null)
Code=$?
[ "$Code" = 2 ] || { echo "FAIL: exit code $Code, not 2"; exit 1; }
[[ "$Err" == "dialogkit: RunProgram was not called: "* ]] || { echo "FAIL: said '$Err'"; exit 1; }
[ "$(printf '%s\n' "$Err" | wc -l)" = 1 ] || { echo "FAIL: more than one line: $Err"; exit 1; }
echo "ok: $Err"
