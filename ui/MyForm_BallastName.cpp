// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The form's title names the ballast as the engineer named it in the overview
// ("UV VEXO Control — 7 «Реактор 2, лампа 7»"); the fixed layout below stays as it is.
#include "ui/MyForm.h"

#include "session/DeviceSession.h"
#include "ui/tools/BallastNames.h"

namespace Project2 {

void MyForm::ShowBallastName()
{
    const LineEndpoint &endpoint = deviceSession->endpoint();
    const std::string key = endpoint.port + '\n' + std::to_string(endpoint.address);
    if (key == shownNameFor)
        return;
    shownNameFor = key;
    const QString name = BallastNames(endpoint.port).name(endpoint.address);
    const QString title = formArea->windowTitle(); // the Designer form keeps the plain title
    setWindowTitle(name.isEmpty()
                       ? title
                       : tr("%1 — %2").arg(title, BallastNames::label(endpoint.address, name)));
}

} // namespace Project2
