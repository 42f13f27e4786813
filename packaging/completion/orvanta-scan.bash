# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for orvanta-scan: its options, a file where an option or SITE names one, and
# the known hosts for SITE. check-completion.sh holds the options to orvanta-scan --help.

_orvanta_scan()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    --key | -o | --output | -f | --file | --compare | --exclude-from)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --connections)
        COMPREPLY=($(compgen -W "auto" -- "$cur"))
        return
        ;;
    --user | --dir | --proxy | --trust | --endpoint | --max-entries | -d | --max-depth | --warn-at | \
        --cluster-size | --largest | --cpanel-url | --exclude)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--user --dir --proxy --key --trust --endpoint --connections
            --no-recursive --no-stat --max-entries --exclude --exclude-from --json -d --max-depth
            --warn-at --cpanel --cpanel-url -h --human-readable -o --output --cluster-size -f
            --file --compare --largest --by-type --by-age --keep --history --progress -q --quiet
            --help
            --version" -- "$cur"))
    elif [[ " ${COMP_WORDS[*]} " == *" --compare "* ]]; then
        # A second saved scan may stand in place of SITE.
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur") $(compgen -A hostname -- "$cur"))
    else
        COMPREPLY=($(compgen -A hostname -- "$cur"))
    fi
}
complete -F _orvanta_scan orvanta-scan
