# SPDX-License-Identifier: GPL-3.0-or-later
"""Decodes frames with python3-canmatrix, for comparison with our own decoder.

Usage: canmatrix_decode.py FILE.dbc < frames
Each input line is "ID EXT HEXDATA" (ID in hex, EXT 0 or 1). Each output line is
"INDEX SIGNAL RAW PHYSICAL TEXT" for every signal present in frame INDEX, TEXT being
the value-table text or "-".
"""
import logging
import sys

logging.disable(logging.CRITICAL)  # the package warns about optional formats it lacks

import canmatrix  # noqa: E402
import canmatrix.formats  # noqa: E402


def main():
    # The loader prints complaints about lines it skips; keep them off the results.
    stdout, sys.stdout = sys.stdout, sys.stderr
    db = canmatrix.formats.loadp_flat(sys.argv[1])
    sys.stdout = stdout
    for index, line in enumerate(sys.stdin):
        ident, ext, data = line.split()
        frame = db.frame_by_id(canmatrix.ArbitrationId(int(ident, 16), extended=ext == "1"))
        if frame is None:
            print(index, "-")
            continue
        for name, value in frame.decode(bytes.fromhex(data)).items():
            named = value.named_value
            text = named if isinstance(named, str) else "-"
            print(index, name, repr(value.raw_value), repr(float(value.phys_value)), text)


if __name__ == "__main__":
    main()
