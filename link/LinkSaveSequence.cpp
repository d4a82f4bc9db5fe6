// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/LinkSaveSequence.h"

#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <utility>

namespace Project2 {

namespace {

SaveHooks linkHooks(VexoModbusClass &link)
{
    SaveHooks hooks;
    // One that fails leaves the link's own message and the error flag.
    hooks.sendEdits = [&link] {
        ExchangeSteps::SendPendingWrites(link, {});
        return !link.bErrorStatus;
    };
    hooks.lineFault = [&link] { link.bErrorStatus = true; };
    // The recorder hears of the code through the link's ballast, as of any other write it takes.
    hooks.codeSent = [&link](std::uint16_t n, const RequestOutcome &sent) {
        CommandSaveSetting.DiscardPendingWrite();
        if (!sent.done() && link.Connected()) {
            link.bErrorStatus = true;
            link.SetStatus({StatusCode::WriteFailed, n, sent.detail, StatusColor::Red});
        }
    };
    // A pending login goes out first; then only an answer that comes after this may make the
    // cell's state valid.
    hooks.checking = [&link] {
        link.WriteIfUpdate(InputServiceLogin);
        CommandSaveSetting.PutValue(0);
        CommandSaveSetting.DiscardPendingWrite();
    };
    hooks.stateRead = [](std::uint16_t state) { CommandSaveSetting.PutValueToReadRegister(state); };
    return hooks;
}

} // namespace

SaveSequence LinkSaveSequence(VexoModbusClass &link, Endpoint connection,
                              SaveSequence::Reopen reopen, SaveTiming timing)
{
    return SaveSequence(link.ballast(), std::move(connection), std::move(reopen), timing,
                        linkHooks(link));
}

} // namespace Project2
