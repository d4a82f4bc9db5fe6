#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks the Grafana dashboard of the agent's metrics: it is JSON, every panel's query parses
as PromQL (promtool check rules, with the dashboard's variables filled in) and names only
metric families the agent serves (as listed on its manual page) or process_*.
Usage: agent_dashboard_check.py DASHBOARD.json MANPAGE.scd SCRATCH_DIR"""
import json
import os
import re
import subprocess
import sys


def main():
    dashboard, manpage, scratch = sys.argv[1:4]
    with open(dashboard, encoding="utf-8") as f:
        board = json.load(f)
    with open(manpage, encoding="utf-8") as f:
        served = set(re.findall(r"\b(?:vexo|process)_[a-z_]+\b", f.read()))
    exprs = [t["expr"] for p in board["panels"] for t in p.get("targets", [])]
    if not exprs:
        print("no queries in the dashboard")
        return 1
    problems = []
    for expr in exprs:
        for name in re.findall(r"\bvexo_[a-z_]+\b", expr):
            if name not in served:
                problems.append(f"{name} (in {expr}) is not a family the agent serves")
    os.makedirs(scratch, exist_ok=True)
    rules = os.path.join(scratch, "dashboard-rules.yml")
    with open(rules, "w", encoding="utf-8") as f:
        f.write("groups:\n- name: dashboard\n  rules:\n")
        for i, expr in enumerate(exprs):
            filled = expr.replace("$site", ".*").replace("$line", ".*")
            f.write(f"  - record: dashboard:query{i}\n    expr: {json.dumps(filled)}\n")
    run = subprocess.run(["promtool", "check", "rules", rules], capture_output=True, text=True)
    if run.returncode != 0:
        problems.append(run.stdout + run.stderr)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
