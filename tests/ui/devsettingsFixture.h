// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window against the simulator, with what the tests of the ballast's Modbus settings, the
// save and the calibration do as the user: type into a number box, step it, choose in a list,
// press a button, and read the status line and the highlighted registers.

#include "tests/ui/setupFixture.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PictureLabel.h"
#include "ui/widgets/UserSpinBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

namespace Project2::Test {

class DeviceSettingsWindowTest : public ControlWindowTest
{
protected:
    UserSpinBox *spinBox(const char *name) { return control<UserSpinBox>(name); }
    ListComboBox *list(const char *name) { return control<ListComboBox>(name); }

    // Types the number and presses Enter.
    void typeInto(UserSpinBox *box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Opens the list, chooses entry `index` (-1: none) and closes it; returns once the window has
    // handled the close.
    void choose(ListComboBox *box, int index)
    {
        bool closed = false;
        const auto watch =
            QObject::connect(box, &ListComboBox::listClosed, box, [&closed] { closed = true; });
        box->showPopup();
        box->setCurrentIndex(index);
        box->hidePopup();
        EXPECT_TRUE(pumpUntil([&] { return closed; }));
        QObject::disconnect(watch);
    }

    void click(const char *buttonName)
    {
        QTest::mouseClick(control<QAbstractButton>(buttonName), Qt::LeftButton);
    }

    QString statusText() { return control<QLabel>("labelSoftState")->text(); }
    QColor statusColour()
    {
        return control<QLabel>("labelSoftState")->palette().color(QPalette::WindowText);
    }

    std::pair<int, int> highlighted() const
    {
        return {form->dumpHighlight.iHighlighStartAdr, form->dumpHighlight.iHighlighEndAdr};
    }

    // Writes the simulator accepted since the last look, collected into seenWrites.
    bool wrote(int registerNumber)
    {
        for (const auto &write : simWrites())
            seenWrites.push_back(write);
        return std::any_of(seenWrites.begin(), seenWrites.end(),
                           [&](const auto &w) { return w.first == registerNumber; });
    }
};

} // namespace Project2::Test
