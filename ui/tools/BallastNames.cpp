// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/BallastNames.h"

#include "model/LineCodes.h"

#include <QCoreApplication>
#include <QSettings>

namespace Project2 {

namespace {

// Keeps ballast names in QSettings, with a group for each line and a key for each address.
// Reading, writing and listing share lineGroup(), so they agree on the path. Names pass through
// cleaned() on the way in and again on the way out, so stored text edited elsewhere is normalized
// too.
QString lineGroup(const std::string &line)
{
    return BallastNames::lineKey(QStringLiteral("ballastNames/"), line);
}

} // namespace

QString BallastNames::lineKey(const QString &prefix, const std::string &line)
{
    // QSettings treats '/' as a group separator; /dev/ttyUSB0 becomes |dev|ttyUSB0, and address 5
    // is stored under ballastNames/|dev|ttyUSB0/5.
    return prefix + QString::fromStdString(line).replace(QLatin1Char('/'), QLatin1Char('|'));
}

BallastNames::BallastNames(std::string line)
    : mLine(std::move(line))
{}

QString BallastNames::key(int address) const
{
    return lineGroup(mLine) + QLatin1Char('/') + QString::number(address);
}

QString BallastNames::name(int address) const
{
    return cleaned(QSettings().value(key(address)).toString());
}

void BallastNames::setName(int address, const QString &name)
{
    const QString clean = cleaned(name);
    QSettings settings;
    // A name that is blank after cleaning deletes the entry.
    if (clean.isEmpty())
        settings.remove(key(address));
    else
        settings.setValue(key(address), clean);
}

std::map<int, QString> BallastNames::all() const
{
    std::map<int, QString> out;
    QSettings settings;
    settings.beginGroup(lineGroup(mLine));
    for (const QString &k : settings.childKeys()) {
        bool ok = false;
        const int address = k.toInt(&ok);
        const QString n = cleaned(settings.value(k).toString());
        // Keys that are not numbers or lie outside the slave address range are skipped.
        if (ok && address >= MinSlaveAddress && address <= MaxSlaveAddress && !n.isEmpty())
            out[address] = n;
    }
    return out;
}

QString BallastNames::label(int address) const
{
    return label(address, name(address));
}

QString BallastNames::label(int address, const QString &name)
{
    // The name is filled in last, so a "%1" inside it stays literal.
    return name.isEmpty()
               ? QString::number(address)
               : QCoreApplication::translate("BallastNames", "%1 «%2»").arg(address).arg(name);
}

QString BallastNames::cleaned(const QString &name)
{
    QString out;
    // Line breaks and tabs become spaces, which simplified() then merges: "Lamp\n\tA" gives "Lamp
    // A".
    for (const QChar ch : name)
        out += ch.isPrint() ? ch : QLatin1Char(' ');
    return out.simplified().left(MaxLength);
}

} // namespace Project2
