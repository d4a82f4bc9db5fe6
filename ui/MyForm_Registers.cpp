// Register dump of both blocks, with the registers behind the control under the pointer
// highlighted.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectRegisters()
{
    const QStringList missing = hoverTracker.track(this, hoverTable());
    Q_ASSERT_X(missing.isEmpty(), "hover table", qPrintable(missing.join(u", ")));
}

std::vector<HoverTracker::Binding> MyForm::hoverTable()
{
    return {};
}

void MyForm::DisplayModbusRegisters() {}

} // namespace Project2
