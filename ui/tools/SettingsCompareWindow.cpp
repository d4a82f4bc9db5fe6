// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/SettingsCompareWindow.h"

#include "backup/DeviceSettings.h"
#include "backup/LineAddressCheck.h"
#include "backup/RestorePlan.h"
#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "ui/BusyCursor.h"
#include "ui/tools/SettingCaptions.h"
#include "ui/tools/SettingsCompareModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Project2 {

namespace {

// As often as the form refreshes itself.
constexpr int RefreshMs = 500;

QString name(const Backup::StoredSetting &setting)
{
    return SettingCaptions::group(setting) + QStringLiteral(" / ") +
           SettingCaptions::caption(setting);
}

QString shown(const Backup::StoredSetting &setting, std::uint16_t raw)
{
    return SettingCaptions::value(setting, raw, QLocale());
}

// The settings as the holding block image holds them; empty while the link is not good.
Backup::DeviceValues valuesFromImage(const VexoModbusClass &link)
{
    Backup::DeviceValues values(Backup::Settings().size());
    if (!link.Connected() || !link.bConnectStatus)
        return values;
    const auto image = link.WorkHoldingInputRegister();
    for (const Backup::StoredSetting &setting : Backup::Settings()) {
        const std::size_t i = setting.registerNumber() - RegisterMap::FirstHoldingRegister;
        if (i < image.size())
            values[Backup::SettingIndex(setting)] = image[i];
    }
    return values;
}

} // namespace

SettingsCompareWindow::SettingsCompareWindow(VexoModbusClass &link, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mLink(link)
    , mModel(new SettingsCompareModel(this))
    , mHeader(new QLabel(this))
    , mTable(new QTableView(this))
    , mSummary(new QLabel(this))
    , mLineSettingsBox(new QCheckBox(
          tr("Записать и настройки Modbus (адрес, скорость, четность, стоповые биты)"), this))
    , mRestoreButton(new QPushButton(tr("Записать в аппарат"), this))
    , mSaveButton(new QPushButton(tr("Сохранить настройки в аппарате"), this))
    , mReportBox(new QPlainTextEdit(this))
    , mTimer(new QTimer(this))
{
    setWindowTitle(tr("Сравнение с файлом настроек"));
    // The header quotes the file: its names are shown as written, never as markup.
    mHeader->setTextFormat(Qt::PlainText);
    buildLayout();
    connect(mRestoreButton, &QPushButton::clicked, this, &SettingsCompareWindow::restoreToDevice);
    connect(mSaveButton, &QPushButton::clicked, this, [this] {
        mSaveButton->hide();
        emit saveRequested(mLineSettingsWritten);
    });
    connect(mTimer, &QTimer::timeout, this, &SettingsCompareWindow::refreshFromLink);
    mTimer->start(RefreshMs);
}

SettingsCompareWindow::~SettingsCompareWindow() = default;

void SettingsCompareWindow::buildLayout()
{
    mTable->setModel(mModel);
    mTable->verticalHeader()->hide();
    mTable->setSelectionMode(QAbstractItemView::NoSelection);
    mTable->setFocusPolicy(Qt::NoFocus);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Captions as wide as they are, the two values share the rest, the mark stays narrow.
    QHeaderView *header = mTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SettingsCompareModel::DeviceColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SettingsCompareModel::FileColumn, QHeaderView::Stretch);
    mTable->verticalHeader()->setDefaultSectionSize(mTable->fontMetrics().height() + 6);
    mReportBox->setReadOnly(true);
    mReportBox->setMaximumBlockCount(500);
    mReportBox->setPlaceholderText(tr("Здесь будет отчет о записи в аппарат"));
    mSaveButton->hide();
    mLineSettingsBox->setObjectName(QStringLiteral("checkBoxRestoreLineSettings"));
    mLineSettingsBox->setToolTip(tr(
        "Адрес, скорость, четность и стоповые биты из файла. Без отметки аппарат сохраняет свои: "
        "один файл часто служит всем аппаратам линии, а два аппарата на одном адресе "
        "недоступны оба. С отметкой адрес из файла сначала проверяется: на нем никто не "
        "должен отвечать."));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mSummary, 1);
    buttons->addWidget(mLineSettingsBox);
    buttons->addWidget(mSaveButton);
    buttons->addWidget(mRestoreButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addWidget(mTable, 3);
    layout->addLayout(buttons);
    layout->addWidget(mReportBox, 1);
    resize(1060, 690);
}

void SettingsCompareWindow::setFile(const Backup::SettingsFile &file, const QString &path)
{
    mModel->setFile(file);
    mHeader->setText(tr("Файл: %1 — аппарат «%2», ПО «%3», прочитан %4")
                         .arg(QFileInfo(path).fileName(), QString::fromStdString(file.deviceType),
                              QString::fromStdString(file.firmware),
                              QString::fromStdString(file.readAt)));
    refreshFromLink();
}

void SettingsCompareWindow::refreshFromLink()
{
    mModel->setDevice(valuesFromImage(mLink));
    showSummary();
}

