// Monitoring: operating state, measured values, device identity, error flags, operating time and
// marks. Display only: nothing here puts a value into a cell.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectMonitoring() {}

void MyForm::DisplayStatus() {}

void MyForm::DisplayMonitoringData() {}

void MyForm::DisplayTypeAndSoftVersion() {}

void MyForm::DisplayErrorsFlags() {}

void MyForm::DisplayResourceData() {}

} // namespace Project2
