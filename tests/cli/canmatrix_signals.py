# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists what python3-canmatrix reads in a DBC file, for comparison with our reader.

Usage: canmatrix_signals.py FILE.dbc
For each message a line "ID EXT SIZE NAME" (ID in hexadecimal, EXT 0 or 1), then a
line per signal: "  NAME START|SIZE@ORDER SIGN [MIN|MAX] COMMENT", START and ORDER as
a DBC file writes them.
"""
import logging
import sys

logging.disable(logging.CRITICAL)  # the package warns about optional formats it lacks

import canmatrix  # noqa: E402
import canmatrix.formats  # noqa: E402


def number(value):
    return "%d" % value if float(value).is_integer() else repr(float(value))


def main():
    stdout, sys.stdout = sys.stdout, sys.stderr  # the loader's complaints stay off the list
    db = canmatrix.formats.loadp_flat(sys.argv[1])
    sys.stdout = stdout
    for frame in db.frames:
        ident = frame.arbitration_id
        print("%X %d %d %s" % (ident.id, 1 if ident.extended else 0, frame.size, frame.name))
        for signal in frame.signals:
            # The file's start bit: the least significant bit for Intel, the most for Motorola.
            start = signal.get_startbit(bit_numbering=1)
            print("  %s %d|%d@%d%s [%s|%s] %s" % (
                signal.name, start, signal.size, 1 if signal.is_little_endian else 0,
                "-" if signal.is_signed else "+", number(signal.min), number(signal.max), signal.comment))


if __name__ == "__main__":
    main()
