#!/usr/bin/env bash
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# systemd-analyze verify on vexo-agent's unit, with ExecStart pointing at this build's program
# (the unit names /usr/bin/vexo-agent, which a build tree does not install). Skipped (77)
# where systemd-analyze is missing.
#   agent_unit_check.sh UNIT_FILE VEXO_AGENT SCRATCH_DIR
set -euo pipefail
unit=$1 program=$2 scratch=$3
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch"
sed "s|/usr/bin/vexo-agent|$program|" "$unit" >"$scratch/vexo-agent.service"
output=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$scratch/vexo-agent.service" 2>&1) ||
    { echo "$output" >&2; exit 1; }
# verify exits 0 on some warnings; any line about the unit itself is a fault of it.
if grep -F "vexo-agent.service" <<<"$output"; then
    exit 1
fi
echo "agent_unit_check: the unit passes systemd-analyze verify"
