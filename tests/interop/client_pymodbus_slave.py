#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""An independent Modbus RTU slave (pymodbus) for the client's interop tests.

usage: client_pymodbus_slave.py PORT UNIT

Holding register a holds 1000 + a and input register a holds 2000 + a, for a in 0..99;
anything beyond is answered with exception 2 (illegal data address).
"""
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartSerialServer
from pymodbus.transaction import ModbusRtuFramer


def main():
    port, unit = sys.argv[1], int(sys.argv[2])
    store = ModbusSlaveContext(
        hr=ModbusSequentialDataBlock(0, [1000 + a for a in range(100)]),
        ir=ModbusSequentialDataBlock(0, [2000 + a for a in range(100)]),
        zero_mode=True)
    context = ModbusServerContext(slaves={unit: store}, single=False)
    StartSerialServer(context=context, framer=ModbusRtuFramer, port=port, baudrate=38400,
                      timeout=0.005)


if __name__ == "__main__":
    main()
