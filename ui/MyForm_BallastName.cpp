// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The form's title names the ballast as the engineer named it in the overview
// ("UV VEXO Control — 7 «Реактор 2, лампа 7»"); the fixed layout below stays as it is. The
// session is told the names of the line it connects to, for the recordings' headers.
#include "ui/MyForm.h"

#include "session/DeviceSession.h"
#include "ui/tools/BallastNames.h"

#include <map>
#include <string>

namespace Project2 {

void MyForm::tellSessionTheNames(const std::string &port)
{
    std::map<int, std::string> names;
    for (const auto &[address, name] : BallastNames(port).all())
        names[address] = name.toStdString();
    deviceSession->setBallastNames(port, names);
}

LineEndpoint MyForm::endpointToConnect()
{
    LineEndpoint endpoint = panelEndpoint();
    // Before the connect, so the recording the first pass begins already carries the name.
    tellSessionTheNames(endpoint.port);
    return endpoint;
}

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
