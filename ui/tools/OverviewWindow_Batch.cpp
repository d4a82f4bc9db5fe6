// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The overview's right-click menu and the batches it starts on the selected ballasts.
#include "model/RegisterMap.h"
#include "session/BatchBackup.h"
#include "session/BatchCompare.h"
#include "session/BatchLampReset.h"
#include "session/BatchRestore.h"
#include "session/DeviceSession.h"
#include "ui/LastFolder.h"
#include "ui/PlainMessageBox.h"
#include "ui/ServiceMode.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/BatchWindow.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/tools/SettingsFileDialogs.h"

#include <QFileDialog>
#include <QMenu>
#include <QTableView>

namespace Project2 {

namespace {

// Keeps the caller's order, so 3, 7 and 12 become "3, 7, 12". The restore and lamp-reset questions
// use it to spell out which ballasts are meant.
QString addressList(const std::vector<int> &addresses)
{
    QStringList list;
    for (const int a : addresses)
        list << QString::number(a);
    return list.join(QStringLiteral(", "));
}

// The file is checked against the type of the first ballast; a ballast of another type is told
// apart in its row and left alone.
std::optional<Backup::SettingsFile> openForBatch(QWidget *parent, const OverviewModel &model,
                                                 const std::vector<int> &addresses)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("Project2::OverviewWindow", "Файл настроек"),
        LastFolder::pathFor(),
        QCoreApplication::translate("Project2::OverviewWindow",
                                    "Настройки аппарата (*.vexo.json);;Все файлы (*)"));
    // Cancelling the dialog leaves the remembered folder as it was, since the path is stored only
    // after this check.
    if (path.isEmpty())
        return std::nullopt;
    LastFolder::remember(path);
    // The list must not be empty here. The menu path ensures that, because showContextMenu stops
    // on an empty selection. The model may have no ballast at this address, hence the null check
    // before the snapshot is read.
    const PolledBallast *first = model.ballastAt(addresses.front());
    const QString type = first ? QString::fromStdString(first->snapshot.deviceName) : QString();
    return SettingsFileDialogs::OpenForDevice(parent, path, type,
                                              SettingsFileDialogs::AskWithMessageBox(parent));
}

} // namespace

// The level the form's ballast reports: the engineer entered it there (the super-service one
// with the password), and the batch asks each ballast for no more than that.
ServiceLevel OverviewWindow::formLevel() const
{
    std::uint16_t login = 0;
    // A failed read is passed on as nullopt, so the zero that login starts with is not taken for a
    // level the ballast reported.
    return ServiceMode::levelFromLogin(
        InputServiceLogin.GetValue(login) ? std::optional<std::uint16_t>(login) : std::nullopt);
}

void OverviewWindow::showContextMenu(const QPoint &position)
{
    const std::vector<int> addresses = selectedAddresses();
    if (addresses.empty())
        return;
    QMenu *menu = contextMenu(addresses);
    // The menu is a child of the overview, so without this attribute each right click would leave
    // one more menu alive until the window goes. popup returns at once, so the menu has to outlive
    // this function.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position is mapped from the viewport, not from the table, whose origin differs by the
    // size of the headers.
    menu->popup(mTable->viewport()->mapToGlobal(position));
}

// Builds the menu without showing it; the caller shows it and arranges its deletion. Each action
// holds its own copy of the address list, so a selection that changes while the menu is open does
// not change what the action works on.
QMenu *OverviewWindow::contextMenu(const std::vector<int> &addresses)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("overviewMenu"));
    const bool one = addresses.size() == 1;
    QAction *open = menu->addAction(tr("Открыть в форме"), this,
                                    [this, addresses] { emit openBallast(addresses.front()); });
    // Opening and naming use only the first address, so both are offered for exactly one ballast.
    open->setEnabled(one);
    QAction *name = menu->addAction(tr("Дать название…"), this,
                                    [this, addresses] { editName(addresses.front()); });
    name->setEnabled(one);
    menu->addSeparator();
    // One selected ballast is named by its address and several are counted: address 7 alone gives
    // "аппарат 7", while 3, 7 and 9 give "аппараты: 3".
    const QString count =
        one ? tr("аппарат %1").arg(addresses.front()) : tr("аппараты: %1").arg(addresses.size());
    menu->addAction(tr("Сохранить настройки в папку (%1)…").arg(count), this,
                    [this, addresses] { askBackUp(addresses); });
    menu->addAction(tr("Сравнить с файлом настроек (%1)…").arg(count), this,
                    [this, addresses] { askCompare(addresses); });
    // The level is read once, so the captions and the enabled states of both guarded actions
    // agree. It can change while the menu or a dialog is open, which is why restore and
    // resetLampTime check it again.
    const ServiceLevel level = formLevel();
    QAction *restore =
        menu->addAction(levelAllows(level, ServiceLevel::Service)
                            ? tr("Записать файл настроек (%1)…").arg(count)
                            : tr("Записать файл настроек (нужен сервисный режим в форме)"),
                        this, [this, addresses] { askRestore(addresses); });
    restore->setEnabled(levelAllows(level, ServiceLevel::Service));
    QAction *reset =
        menu->addAction(levelAllows(level, ServiceLevel::SuperService)
                            ? tr("Сбросить ресурс ламп (%1)…").arg(count)
                            : tr("Сбросить ресурс ламп (нужен суперсервисный режим в форме)"),
                        this, [this, addresses] { askLampReset(addresses); });
    reset->setEnabled(levelAllows(level, ServiceLevel::SuperService));
    return menu;
}

