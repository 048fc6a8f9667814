#!/bin/bash
# check_listed.sh DOC SOURCE_DIR: the tables of DOC (docs/names.md) name
# every public name, and only those: what the public headers (every
# */include/dialogkit/*.h of SOURCE_DIR) declare at global scope and in
# namespace dialogkit, read from clang's syntax tree of them, and the macros
# they define or test. Prints each name missing or stale, and fails.
set -u
Doc=$1 Root=$(cd "$2" && pwd)
command -v clang++ > /dev/null || { echo "no clang++: skipped"; exit 77; }
T=$(mktemp -d) || exit 1
trap 'rm -rf "$T"' EXIT

Headers=$(ls "$Root"/*/include/dialogkit/*.h)
Includes=$(for H in $Headers; do dirname "$(dirname "$H")"; done | sort -u | sed 's/^/-I/')
for H in $Headers; do echo "#include <dialogkit/$(basename "$H")>"; done > "$T/all.cpp"
# The package's data folder given, so what the headers declare for it is read too.
# shellcheck disable=SC2086
clang++ -std=c++20 -fsyntax-only -fno-color-diagnostics -DDIALOGKIT_DATA_DIR='"."' $Includes \
        -Xclang -ast-dump "$T/all.cpp" > "$T/ast.txt" 2> "$T/errors.txt" ||
    { cat "$T/errors.txt"; echo "0 passed, 1 failed"; exit 1; }

# The declarations of the headers' own files: the top level of the tree
# (global scope) and the level below a namespace dialogkit. Each line of the
# dump names its file only where the file changes.
awk -v Root="$Root/" '
function FileOf(Line,   Path, First) {
    First = ""
    while (match(Line, /<\/[^:<>]+:[0-9]+:[0-9]+/)) {
        Path = substr(Line, RSTART + 1, RLENGTH - 1)
        sub(/:[0-9]+:[0-9]+$/, "", Path)
        if (First == "") First = Path
        Line = substr(Line, RSTART + RLENGTH)
    }
    return First
}
function NameOf(Line,   Parts, N) {
    if (index(Line, "\x27")) Line = substr(Line, 1, index(Line, "\x27") - 1)
    if (match(Line, / (struct|class|union) [A-Za-z_][A-Za-z0-9_]*/))
        Line = substr(Line, RSTART, RLENGTH)
    sub(/ +definition *$/, "", Line)
    N = split(Line, Parts, " ")
    return Parts[N]
}
function Named(Kind) {
    return Kind ~ /^(Function|Var|CXXRecord|TypeAlias|Typedef|Enum|ClassTemplate|FunctionTemplate|VarTemplate|TypeAliasTemplate)Decl$/
}
{
    Path = FileOf($0)
    if (Path != "") File = Path
    Ours = index(File, Root) == 1 && $0 !~ / implicit /
}
/^[|`]-/ {
    Kind = substr($1, 3)
    InNamespace = Ours && Kind == "NamespaceDecl" && NameOf($0) == "dialogkit"
    if (Ours && Named(Kind)) print NameOf($0)
    next
}
/^[| ] [|`]-/ {
    Kind = $2
    sub(/^[|`]-/, "", Kind)
    if (InNamespace && Ours && Named(Kind)) print NameOf($0)
}' "$T/ast.txt" > "$T/declared"
# shellcheck disable=SC2086
grep -ho -E '#define [A-Za-z_][A-Za-z0-9_]*|defined\([A-Za-z_][A-Za-z0-9_]*\)' $Headers |
    sed -E 's/#define //; s/defined\((.*)\)/\1/' >> "$T/declared"
sort -u "$T/declared" -o "$T/declared"
[ "$(wc -l < "$T/declared")" -gt 100 ] ||
    { echo "read only $(wc -l < "$T/declared") names from the headers"; echo "0 passed, 1 failed"; exit 1; }

# The names in the tables: every identifier in backquotes on a table row,
# but the namespace itself.
grep '^|' "$Doc" | grep -o '`[A-Za-z_][A-Za-z0-9_]*`' | tr -d '`' | grep -vx dialogkit |
    sort -u > "$T/listed"

Bad=0
for Name in $(comm -23 "$T/declared" "$T/listed"); do
    echo "$(basename "$Doc"): not listed: $Name"; Bad=1
done
for Name in $(comm -13 "$T/declared" "$T/listed"); do
    echo "$(basename "$Doc"): listed, but no public header declares it: $Name"; Bad=1
done
[ "$Bad" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$Bad"
