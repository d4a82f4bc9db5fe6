// Online control: switching the ballast on and off and setting its level while it runs.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectOnline()
{
    connect(ui->butOnOffOnline, &QPushButton::clicked, this, &MyForm::butOnOffOnline_Click);
    connect(ui->hScrollBarSetPowerOnLine, &SettledScrollBar::scrolled, this,
            &MyForm::hScrollBarSetPowerOnLine_Scroll);
    connect(ui->hScrollBarSetPowerOnLine, &SettledScrollBar::mouseCaptureReleased, this,
            &MyForm::hScrollBarSetPowerOnLine_MouseCapture);
    connect(ui->progressBarGetSetupForStabPrc, &ClickableProgressBar::clicked, this,
            &MyForm::progressBarGetSetupForStabPrc_MouseClick);
}

void MyForm::DisplayControlOnline() {}

void MyForm::butOnOffOnline_Click() {}

void MyForm::hScrollBarSetPowerOnLine_Scroll() {}

void MyForm::hScrollBarSetPowerOnLine_MouseCapture() {}

void MyForm::progressBarGetSetupForStabPrc_MouseClick(Qt::MouseButton /*button*/,
                                                      QPoint /*position*/)
{}

} // namespace Project2
