#include "ui/widgets/UserSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>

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
}

void UserSpinBox::setValueSilently(double value)
{
    const double shown = std::clamp(rounded(value), minimum(), maximum());
    if (shown == this->value())
        return;
    const QSignalBlocker silence(this);
    setValue(shown);
}

void UserSpinBox::setShownDecimals(int digits)
{
    mShownDecimals = digits;
    // Setting the held value again rebuilds the text in the new form; nothing is emitted.
    setValue(value());
}

QString UserSpinBox::textFromValue(double value) const
{
    if (mShownDecimals < 0 || mShownDecimals >= decimals())
        return QDoubleSpinBox::textFromValue(value);
    QString text = locale().toString(value, 'f', mShownDecimals);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}

// The shown text of the held value stands for the held value: Enter or leaving an untouched box
// must not round 0.345 to the 0.3 on screen.
double UserSpinBox::valueFromText(const QString &text) const
{
    const QString shown = textFromValue(value());
    if (text == shown || text == prefix() + shown + suffix())
        return value();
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
}

void UserSpinBox::keyPressEvent(QKeyEvent *event)
{
    const UserAction user(*this);
    QDoubleSpinBox::keyPressEvent(event);
}

void UserSpinBox::focusOutEvent(QFocusEvent *event)
{
    const UserAction user(*this);
    QDoubleSpinBox::focusOutEvent(event);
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
