#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The include-rule check (scripts/check-includes) against a planted tree: the fixture as it is
(one include that breaks its rule, one that keeps it), the fixture without the bad include, and
the fixture with a folder its table has no row for. Usage: include_rule_check.py SOURCE_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile

BAD = ('model/Cell.h:6: #include "link/Line.h": model/ includes nothing of ours '
       '(docs/architecture.md, row model/)')


def run(checker, root):
    done = subprocess.run([checker, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stderr.splitlines()


def main():
    source = sys.argv[1]
    checker = os.path.join(source, "scripts", "check-includes")
    fixture = os.path.join(source, "tests", "unit", "include_rule_fixture")
    failures = []

    def expect(case, got, status, lines):
        if got != (status, lines):
            failures.append(f"{case}: expected status {status} and {lines}, got {got}")

    expect("planted", run(checker, fixture),
           1, [BAD, "check-includes: 1 breach of the include rule of docs/architecture.md"])
    with tempfile.TemporaryDirectory() as scratch:
        tree = os.path.join(scratch, "tree")
        shutil.copytree(fixture, tree)
        cell = os.path.join(tree, "model", "Cell.h")
        with open(cell) as f:
            kept = [line for line in f if '"link/' not in line]
        with open(cell, "w") as f:
            f.writelines(kept)
        expect("bad include removed", run(checker, tree), 0, [])
        os.mkdir(os.path.join(tree, "sim"))
        with open(os.path.join(tree, "sim", "Slave.cpp"), "w") as f:
            f.write('#include "model/Cell.h"\n')
        expect("folder without a row", run(checker, tree), 1, [
            "sim/Slave.cpp: sim/ has no row in the include rule (docs/architecture.md)",
            "check-includes: 1 breach of the include rule of docs/architecture.md"])
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
