// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <map>
#include <string>

namespace Project2 {

// The names an engineer gives the ballasts of a plant ("Реактор 2, лампа 7"), remembered per line
// (the port's path or the gateway's address) and slave address in the user's settings, so a
// ballast is called the same in the overview, the form and whatever else shows it. A name is one
// line of plain text; what is given is trimmed, control characters dropped and cut at MaxLength.
class BallastNames
{
public:
    static constexpr int MaxLength = 60;

    explicit BallastNames(std::string line);

    QString name(int address) const;                // empty when none was given
    void setName(int address, const QString &name); // an empty name forgets it
    std::map<int, QString> all() const;

    // How a ballast is named where there is room for one short text: "7 «Реактор 2, лампа 7»",
    // or the address alone.
    QString label(int address) const;
    static QString label(int address, const QString &name);

    static QString cleaned(const QString &name);

    // A line's key under `prefix` in the user's settings: a port's slashes would make groups.
    static QString lineKey(const QString &prefix, const std::string &line);

private:
    QString key(int address) const;

    std::string mLine;
};

} // namespace Project2