void OverviewWindow::editName(int address)
{
    // The search runs over the filter's rows because the table is edited through the filter's
    // indexes, and a row number there need not match the one in mModel. If the filter hides the
    // address, no row matches and no editor opens.
    for (int r = 0; r < mFilter->rowCount(); ++r) {
        const QModelIndex index = mFilter->index(r, OverviewModel::Name);
        if (mFilter->index(r, OverviewModel::Address).data().toInt() == address) {
            mTable->setCurrentIndex(index);
            mTable->edit(index);
            return;
        }
    }
}

void OverviewWindow::askBackUp(const std::vector<int> &addresses)
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Папка для файлов настроек"),
                                                             LastFolder::pathFor());
    if (folder.isEmpty())
        return;
    // The slash makes the chosen folder itself the directory part of the path: "/a/b/" lies in
    // "/a/b", whereas "/a/b" would lie in "/a". openForBatch passes a file path to the same call.
    LastFolder::remember(folder + QStringLiteral("/"));
    backUp(addresses, folder);
}

void OverviewWindow::askCompare(const std::vector<int> &addresses)
{
    // An empty result covers both a cancelled dialog and a file that was not accepted; in either
    // case no batch starts.
    if (const auto file = openForBatch(this, *mModel, addresses))
        compareWith(addresses, *file);
}

void OverviewWindow::askRestore(const std::vector<int> &addresses)
{
    // The file is chosen and checked before the question is asked, so the engineer confirms only a
    // write that has a file ready.
    const auto file = openForBatch(this, *mModel, addresses);
    if (!file)
        return;
    const QString text =
        tr("Настройки из файла будут записаны в аппараты %1 и сохранены в них. Настройки связи "
           "(адрес, скорость, четность, стоп-биты) останутся прежними.\n\nЗаписать?")
            .arg(addressList(addresses));
    // No is the default button, so pressing Enter by reflex writes nothing.
    if (PlainMessageBox::ask(this, QMessageBox::Question, tr("Записать файл настроек"), text,
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes)
        restore(addresses, *file);
}

QString OverviewWindow::lampResetQuestion(const std::vector<int> &addresses) const
{
    QStringList lines;
    for (const int a : addresses) {
        // A ballast the model does not hold still gets its line in the question, marked as not
        // read, so the list covers every address to be reset.
        const PolledBallast *b = mModel->ballastAt(a);
        const auto hours = b ? b->snapshot.value(LampResource_Hours) : std::nullopt;
        const auto minutes = b ? b->snapshot.value(LampResource_Minutes) : std::nullopt;
        // Both registers must have been read. The test is for presence, not value, so 0 hours and
        // 5 minutes is shown as "0 ч 5 мин", while hours without minutes count as not read.
        lines << (hours && minutes ? tr("%1: %2 ч %3 мин").arg(labelOf(a)).arg(*hours).arg(*minutes)
                                   : tr("%1: наработка не прочитана").arg(labelOf(a)));
    }
    // Both placeholders are filled in one call, so the ballast names already inside the joined
    // lines are not searched again for placeholders.
    return tr("Наработка ламп будет обнулена, вернуть ее будет нельзя:\n%1\n\nСбросить ресурс "
              "ламп аппаратов %2?")
        .arg(lines.join(QLatin1Char('\n')), addressList(addresses));
}

void OverviewWindow::askLampReset(const std::vector<int> &addresses)
{
    if (PlainMessageBox::ask(this, QMessageBox::Question, tr("Сбросить ресурс ламп"),
                             lampResetQuestion(addresses), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes)
        resetLampTime(addresses);
}

BatchWindow *OverviewWindow::backUp(const std::vector<int> &addresses, const QString &folder)
{
    BackupTarget target{
        folder.toStdString(), Endpoint(mSession.endpoint()), "vexo-control", {}, {}};
    // Copies every name stored for this line, not only those of the selected ballasts, keyed by
    // address. This has to come before the target is moved into the action below.
    for (const auto &[address, name] : BallastNames(mPort).all())
        target.names[address] = name.toStdString();
    return startBatch(BatchResultText::Kind::Backup, addresses,
                      BackupAction(mSession.VexoModbus, std::move(target)));
}

BatchWindow *OverviewWindow::compareWith(const std::vector<int> &addresses,
                                         const Backup::SettingsFile &file)
{
    return startBatch(BatchResultText::Kind::Compare, addresses,
                      CompareAction(mSession.VexoModbus, file));
}

BatchWindow *OverviewWindow::restore(const std::vector<int> &addresses,
                                     const Backup::SettingsFile &file)
{
    // Returns null when the level is too low, so callers must check the pointer. The test sits
    // here as well as in the menu because this method is public and can be called without it.
    if (!levelAllows(formLevel(), ServiceLevel::Service))
        return nullptr;
    return startBatch(BatchResultText::Kind::Restore, addresses,
                      RestoreAction(mSession.VexoModbus, {file, true}));
}

BatchWindow *OverviewWindow::resetLampTime(const std::vector<int> &addresses)
{
    // Stricter than restore: the service level is not enough for a reset, and null is returned
    // without a window being created.
    if (!levelAllows(formLevel(), ServiceLevel::SuperService))
        return nullptr;
    return startBatch(BatchResultText::Kind::LampReset, addresses,
                      LampResetAction(mSession.VexoModbus));
}

// All four batches end here and differ only in the kind and the action they pass. The action is
// moved into the window, and row labels come from labelOf, so they match the names used in the
// overview.
BatchWindow *OverviewWindow::startBatch(BatchResultText::Kind kind,
                                        const std::vector<int> &addresses, BatchJob::Action action)
{
    auto *window = new BatchWindow(
        kind, addresses, std::move(action), [this](int a) { return labelOf(a); }, this);
    window->show();
    window->start();
    return window;
}

} // namespace Project2
