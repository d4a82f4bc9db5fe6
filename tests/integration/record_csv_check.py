# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads a recording with nothing but Python's csv module, as a spreadsheet user's script would,
and prints what it found as JSON: the columns, the good rows' values and the events in order."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    first = f.readline().strip()
    lines = [line for line in f if not line.startswith("#")]

rows = list(csv.DictReader(lines))
good = [r for r in rows if r["status"] == "ok"]
events = [r for r in rows if r["status"] == "event"]
print(json.dumps({
    "format": first,
    "columns": list(rows[0].keys()) if rows else [],
    "ok_rows": len(good),
    "gap_rows": sum(1 for r in rows if r["status"] == "gap"),
    "states": [int(r["SystemState"]) for r in good],
    "voltages": [int(r["ACVoltage_V"]) for r in good],
    "current_mA": [int(r["LampCurrent_mA"]) for r in good],
    "ms": [int(r["ms"]) for r in good],
    "events": [[r["event"], r["code"], r["old"], r["new"]] for r in events],
}))
