#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A man page names exactly the long options its program's --help names (for
# tovrin-cli: the overview's and every command's). Usage:
# man_options_test.sh MAN_DIR TOVRIN_CLI TOVRIN_SIM [TOVRIN]
set -uo pipefail
man_dir=$1
declare -A programs=([tovrin-cli]=$2 [tovrin-sim]=$3)
(($# > 3)) && programs[tovrin]=$4

long_options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }

failed=0 passed=0
for name in "${!programs[@]}"; do
    program=${programs[$name]}
    help=$("$program" --help)
    if [[ $name == tovrin-cli ]]; then
        for command in $(sed -n '/^Commands:/,/^Global options:/s/^  \([a-z-]*\) .*/\1/p' <<<"$help"); do
            help+=$'\n'$("$program" "$command" --help)
        done
    fi
    documented=$(sed 's/\\-/-/g' "$man_dir/$name.1" | long_options)
    offered=$(long_options <<<"$help")
    if [[ $documented == "$offered" ]]; then
        ((passed++))
    else
        ((failed++))
        echo "FAIL: $name: options only in --help, then only in the man page:"
        comm -13 <(echo "$documented") <(echo "$offered") | sed 's/^/  help: /'
        comm -23 <(echo "$documented") <(echo "$offered") | sed 's/^/  man:  /'
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
