#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Compares the long options that a program's --help lists with those its manual page
documents, and names each one that is on one side only.
Usage: man_options.py PAGE.scd PROGRAM [ARGUMENT...]   (the command that prints the help)"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def page_options(path):
    """Long options named on the page, leaving out its examples (other programs' options)."""
    kept = []
    skipping = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# "):
                skipping = line.strip() == "# EXAMPLES"
            if not skipping:
                kept.append(line)
    return set(OPTION.findall("".join(kept)))


def main():
    page, command = sys.argv[1], sys.argv[2:]
    run = subprocess.run(command, capture_output=True, text=True, timeout=30)
    if run.returncode != 0:
        print(f"{' '.join(command)} exited with {run.returncode}:\n{run.stderr}")
        return 1
    in_help = set(OPTION.findall(run.stdout))
    on_page = page_options(page)
    if not in_help:
        print(f"{' '.join(command)} printed no --option at all:\n{run.stdout}")
        return 1
    undocumented = sorted(in_help - on_page)
    stale = sorted(on_page - in_help)
    for name in undocumented:
        print(f"{name}: listed by --help but not described in {page} (add it under OPTIONS)")
    for name in stale:
        print(f"{name}: described in {page} but not listed by --help "
              "(remove it from the page, or add it to the program's help)")
    return 1 if undocumented or stale else 0


if __name__ == "__main__":
    sys.exit(main())
