#!/bin/bash
# check_names_test.sh CHECK ALLOWED STRAYS: check_names.sh over the library of
# strays.cpp flags exactly the stray global names and lets the rest through.
set -u
Output=$(bash "$1" "$2" "$3")
Status=$?
Flagged=$(grep -o 'not allowed: .*' <<< "$Output" | sed 's/^not allowed: //' | sort)
Expected=$(sort << 'END'
StrayCall()
StrayClass::~StrayClass()
typeinfo for StrayClass
typeinfo name for StrayClass
vtable for StrayClass
END
)
# The destructor has two or three symbols (complete, base, deleting): one line each.
Flagged=$(uniq <<< "$Flagged")
if [ "$Status" = 1 ] && [ "$Flagged" = "$Expected" ]; then
    echo "1 passed, 0 failed"
    exit 0
fi
echo "check_names.sh answered $Status, flagging:"
echo "$Flagged"
echo "where it should answer 1, flagging:"
echo "$Expected"
echo "0 passed, 1 failed"
exit 1
