// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

namespace Project2 {

// What the About box says about this run, besides the program itself.
struct AboutFacts
{
    QStringList ports;  // the ports the last scan offered
    QString connection; // the open connection's port and line settings; empty while closed
    QString deviceName; // the ballast's type and firmware as read over the open connection
    QString firmware;
};

// «О программе»: the program, its build and licence, the ports and the ballast seen. Not modal:
// the window and the exchange go on while it is open.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent);
    void setFacts(const AboutFacts &facts);

    // The program's part: name, version, build, Qt, licence (rich text).
    static QString programText();
    // The run's part (rich text).
    static QString runText(const AboutFacts &facts);

private:
    QLabel *runLabel = nullptr;
};

} // namespace Project2
