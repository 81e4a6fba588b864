#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One licence everywhere: LICENSE holds the GPL version 3, the package's machine-readable
# copyright file and the AppStream entry name GPL-3.0-or-later, and the entry as
# configured validates. Usage: licence_test.sh SOURCE_DIR CONFIGURED_METAINFO
set -uo pipefail
source_dir=$1
metainfo=$2
copyright=$source_dir/packaging/debian/copyright
licence=GPL-3.0-or-later

failed=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi
}

# The licence of the copyright file's paragraph whose Files field is given.
files_licence() {
    awk -v files="$1" '/^Files:/ { inside = ($0 == "Files: " files) }
        inside && /^License:/ { sub(/^License: */, ""); print; exit }' "$copyright"
}

check "LICENSE starts as the GPL version 3" \
    grep -qzP '^\s*GNU GENERAL PUBLIC LICENSE\s+Version 3, 29 June 2007\n' "$source_dir/LICENSE"
if [[ -f /usr/share/common-licenses/GPL-3 ]]; then
    check "LICENSE is the whole GPL-3 text" cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3
fi
check "the copyright file is machine-readable" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "the copyright file licenses every file under $licence" \
    test "$(files_licence '*')" == "$licence"
check "the copyright file has the $licence paragraph pointing at Debian's GPL-3" \
    grep -qzP "\nLicense: $licence\n( .*\n)* .*/usr/share/common-licenses/GPL-3" "$copyright"
check "the copyright file names QCustomPlot's licence" \
    grep -qE "QCustomPlot .*: $licence\\." "$copyright"
check "AppStream's project_license is $licence" \
    grep -qx "  <project_license>$licence</project_license>" "$metainfo"
check "appstreamcli validates the AppStream entry" \
    appstreamcli validate --no-net "$metainfo"
exit $failed
