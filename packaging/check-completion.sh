#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash and zsh completions offer exactly the options each program's --help lists: bash's
# by running its completion function, zsh's as its _arguments lines name them. bash's also
# completes a file name where an option takes a file.
# usage: check-completion.sh COMPLETION_DIR ORVANTA_PROGRAM ORVANTA_SCAN_PROGRAM
set -eu
dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The option names at the start of --help's option lines ("  -d, --max-depth <N>  ...").
help_options() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$1" --help |
        awk '/^  -/ { for (i = 1; i <= NF && $i ~ /^-/; ++i) { sub(/,$/, "", $i); print $i } }' |
        sort
}

# What the bash completion offers for the words given, the last one being completed.
bash_offers() {
    script=$1
    shift
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        function=$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
        "$function"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "$@" | sort
}

compare() {
    if [ "$2" != "$3" ]; then
        printf '%s offers:\n%s\n--help lists:\n%s\n' "$1" "$2" "$3"
        status=1
    fi
}

shift
for program in "$@"; do
    name=$(basename "$program")
    listed=$(help_options "$program")
    [ -n "$listed" ] || { echo "no options found in $name --help"; exit 1; }
    compare "the bash completion of $name" "$(bash_offers "$dir/$name.bash" "$name" -)" "$listed"
    zsh -n "$dir/_$name"
    named=$(grep "^  '" "$dir/_$name" | sed 's/\[.*//' | grep -oE -- '-[-a-zA-Z][-a-zA-Z]*' |
        sort -u)
    compare "the zsh completion of $name" "$named" "$listed"
done

touch "$work/monday.json"
for option in --open; do
    offered=$(cd "$work" && bash_offers "$dir/orvanta.bash" orvanta "$option" mon)
    compare "orvanta $option mon<Tab>" "$offered" monday.json
done
for option in -o --output -f --file --compare --key; do
    offered=$(cd "$work" && bash_offers "$dir/orvanta-scan.bash" orvanta-scan "$option" mon)
    compare "orvanta-scan $option mon<Tab>" "$offered" monday.json
done
exit $status
