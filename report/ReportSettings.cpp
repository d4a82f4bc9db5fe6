// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReportSettings.h"

#include <QSettings>

namespace Project2::Report {

namespace {

// Keeps the visit fields that repeat from report to report in QSettings. One table pairs each key
// with its VisitInfo member, and both loading and saving walk it, so the two directions cannot
// drift apart. Each call opens the same store anew.
QSettings store()
{
    return QSettings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
}

struct Field
{
    const char *key;
    std::string VisitInfo::*member;
};

constexpr Field Fields[] = {
    {"report/company", &VisitInfo::company},
    {"report/engineer", &VisitInfo::engineer},
    {"report/site", &VisitInfo::site},
    {"report/reactor", &VisitInfo::reactor},
};

// Kept out of the table because the limit is a number, while Field points only to string members.
constexpr const char *LampLifeKey = "report/lampLifeHours";

} // namespace

VisitInfo rememberedVisit()
{
    const QSettings settings = store();
    VisitInfo visit;
    for (const Field &f : Fields)
        visit.*f.member = settings.value(QLatin1String(f.key)).toString().toStdString();
    // A missing or non-numeric entry reads as 0, and a negative one such as -5 is raised to 0.
    visit.lampLifeHours = std::max(0, settings.value(QLatin1String(LampLifeKey)).toInt());
    return visit;
}

void rememberVisit(const VisitInfo &visit)
{
    QSettings settings = store();
    for (const Field &f : Fields)
        settings.setValue(QLatin1String(f.key), QString::fromStdString(visit.*f.member));
    settings.setValue(QLatin1String(LampLifeKey), visit.lampLifeHours);
}

QString rememberedLanguageCode()
{
    // The key the window's language choice is kept under.
    const QString code = store().value(QStringLiteral("window/language")).toString();
    // Any code but "en", including a missing one, gives Russian.
    return code == QLatin1String("en") ? code : QStringLiteral("ru");
}

} // namespace Project2::Report
