// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/support/SpokenTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace Project2::Test {

// Gathers the texts a widget tree shows and fails the running test on those with Cyrillic in them.
// expectEnglish passes what textsOf collects through isRussian and reports the hits together, one
// per line. A single character from U+0400 to U+04FF is enough, so a mostly English text with one
// Russian word left in it counts too.
bool isRussian(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

QStringList textsOf(QWidget *top)
{
    QStringList texts;
    // The object name leads each entry, as in "labelSoftState: ...", so a failure tells which
    // widget to look at; empty texts add nothing.
    const auto add = [&texts](const QObject *where, const QString &text) {
        if (!text.isEmpty())
            texts << where->objectName() + QStringLiteral(": ") + text;
    };
    add(top, top->windowTitle());
    // findChildren descends through the whole tree but leaves out top itself, which is therefore
    // appended.
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets << top;
    for (QWidget *w : widgets) {
        add(w, w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, group->title());
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            add(w, line->text() + line->placeholderText());
        else if (auto *edit = qobject_cast<QTextEdit *>(w))
            add(w, edit->toPlainText() + edit->placeholderText());
        // Stands apart from the chain above because every item counts, not just the one currently
        // selected.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, combo->itemText(i));
        // Only horizontal headers are read; the texts in a view's cells are not collected.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                add(w, view->model()->headerData(column, Qt::Horizontal).toString());
    }
    for (const QAction *action : top->findChildren<QAction *>())
        if (!action->objectName().startsWith(u"actionLanguage_"))
            add(action, action->text());
    return texts;
}

void expectEnglish(QWidget *top)
{
    // The expectation is non-fatal, so the calling test goes on after a hit.
    QStringList russian;
    for (const QString &text : textsOf(top))
        if (isRussian(text))
            russian << text;
    EXPECT_TRUE(russian.isEmpty()) << russian.join(u'\n').toStdString();
}

} // namespace Project2::Test