void SettingsCompareWindow::showSummary()
{
    const bool linkGood = mLink.Connected() && mLink.bConnectStatus;
    const int differing = mModel->differences();
    if (!linkGood)
        mSummary->setText(tr("Нет связи с аппаратом"));
    else if (differing == 0)
        mSummary->setText(tr("Все настройки совпадают с файлом"));
    else
        mSummary->setText(tr("Отличаются: %1 из %2").arg(differing).arg(mModel->rowCount()));
    mRestoreButton->setEnabled(linkGood && differing > 0);
}

void SettingsCompareWindow::report(const QString &line)
{
    mReportBox->appendPlainText(line);
}

bool SettingsCompareWindow::newAddressFree(const Backup::RestorePlan &plan)
{
    const auto address = plan.newAddress();
    if (!address || *address == mLink.UnitIdentifier)
        return true;
    const Backup::AddressCheck check = Backup::CheckAddressFree(mLink, *address);
    switch (check.verdict) {
    case Backup::AddressCheck::Verdict::Free:
        report(tr("Адрес %1 свободен на линии.").arg(*address));
        return true;
    case Backup::AddressCheck::Verdict::Taken:
        report(tr("Адрес %1 из файла занят: на нем отвечает другое устройство. Ничего не "
                  "записано.")
                   .arg(*address));
        return false;
    case Backup::AddressCheck::Verdict::Unknown:
        break;
    }
    report(tr("Не удалось проверить, свободен ли адрес %1: нет связи с линией. Ничего не "
              "записано.")
               .arg(*address));
    return false;
}

void SettingsCompareWindow::restoreToDevice()
{
    using Outcome = Backup::WriteResult::Outcome;
    const BusyCursor busy;
    mReportBox->clear();
    mSaveButton->hide();
    mReport = {};

    std::uint16_t login = 0;
    const Backup::Level level = serviceLevelFromLogin(
        InputServiceLogin.GetValue(login) ? std::optional<std::uint16_t>(login) : std::nullopt);
    // The plan is made from values read now, not from the last pass.
    Backup::DeviceValues values;
    if (!Backup::ReadDeviceValues(mLink, values).done()) {
        report(tr("Настройки аппарата не прочитаны: аппарат не ответил. Ничего не записано."));
        return;
    }
    const Backup::SettingsFile &file = mModel->file();
    const Backup::RestorePlan plan =
        Backup::PlanRestore(file, values, level,
                            mLineSettingsBox->isChecked() ? Backup::LineSettingsPolicy::Restore
                                                          : Backup::LineSettingsPolicy::Keep);
    if (plan.refused()) {
        for (const auto &bad : plan.outOfRange)
            report(tr("%1: значение %2 в файле вне допустимого диапазона (%3)")
                       .arg(name(*bad.setting))
                       .arg(bad.value)
                       .arg(QString::fromStdString(Backup::RangeText(*bad.setting))));
        report(tr("Файл отклонен, ничего не записано."));
        return;
    }
    if (!newAddressFree(plan))
        return;

    mReport = Backup::RunRestore(mLink, plan);
    mLineSettingsWritten = false;
    for (const Backup::WriteResult &w : mReport.writes) {
        const QString setting = name(*w.setting);
        switch (w.outcome) {
        case Outcome::Took:
            report(tr("%1: записано %2").arg(setting, shown(*w.setting, w.value)));
            mLineSettingsWritten = mLineSettingsWritten || Backup::IsLineSetting(*w.setting);
            break;
        case Outcome::Changed:
            report(tr("%1: записано %2, аппарат хранит %3")
                       .arg(setting, shown(*w.setting, w.value), shown(*w.setting, *w.readBack)));
            mLineSettingsWritten = mLineSettingsWritten || Backup::IsLineSetting(*w.setting);
            break;
        case Outcome::Refused:
            report(tr("%1: аппарат отказал (код %2)").arg(setting).arg(w.exceptionCode));
            break;
        case Outcome::NotWritten:
            report(tr("%1: не записано, аппарат не ответил").arg(setting));
            break;
        case Outcome::Unconfirmed:
            report(tr("%1: записано, но не прочитано обратно: аппарат не ответил").arg(setting));
            break;
        case Outcome::NotAttempted:
            report(tr("%1: не записано").arg(setting));
            break;
        }
    }
    for (const auto &s : plan.skipped)
        report(tr("%1: пропущено, изменяется только в %2")
                   .arg(name(*s.setting), SettingCaptions::levelName(s.required)));
    for (const auto &k : plan.keptLine)
        report(tr("%1: оставлено как в аппарате (%2), в файле %3")
                   .arg(name(*k.setting), k.device ? shown(*k.setting, *k.device) : QString(),
                        shown(*k.setting, k.value)));
    if (!plan.keptLine.empty())
        report(tr("Настройки Modbus аппарата оставлены как были."));
    const auto took = mReport.count(Outcome::Took) + mReport.count(Outcome::Changed);
    report(tr("Записано %1 из %2.").arg(took).arg(mReport.writes.size()));
    if (mReport.lineLost)
        report(tr("Связь с аппаратом прервалась; незаписанные настройки можно записать снова."));
    if (took > 0) {
        report(tr("Записанные настройки действуют до выключения аппарата, пока их не сохранить."));
        mSaveButton->setText(mLineSettingsWritten ? tr("Сохранить в аппарате и переподключиться")
                                                  : tr("Сохранить настройки в аппарате"));
        mSaveButton->show();
    }
}

} // namespace Project2
