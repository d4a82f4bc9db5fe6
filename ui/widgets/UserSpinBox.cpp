// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/UserSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Project2 {

namespace {
// More digits than any register holds: longer input is refused while typing.
constexpr int MaxIntegerDigits = 6;
} // namespace

class UserSpinBox::UserAction
{
public:
    explicit UserAction(UserSpinBox &box)
        : mBox(box)
    {
        ++mBox.mUserActions;
    }
    ~UserAction() { --mBox.mUserActions; }
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

private:
    UserSpinBox &mBox;
};

UserSpinBox::UserSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The wheel over an unfocused box must not change a ballast setting by accident.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QDoubleSpinBox::valueChanged, this, &UserSpinBox::onValueChanged);
    // QLineEdit's own modified flag is cleared by the spin box on Enter before the text is read,
    // so the box keeps its own: set by the user's editing only, never by a text the box sets.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { mEdited = true; });
}

void UserSpinBox::setValueSilently(double value)
{
    const double shown = std::clamp(rounded(value), minimum(), maximum());
    if (shown == this->value())
        return;
    const QSignalBlocker silence(this);
    setValue(shown);
    // The text now stands for the new value, even where it reads as before.
    mEdited = false;
}

void UserSpinBox::setShownDecimals(int digits)
{
    mShownDecimals = digits;
    // Setting the held value again rebuilds the text in the new form; nothing is emitted.
    setValue(value());
}

// Rounded in whole units of the held digits, not as a binary fraction: 0.35 held as
// 0.34999999999999998 still shows "0.4", as 350 mA should. Halves go away from zero.
QString UserSpinBox::textFromValue(double value) const
{
    if (mShownDecimals < 0 || mShownDecimals >= decimals())
        return QDoubleSpinBox::textFromValue(value);
    const long long held = std::llround(value * std::pow(10.0, decimals()));
    long long divisor = 1;
    for (int i = mShownDecimals; i < decimals(); ++i)
        divisor *= 10;
    const long long shown = (std::llabs(held) + divisor / 2) / divisor;
    long long scale = 1;
    for (int i = 0; i < mShownDecimals; ++i)
        scale *= 10;
    QString text = held < 0 && shown != 0 ? QString(locale().negativeSign()) : QString();
    text += QString::number(shown / scale);
    if (mShownDecimals > 0)
        text += locale().decimalPoint() +
                QStringLiteral("%1").arg(shown % scale, mShownDecimals, 10, QLatin1Char('0'));
    return text;
}

// The shown text of the held value stands for the held value: Enter or leaving an untouched box
// must not round 0.345 to the 0.3 on screen. Once the user has typed, the text is the number
// typed, even when it reads the same as before.
double UserSpinBox::valueFromText(const QString &text) const
{
    if (!mEdited) {
        const QString shown = textFromValue(value());
        if (text == shown || text == prefix() + shown + suffix())
            return value();
    }
    return QDoubleSpinBox::valueFromText(text);
}

void UserSpinBox::onValueChanged(double value)
{
    if (mUserActions > 0)
        emit userValueChanged(value);
}

void UserSpinBox::stepBy(int steps)
{
    const UserAction user(*this);
    QDoubleSpinBox::stepBy(steps);
    mEdited = false; // a typed number was taken before the step
}

void UserSpinBox::keyPressEvent(QKeyEvent *event)
{
    const UserAction user(*this);
    QDoubleSpinBox::keyPressEvent(event);
    // The typed number has been taken; the text is the held value's again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        mEdited = false;
}

void UserSpinBox::focusOutEvent(QFocusEvent *event)
{
    const UserAction user(*this);
    QDoubleSpinBox::focusOutEvent(event);
    mEdited = false;
}

void UserSpinBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const UserAction user(*this);
    QDoubleSpinBox::wheelEvent(event);
}

QValidator::State UserSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // The base refuses a number beyond the range while it is typed; let it stand so that fixup
    // can replace it by the nearer bound when the number is taken.
    double typed = 0;
    if (parseTyped(text, typed) && (typed < minimum() || typed > maximum()))
        return QValidator::Intermediate;
    return state;
}

void UserSpinBox::fixup(QString &input) const
{
    double typed = 0;
    if (parseTyped(input, typed)) {
        input =
            prefix() + textFromValue(std::clamp(rounded(typed), minimum(), maximum())) + suffix();
        return;
    }
    QDoubleSpinBox::fixup(input);
}

bool UserSpinBox::parseTyped(const QString &text, double &value) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    number.remove(locale().groupSeparator());

    const QString point = QRegularExpression::escape(locale().decimalPoint());
    const QString pattern = decimals() > 0
                                ? QStringLiteral("^[+-]?\\d{1,%1}(%2\\d{0,%3})?$")
                                      .arg(MaxIntegerDigits)
                                      .arg(point)
                                      .arg(decimals())
                                : QStringLiteral("^[+-]?\\d{1,%1}$").arg(MaxIntegerDigits);
    if (!QRegularExpression(pattern).match(number).hasMatch())
        return false;
    bool ok = false;
    value = locale().toDouble(number, &ok);
    return ok;
}

double UserSpinBox::rounded(double value) const
{
    return QString::number(value, 'f', decimals()).toDouble();
}

} // namespace Project2
