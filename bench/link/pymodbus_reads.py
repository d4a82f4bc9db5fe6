#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Times the two block reads of the ballast tool with pymodbus 3, in one process.

usage: pymodbus_reads.py PORT BAUD SLAVE REPETITIONS TIMEOUT_MS

Reads the 42 input registers (04) and the 46 holding registers (03) alternately, back to back,
REPETITIONS times after one untimed pair, and prints "input-ms T T ..." and "holding-ms T T ...".
A read that fails ends the script with status 1.
"""
import math
import sys
import time

from pymodbus.client import ModbusSerialClient
from pymodbus.transaction import ModbusRtuFramer


def timed(read):
    start = time.perf_counter()
    reply = read()
    elapsed = (time.perf_counter() - start) * 1000
    if reply.isError() or len(reply.registers) == 0:
        sys.exit(f"read failed: {reply}")
    return elapsed


def main():
    port, baud, slave, repetitions, timeout_ms = sys.argv[1:6]
    slave, repetitions = int(slave), int(repetitions)
    # This pymodbus takes whole seconds only (it truncates the timeout to an int).
    timeout = max(1, math.ceil(int(timeout_ms) / 1000))
    client = ModbusSerialClient(port, framer=ModbusRtuFramer, baudrate=int(baud), parity="N",
                                stopbits=1, bytesize=8, timeout=timeout, retries=1)
    if not client.connect():
        sys.exit(f"cannot open {port}")
    read_input = lambda: client.read_input_registers(0, 42, slave=slave)
    read_holding = lambda: client.read_holding_registers(0, 46, slave=slave)
    timed(read_input)
    timed(read_holding)
    inputs, holdings = [], []
    for _ in range(repetitions):
        inputs.append(timed(read_input))
        holdings.append(timed(read_holding))
    client.close()
    print("input-ms " + " ".join(f"{t:.4f}" for t in inputs))
    print("holding-ms " + " ".join(f"{t:.4f}" for t in holdings))


if __name__ == "__main__":
    main()
