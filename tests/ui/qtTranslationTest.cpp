// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts in the window speak Russian once the program has loaded Qt's translation: the
// context menus of the number boxes and of the password box, and the standard buttons.
#include "ui/Language.h"
#include "ui/MyForm.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace Project2::Test {
namespace {

QStringList textsOf(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        if (!action->isSeparator())
            texts << action->text().section('\t', 0, 0);
    return texts;
}

// The menu that a right click opens on `widget`, read while it is up and then closed.
QStringList contextMenuOf(QWidget *widget)
{
    // Some widgets run their menu's own loop, others only pop it up: look from a timer either way.
    QStringList texts;
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = textsOf(*menu);
            menu->close();
            seen = true;
        }
    });
    look.start(5);
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000)) << "no context menu";
    return texts;
}

TEST(QtTranslation, ContextMenusAndStandardButtonsSpeakRussian)
{
    MyForm form;
    form.show();
    auto *spinBox = form.findChild<QAbstractSpinBox *>("numericUpDownMbAdr");
    auto *password = form.findChild<QLineEdit *>("textBoxLogin");
    ASSERT_NE(spinBox, nullptr);
    ASSERT_NE(password, nullptr);

    ASSERT_TRUE(useLanguage(Language::Russian));

    const QStringList spinMenu = contextMenuOf(spinBox);
    EXPECT_TRUE(spinMenu.contains("В&ставить")) << spinMenu.join('|').toStdString();
    EXPECT_TRUE(spinMenu.contains("Шаг вв&ерх")) << spinMenu.join('|').toStdString();
    const QStringList passwordMenu = contextMenuOf(password);
    EXPECT_TRUE(passwordMenu.contains("В&ставить")) << passwordMenu.join('|').toStdString();
    EXPECT_TRUE(passwordMenu.contains("Выделить всё")) << passwordMenu.join('|').toStdString();
    for (const QStringList *menu : {&spinMenu, &passwordMenu})
        for (const QString &text : *menu)
            EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]{3}"))) << text.toStdString();

    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                   QDialogButtonBox::Close);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Отмена");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), "Закрыть");
}

} // namespace
} // namespace Project2::Test
