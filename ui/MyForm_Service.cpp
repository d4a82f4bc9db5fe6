// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Service mode: login and logout, the mode indicator and the save button's picture. The mode
// lives in the ballast; the window only asks for it and reads back what the ballast reports.
#include "ui/MyForm.h"

#include "texts/DisplayFormat.h"
#include "ui/CellValue.h"
#include "ui/ServiceMode.h"
#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectService()
{
    connect(ui->buttonInputService, &QPushButton::clicked, this, &MyForm::buttonInputService_Click);
}

bool MyForm::CheckServiceMode() const
{
    return ServiceMode::levelFromLogin(validValue(InputServiceLogin)) != ServiceMode::Level::Normal;
}

bool MyForm::CheckSuperServiceMode() const
{
    return ServiceMode::levelFromLogin(validValue(InputServiceLogin)) ==
           ServiceMode::Level::SuperService;
}

void MyForm::DisplayServiceButtons(RefreshPass &pass)
{
    if (!pass.linkGood()) {
        ui->buttonSaveSetting->setImageIndex(0);
        ui->buttonSaveSetting->setEnabled(false);
        ui->buttonInputService->setImageIndex(0);
        ui->buttonInputService->setEnabled(false);
        ui->labelServiceModeIndicator->hide();
        return;
    }

    ui->buttonInputService->setEnabled(true);
    // Super-service ends with its password: it is left completely, not lowered to service. The
    // put makes the mode read as normal until the answer, so this happens once.
    if (pass.superService() && !superServicePassword.matches(ui->textBoxLogin->text())) {
        InputServiceLogin.PutValue(0);
        pass.mode = ServiceMode::Level::Normal;
    }

    const bool service = pass.service();
    ui->labelServiceModeIndicator->setVisible(service);
    ui->buttonInputService->setImageIndex(service ? 1 : 0);
    ui->buttonSaveSetting->setEnabled(service);
    if (service) {
        if (const auto saving = validValue(CommandSaveSetting))
            ui->buttonSaveSetting->setImageIndex(ServiceMode::saveButtonPicture(*saving));
    }
}

void MyForm::buttonInputService_Click()
{
    const auto request = ServiceMode::loginRequest(
        validValue(InputServiceLogin), superServicePassword.matches(ui->textBoxLogin->text()));
    if (request)
        InputServiceLogin.PutValue(*request);
    dumpHighlight.Highlight(InputServiceLogin);
}

} // namespace Project2
