#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails naming every source file (C++, CMake, Python, scripts) whose first lines lack the
licence header, and says what to add. Usage: licence_headers.py SOURCE_DIR"""
import os
import subprocess
import sys

SPDX = "SPDX-License-Identifier: GPL-3.0-or-later"
COPYRIGHT = "Copyright (C)"
HEAD_LINES = 6


def listed_files(root):
    """The files git knows (tracked, or new and not ignored); a tree without git is walked."""
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
            capture_output=True, check=True).stdout
        return sorted({name for name in out.decode("utf-8", "surrogateescape").split("\0") if name})
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(("build", ".git", ".cache"))]
            found += [os.path.relpath(os.path.join(folder, f), root) for f in files]
        return sorted(found)


def comment_style(name, text):
    """The comment marker of a source file, or None for anything that is not source."""
    if name.endswith((".cpp", ".h", ".h.in")):
        return "//"
    if os.path.basename(name) == "CMakeLists.txt" or name.endswith((".cmake", ".py", ".sh")):
        return "#"
    if text.startswith("#!"):
        return "#"
    return None


def main():
    root = sys.argv[1]
    missing = []
    for name in listed_files(root):
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            continue  # deleted but not yet committed
        with open(path, "rb") as f:
            head = f.read(4096)
        if b"\0" in head:
            continue
        text = head.decode("utf-8", "replace")
        style = comment_style(name, text)
        if style is None:
            continue
        first = "\n".join(text.split("\n")[:HEAD_LINES])
        if SPDX not in first or COPYRIGHT not in first:
            missing.append((name, style))
    if not missing:
        return 0
    print(f"{len(missing)} source file(s) without the licence header in their first "
          f"{HEAD_LINES} lines:")
    for name, _ in missing:
        print(f"  {name}")
    print("\nFix: put these two lines at the top of each (after the #! line of a script),\n"
          "followed by an empty line:\n"
          "  // Copyright (C) 2026 UV VEXO Control developers      (C++: .cpp, .h, .h.in)\n"
          f"  // {SPDX}\n"
          "  # Copyright (C) 2026 UV VEXO Control developers       (CMake, Python, scripts)\n"
          f"  # {SPDX}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
