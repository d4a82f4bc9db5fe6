// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording process to be killed: the device link on PORT, the exchange thread with the
// recorder, and the autosave's worker writing into DIR every second, until it is killed.
//   record_autosave_child PORT DIR
#include "link/ExchangeLoop.h"
#include "link/VexoModbusClass.h"
#include "record/AutosaveWorker.h"
#include "record/LinkRecorder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char *argv[])
{
    using namespace Project2;
    if (argc != 3) {
        std::fprintf(stderr, "usage: record_autosave_child PORT DIR\n");
        return 2;
    }
    VexoModbusClass link;
    link.SerialPort = argv[1];
    link.UnitIdentifier = 100;
    link.ConnectionTimeout = 200;
    link.Connect();
    link.bConnectStatus = true;

    Record::Recorder recorder;
    Record::LinkRecorder hook(recorder, "record_autosave_child");
    Record::AutosaveWorker autosave(recorder, argv[2], std::chrono::seconds(1),
                                    [](const Record::AutosaveWriter::Failure &failure) {
                                        std::fprintf(stderr, "autosave: %s: %s\n",
                                                     failure.path.c_str(), failure.reason.c_str());
                                        std::_Exit(1);
                                    });
    autosave.resume();
    link.SetPassObserver(&hook);
    ExchangeLoop loop(link);
    loop.start();
    while (true)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
