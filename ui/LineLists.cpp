// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LineLists.h"

#include "model/LineCodes.h"

#include <QComboBox>

namespace Project2 {

void fillLineLists(QComboBox *rates, QComboBox *stopBits, QComboBox *parities)
{
    // Clearing first lets a second call refill the lists without doubling their items.
    rates->clear();
    for (const int baud : BaudRates)
        rates->addItem(QString::number(baud));
    stopBits->clear();
    for (const SerialStopBits s : StopBitsChoices)
        stopBits->addItem(QString::number(stopBitsCount(s)));
    parities->clear();
    for (const SerialParity p : Parities)
        parities->addItem(QString::fromLatin1(parityLabel(p)));
    // This has to follow the filling: a combo box selects its first item by itself when one is
    // added to an empty list.
    for (QComboBox *list : {rates, stopBits, parities})
        list->setCurrentIndex(-1);
}

} // namespace Project2
