// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineFrame.h"
#include "model/ModbusExceptions.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace Project2 {

// The registers a frame reads or writes, numbered as the tool says them everywhere else: input
// registers from 30001, holding registers from 40001.
struct RegisterSpan
{
    int first = 0;
    int last = 0;
};

// The line view's decoding of a frame in the window's language. It reads the fields the capture
// decoded (never the bytes again) and, like everything the tool shows, names what a login or
// command register's value means instead of the value.
class FrameDecoding
{
    Q_DECLARE_TR_FUNCTIONS(FrameDecoding)

public:
    // "04 чтение Input, аппарат 100, регистры 30001…30042", "ответ: аппарат 100, функция 04,
    // 42 рег.: 230 1500 …", "исключение: аппарат 100, функция 04, 02 недопустимый адрес
    // данных", …
    static QString text(const LineFrame &frame);
    static QString functionText(std::uint8_t function);
    static QString exceptionText(std::uint8_t code); // "02 недопустимый адрес данных"
    static QString exceptionName(ModbusException code);
    // Nothing for a frame without a register (noise, no answer, an unknown function).
    static std::optional<RegisterSpan> registers(const LineFrame &frame);

private:
    static QString requestText(const LineFrame &frame);
    static QString answerText(const LineFrame &frame);
    static QString valuesText(const LineFrame &frame);
    static QString spanText(const RegisterSpan &span);
};

} // namespace Project2
