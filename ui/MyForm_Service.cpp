// Service mode: login and logout, the mode indicator and the save button's picture.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectService()
{
    connect(ui->buttonInputService, &QPushButton::clicked, this, &MyForm::buttonInputService_Click);
}

void MyForm::DisplayServiceButtons() {}

void MyForm::buttonInputService_Click() {}

} // namespace Project2
