// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/Freshness.h"

#include "bench/window/WindowDriver.h"
#include "tests/support/SimProcess.h"
#include "ui/MyForm.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <random>
#include <stdexcept>

namespace Project2::Bench {

namespace {

using Clock = std::chrono::steady_clock;

// "231 В": the number first, whatever unit follows.
bool shows(const QString &text, int value)
{
    const QString number = QString::number(value);
    return text.startsWith(number) &&
           (text.size() == number.size() || !text[number.size()].isDigit());
}

} // namespace

Freshness measureFreshness(MyForm &window, Test::SimProcess &sim, int changes)
{
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("textBoxVoltage"));
    if (!box)
        throw std::runtime_error("the window has no textBoxVoltage");
    Freshness result;
    // A change made right after a refresh always waits a whole refresh period: start each one
    // at a random point of the period, so the figures cover every phase.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> phaseMs(0, 499);
    for (int i = 0; i < changes; ++i) {
        runFor(std::chrono::milliseconds(phaseMs(random)));
        // Alternating values, so every change is a new text.
        const int value = 200 + (i % 2 == 0 ? 17 : 31) + (i % 7);
        QEventLoop loop;
        Clock::time_point shown{};
        const auto watch =
            QObject::connect(box, &QLineEdit::textChanged, &loop, [&](const QString &text) {
                if (shows(text, value)) {
                    shown = Clock::now();
                    loop.quit();
                }
            });
        QTimer::singleShot(std::chrono::seconds(3), &loop, &QEventLoop::quit);
        const auto sent = Clock::now();
        const std::string reply = sim.command("set 30001 " + std::to_string(value));
        if (reply != "ok")
            throw std::runtime_error("the simulator refused the change: " + reply);
        if (!shows(box->text(), value))
            loop.exec();
        QObject::disconnect(watch);
        if (shown == Clock::time_point{})
            ++result.missed;
        else
            result.latencyMs.push_back(
                std::chrono::duration<double, std::milli>(shown - sent).count());
    }
    sim.command("release 30001");
    return result;
}

} // namespace Project2::Bench
