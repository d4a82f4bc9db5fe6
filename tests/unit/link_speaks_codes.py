#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The link reports what happened as codes; the window and vexo-cli put them into words. Fails
naming every line of link/ that holds Cyrillic text (a user's text that belongs to ui/ or cli/).
Usage: link_speaks_codes.py SOURCE_DIR"""
import os
import re
import sys

CYRILLIC = re.compile("[\u0400-\u04ff]")


def main(root):
    folder = os.path.join(root, "link")
    found = []
    for here, _, files in os.walk(folder):
        for name in sorted(files):
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if CYRILLIC.search(line):
                        found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    if not os.path.isdir(folder) or not os.listdir(folder):
        print(f"no sources in {folder}")
        return 1
    for line in found:
        print(line)
    if found:
        print("link/ reports codes (link/LinkStatus.h); the words belong to ui/StatusText or the "
              "command-line tool")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
