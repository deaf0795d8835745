# bash completion for zarvo-cli: commands, options, configuration names and fault kinds.
# The commands and their options are read from `zarvo-cli --help`, the names from
# `zarvo-cli files` (in the program folder a --home before the cursor names), the fault
# kinds from `zarvo-cli sim fault help` and the hosts for --device from `zarvo-cli devices`,
# so the completion follows the installed program.

# The words of zarvo-cli's help that stand for a command: the first word of each line of the
# commands' list.
_zarvo_cli_commands() {
    "$1" --help 2>/dev/null |
        sed -n '/^commands:/,$ { s/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p }'
}

# The options a command's help line names (--keys, --type, --cancel1..5 as --cancel1 to
# --cancel5, ...), or the global options.
_zarvo_cli_options() {
    local program=$1 command=$2
    if [ -z "$command" ]; then
        "$program" --help 2>/dev/null | sed -n '/^options:/,/^commands:/p' |
            grep -o -e '--[a-z][a-z-]*' | sort -u
    else
        "$program" --help 2>/dev/null | sed -n '/^commands:/,$p' |
            grep -e "^  $command\\( \\|\$\\)" | grep -o -e '--[a-z][a-z0-9.-]*' |
            awk 'match($0, /[0-9]+\.\.[0-9]+$/) {
                     split(substr($0, RSTART), r, /\.\./)
                     for (n = r[1]; n <= r[2]; n++) print substr($0, 1, RSTART - 1) n
                     next
                 }
                 { print }' | sort -u
    fi
}

_zarvo_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    local -a home=() simulated=()
    local command="" sub="" positional=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --home) home=(--home "${COMP_WORDS[i + 1]}"); i=$((i + 1)); continue ;;
            --home=*) home=("$word"); continue ;;
            --simulated-host | --simulated-host=*) simulated+=("$word"); continue ;;
            # The value of --device is no argument of the command.
            --device) i=$((i + 1)); continue ;;
            -*) continue ;;
        esac
        if [ -z "$command" ]; then
            command=$word
        else
            [ "$command" = sim ] && [ -z "$sub" ] && sub=$word
            positional=$((positional + 1))
        fi
    done

    COMPREPLY=()
    if [ "$prev" = --home ]; then
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
    fi
    if [ "$prev" = --device ]; then
        # The names of the attached hosts, as devices --json gives them.
        local hosts
        hosts=$("$program" "${home[@]}" "${simulated[@]}" --json devices 2>/dev/null |
            sed -n 's/^ *"name": "\(.*\)",\{0,1\}$/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$hosts" -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_zarvo_cli_options "$program" "$command")" -- "$cur")
        return
    fi
    if [ -z "$command" ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_zarvo_cli_commands "$program")" -- "$cur")
        return
    fi
    case $command in
        # The commands whose first word is the name of an existing configuration file.
        show | learn | set | delete | save | export | sheet | rename | copy | remove | check | \
            download | diff)
            if [ "$positional" -eq 0 ]; then
                local name
                while IFS= read -r name; do
                    [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
                done < <("$program" "${home[@]}" files 2>/dev/null)
                return
            fi
            ;;
        sim)
            if [ "$positional" -eq 0 ]; then
                mapfile -t COMPREPLY < <(compgen -W "press fault show channel usb-serial help" -- "$cur")
                return
            fi
            if [ "$sub" = fault ] && [ "$positional" -eq 1 ]; then
                # The help needs no state; a folder of its own keeps the run from writing
                # the simulated host's state file into the program folder.
                local kinds scratch
                scratch=$(mktemp -d) || return
                kinds=$("$program" --home "$scratch" sim fault help 2>/dev/null |
                    sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
                rm -rf "$scratch"
                mapfile -t COMPREPLY < <(compgen -W "$kinds help" -- "$cur")
                return
            fi
            return
            ;;
    esac
    # Anything else is a file (a table, a PDF, a firmware file) or a value.
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -o filenames -F _zarvo_cli zarvo-cli
