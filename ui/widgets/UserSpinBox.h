// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDoubleSpinBox>

namespace Project2 {

// A number box whose handler hears only the user.
//
// userValueChanged() comes for the user's own change: the arrows (buttons, keys, the wheel of a
// focused box) and a typed number, taken when Enter is pressed or the box loses the focus. A
// typed number outside the range is replaced by the nearer bound rather than refused, so
// "1500" in a 0..1000 box becomes 1000. A value that the program shows (setValueSilently) runs no
// handler, and showing the value the box already holds does not even touch its text: a number the
// user is typing survives the refresh.
//
// Integer boxes are the same class with 0 decimals. A single step of 0 leaves the arrows without
// effect; setReadOnly() refuses typing and the arrows alike.
//
// A box may hold more digits than it shows (setShownDecimals): 0.345 A shown as "0.3" is still
// 0.345, one step up makes it 0.445, and confirming the untouched text keeps it exact; a number
// typed is taken as typed, even "0.3" over a held 0.345. The shown digits are rounded from the
// held ones in decimal, halves away from zero: 0.35 shows "0.4".
class UserSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit UserSpinBox(QWidget *parent = nullptr);

    void setValueSilently(double value);

    // Digits shown after the point; a negative number shows all that the box holds (decimals()).
    void setShownDecimals(int digits);
    int shownDecimals() const noexcept { return mShownDecimals; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;

signals:
    void userValueChanged(double value);

protected:
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // Scope in which a change of value is the user's.
    class UserAction;

    void onValueChanged(double value);
    // The typed number, without prefix, suffix and group separators; false when it is not one.
    bool parseTyped(const QString &text, double &value) const;
    double rounded(double value) const;

    int mUserActions = 0;
    int mShownDecimals = -1;
    bool mEdited = false; // the text is the user's typing, not yet taken
};

} // namespace Project2
