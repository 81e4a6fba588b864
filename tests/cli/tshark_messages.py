# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints, one per line, the messages a decoder put together, in one form for tshark's
and for tovrin-cli's, so that the two can be compared line by line.

Usage: tshark_messages.py tshark PROTOCOL TSHARK < packets.json   (tshark -T json -x)
       tshark_messages.py tovrin PROTOCOL < lines.json            (decode --format json)
PROTOCOL uds:   SRC DATA SERVICE   (the request's service, its name without spaces)
         obd:   SRC DATA VALUE     (tshark's value of a mode 01 parameter, else -)
         j1939: SRC DST PGN PRIORITY DATA   (single frames: tshark puts no transport together)
"""
import json
import subprocess
import sys

TRANSPORT_PGNS = {"60416", "60160"}


def find(tree, key):
    """The first value under `key` anywhere in the tree."""
    if isinstance(tree, dict):
        if key in tree:
            return tree[key]
        for value in tree.values():
            found = find(value, key)
            if found is not None:
                return found
    return None


def service_names(tshark):
    values = subprocess.run([tshark, "-G", "values"], capture_output=True, text=True, check=True).stdout
    names = {}
    for line in values.splitlines():
        fields = line.split("\t")
        if len(fields) == 4 and fields[0] == "V" and fields[1] == "uds.sid":
            names[int(fields[2], 16)] = fields[3].replace(" ", "")
    return names


def tshark_lines(protocol, tshark):
    names = service_names(tshark) if protocol == "uds" else {}
    for packet in json.load(sys.stdin):
        layers = packet["_source"]["layers"]
        if protocol == "j1939":
            j1939 = layers.get("j1939")
            pgn = find(j1939, "j1939.pgn")
            if pgn in TRANSPORT_PGNS:
                continue
            print(find(j1939, "j1939.src_addr"), find(j1939, "j1939.dst_addr") or "255", pgn,
                  find(j1939, "j1939.priority"), find(j1939, "j1939.data_raw")[0].upper())
            continue
        raw = layers.get("uds_raw" if protocol == "uds" else "obd-ii_raw")
        if raw is None:
            continue  # a frame of a transfer not yet whole
        source = layers["can"]["can.id"]
        data = raw[0].upper()
        if protocol == "uds":
            sid = find(layers["uds"], "uds.err.sid") or find(layers["uds"], "uds.sid")
            print(source, data, names[int(sid, 16)])
        else:
            values = [value for key, value in layers["obd-ii"].items()
                      if key.startswith("obd-ii.mode01_") and not key.endswith(("_pid", "_raw"))]
            print(source, data, values[0] if values else "-")


def tovrin_lines(protocol):
    for line in sys.stdin:
        message = json.loads(line)
        if "error" in message:
            print("error", message["error"])
        elif protocol == "uds":
            print(message["src"], message["data"], message["text"].split(" ")[0])
        elif protocol == "obd":
            print(message["src"], message["data"], message["text"])
        else:
            print(message["src"], message["dst"], message["pgn"], message["priority"], message["data"])


def main():
    if sys.argv[1] == "tshark":
        tshark_lines(sys.argv[2], sys.argv[3])
    else:
        tovrin_lines(sys.argv[2])


if __name__ == "__main__":
    main()
