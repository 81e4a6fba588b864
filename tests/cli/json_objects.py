# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads JSON objects, one per line, as a strict reader does, and prints what it read.

Usage: json_objects.py < lines
Each output line holds the object's keys in their order, "KEY=TYPE:VALUE" apart by
spaces, TYPE being int, float (Python's repr, which reads back as the same double),
bool, str or null; an object within shows as {KEY=TYPE:VALUE ...}. A line that is not
one JSON object, a key given twice, NaN or Infinity ends the run with status 1.
"""
import json
import sys


def refuse_constant(name):
    raise ValueError("not a JSON number: " + name)


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ValueError("a key given twice: " + repr(keys))
    return dict(pairs)


def shown(value):
    if value is None:
        return "null"
    if isinstance(value, bool):  # before int: a bool is an int in Python
        return "bool:" + ("true" if value else "false")
    if isinstance(value, int):
        return "int:" + str(value)
    if isinstance(value, float):
        return "float:" + repr(value)
    if isinstance(value, str):
        return "str:" + value
    if isinstance(value, dict):
        return "{" + " ".join(key + "=" + shown(item) for key, item in value.items()) + "}"
    raise ValueError("unexpected value: " + repr(value))


def main():
    for line in sys.stdin:
        read = json.loads(line, parse_constant=refuse_constant, object_pairs_hook=unique_keys)
        if not isinstance(read, dict):
            raise ValueError("not an object: " + line)
        print(" ".join(key + "=" + shown(item) for key, item in read.items()))


if __name__ == "__main__":
    main()
