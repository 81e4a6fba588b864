#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes tovrin-cli command lines with the packaged completion and the built
# program, as bash would on Tab. Usage: completion_test.sh COMPLETION TOVRIN_CLI
set -uo pipefail
completion=$1 cli=$2
source "$completion"

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
touch "$files/bus.log" "$files/engine.dbc"

failed=0 passed=0
# The completions of LINE (the word under the cursor is its last, empty after a
# trailing space), sorted, one per line.
complete_line() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$cli
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tovrin_cli
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

expect() {
    local line=$1 expected actual
    expected=$(printf '%s\n' "${@:2}" | sed '/^$/d' | sort)
    actual=$(complete_line "$line")
    if [[ $actual == "$expected" ]]; then
        ((passed++))
    else
        ((failed++))
        printf 'FAIL: "%s"\n  expected: %s\n  got:      %s\n' "$line" "$(echo $expected)" "$(echo $actual)"
    fi
}

expect "tovrin-cli " ports start monitor send bus-state receive-ids set-baud transparent bridge play decode stats capture convert obd uds discover sniff
expect "tovrin-cli mo" monitor
expect "tovrin-cli --port /dev/null --baud 9600 se" send set-baud
expect "tovrin-cli --" --port --baud --help --version
expect "tovrin-cli send --" --port --baud --help --version --every --repeat --dbc --no-check
expect "tovrin-cli --port /dev/null start --mo" --mode
expect "tovrin-cli start --mode loop" loopback loopback-silent
expect "tovrin-cli start --type " std ext
expect "tovrin-cli decode --format " signals json
expect "tovrin-cli convert bus.log bus.trc --format trc" trc trc-1.1
expect "tovrin-cli convert $files/b" "$files/bus.log"
expect "tovrin-cli decode --protocol " isotp uds obd j1939
expect "tovrin-cli obd --" --port --baud --help --version --dtc --clear-dtc --yes --vin --extended
expect "tovrin-cli uds --" --port --baud --help --version --tx --rx
expect "tovrin-cli start --filter " ""
expect "tovrin-cli bridge " slcan socketcand
expect "tovrin-cli bridge slcan --bus " ""
expect "tovrin-cli --port vir" 'virtual\ converter\ \(demo\)'
expect "tovrin-cli --port /dev/pt" /dev/ptmx /dev/pts
expect "tovrin-cli play $files/b" "$files/bus.log"
expect "tovrin-cli stats $files/b" "$files/bus.log"
expect "tovrin-cli stats --format " text json
expect "tovrin-cli capture --format " candump candump-direction asc csv
expect "tovrin-cli capture --out $files/b" "$files/bus.log"
expect "tovrin-cli monitor --dbc $files/e" "$files/engine.dbc"
expect "tovrin-cli discover $files/b" "$files/bus.log"
expect "tovrin-cli sniff --" --port --baud --help --version --seconds --ids
expect "tovrin-cli sniff $files/b" "$files/bus.log"
expect "tovrin-cli discover $files/bus.log --out $files/e" "$files/engine.dbc"
expect "tovrin-cli nonsense --" ""
# Every port the program lists is offered (a machine may have none).
mapfile -t ports < <("$cli" ports | cut -f 1)
((${#ports[@]})) && expect "tovrin-cli --port /" "${ports[@]}"

echo "$passed passed, $failed failed"
((failed == 0))
