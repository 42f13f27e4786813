# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for orvanta: its options, a saved scan for --open, and the known hosts for
# SITE. check-completion.sh holds the options to orvanta --help.

_orvanta()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $prev == --open ]]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version --open" -- "$cur"))
    else
        COMPREPLY=($(compgen -A hostname -- "$cur"))
    fi
}
complete -F _orvanta orvanta
