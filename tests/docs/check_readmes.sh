#!/bin/bash
# check_readmes.sh SOURCE_DIR: every folder's README.md maps its files. In the
# README's table with a File (or Folder) column, every name in backquotes is
# a file or folder there (a bare name there, or beside a path before it in
# the same cell), and every file below the folder that git tracks or would
# add (not ignored) is named, or lies in a folder named with a trailing
# slash or with a README of its own. CMakeLists.txt and README.md need no
# row. Every folder at the top has a README. Prints each stale or missing
# name, and fails.
set -u
cd "$1" || exit 1
git rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
Tracked=$(git ls-files --cached --others --exclude-standard)
Bad=0
bad() { echo "$1: $2"; Bad=1; }

# The names in the map table of README $1, one a line, as they stand (a
# folder ends in /), each after the folder of the last path before it in its
# cell and a bar.
mapped() {
    awk -F'|' '
    /^\|/ {
        if (!InTable) {
            InTable = 1; Column = 0
            for (i = 2; i < NF; i++) if ($i ~ /^ *(File|Folder)( or (file|folder))? *$/) Column = i
            next
        }
        if (!Column || $0 ~ /^\|[-| :]*$/) next
        Cell = $Column; Dir = ""
        while (match(Cell, /`[^`]+`/)) {
            Name = substr(Cell, RSTART + 1, RLENGTH - 2)
            Cell = substr(Cell, RSTART + RLENGTH)
            if (Name ~ /[ <>*]/) continue
            print Dir "|" Name
            if (index(Name, "/") && Name !~ /\/$/) { Dir = Name; sub(/[^\/]*$/, "", Dir) }
        }
        next
    }
    { InTable = 0 }' "$1"
}

for Readme in $(grep -E '(^|/)README\.md$' <<< "$Tracked"); do
    Dir=$(dirname "$Readme")
    [ "$Dir" = . ] && Prefix="" || Prefix="$Dir/"
    Rows=$(mapped "$Readme")
    [ -n "$Rows" ] || { bad "$Readme" "no table with a File or Folder column"; continue; }
    Folders="" Names=""
    while IFS="|" read -r Beside Name; do
        if [[ "$Name" == */ ]]; then
            [ -d "$Prefix$Name" ] || bad "$Readme" "names $Name, which is not there"
            Folders+="$Prefix$Name "
        elif grep -qxF -- "$Prefix$Name" <<< "$Tracked"; then
            Names+="$Name"$'\n'
        elif [ -n "$Beside" ] && grep -qxF -- "$Prefix$Beside$Name" <<< "$Tracked"; then
            Names+="$Beside$Name"$'\n'
        else
            bad "$Readme" "names $Name, which is not there"
        fi
    done <<< "$Rows"
    # Folders below with a README of their own map themselves.
    for Own in $(grep -E "^$Prefix.+/README\.md$" <<< "$Tracked"); do Folders+="${Own%README.md} "; done
    while IFS= read -r File; do
        [ -n "$File" ] || continue
        case "${File##*/}" in CMakeLists.txt | README.md) continue ;; esac
        Inside=0
        for F in $Folders; do [[ "$File" == "$F"* ]] && { Inside=1; break; }; done
        [ "$Inside" = 1 ] && continue
        grep -qxF -- "${File#"$Prefix"}" <<< "$Names" || bad "$Readme" "does not name ${File#"$Prefix"}"
    done < <(grep -E "^$Prefix" <<< "$Tracked")
done
# Every folder at the top (but the hidden ones) opens with a README.
for Top in $(grep / <<< "$Tracked" | cut -d/ -f1 | sort -u | grep -v '^\.'); do
    grep -qxF "$Top/README.md" <<< "$Tracked" || bad "$Top/" "has no README.md"
done
[ "$Bad" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$Bad"
