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

// What the last holding-block read showed in register `n`, for the recorder's note of a write.
std::optional<std::uint16_t> shownValue(const VexoModbusClass &link, std::uint16_t n)
{
    if (!RegisterMap::IsHoldingRegister(n))
        return std::nullopt;
    const VexoModbusClass::HoldingImage image = link.WorkHoldingInputRegister();
    const auto i = static_cast<std::size_t>(n - RegisterMap::FirstHoldingRegister);
    return i < image.size() ? image[i] : std::nullopt;
}

SaveHooks linkHooks(VexoModbusClass &link)
{
    SaveHooks hooks;
    // One that fails leaves the link's own message and the error flag.
    hooks.sendEdits = [&link] {
        ExchangeSteps::SendPendingWrites(link, {});
        return !link.bErrorStatus;
    };
    hooks.lineFault = [&link] { link.bErrorStatus = true; };
    hooks.codeSent = [&link](std::uint16_t n, const RequestOutcome &sent) {
        const std::optional<std::uint16_t> before = shownValue(link, n);
        CommandSaveSetting.DiscardPendingWrite();
        if (sent.done()) {
            if (PassObserver *observer = link.passObserver())
                observer->writeAcknowledged(n, before, AccessCodes::Save);
        } else if (link.Connected()) {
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
    return SaveSequence({link, [&link] { return link.UnitIdentifier.load(); }},
                        std::move(connection), std::move(reopen), timing, linkHooks(link));
}

} // namespace Project2
