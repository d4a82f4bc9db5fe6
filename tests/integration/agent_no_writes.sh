#!/usr/bin/env bash
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-agent has no write path: none of its own objects refers to anything of the link that
# writes to a ballast (or puts a value for the exchange to write). The read it does make must
# show up, so that an empty listing cannot pass for a clean one. And it runs without Qt.
#   agent_no_writes.sh LIBVEXO_AGENT.a VEXO_AGENT
set -euo pipefail
library=$1 program=$2

undefined=$(nm -C --undefined-only "$library")
grep -q 'Project2::BallastReader::readRegisters(' <<<"$undefined" ||
    { echo "agent_no_writes: no reference to BallastReader::readRegisters in $library: wrong file?" >&2; exit 1; }
writes='writeRegister|writeHeld|writeAndReadBack|enterLevel|leaveLevel|requestLevel|resetLampResource|resetMaxPoints|WriteSingleRegister|WriteIfUpdate|WriteRegisterNow|SendPendingWrites|buildWriteSingleRequest|VexoDataClass::PutValue'
if found=$(grep -E "$writes" <<<"$undefined"); then
    echo "agent_no_writes: the agent's code refers to a write:" >&2
    echo "$found" >&2
    exit 1
fi
if objdump -p "$program" | grep -q 'NEEDED.*libQt'; then
    echo "agent_no_writes: vexo-agent links Qt" >&2
    exit 1
fi
echo "agent_no_writes: no write is reachable from the agent's code"
