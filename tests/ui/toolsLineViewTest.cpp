// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Обмен по линии» in the real window against the simulator: the faults it injects show up
// decoded as what they are; the filter, copying and saving work on what is shown.
#include "link/FrameDecoder.h"
#include "link/RtuCodec.h"
#include "model/AccessCodes.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/FrameDecoding.h"
#include "ui/tools/LineViewWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Project2;
using namespace Project2::Test;
using Outcome = LineFrame::Outcome;

class LineViewTest : public WindowWithSim
{
};

TEST_F(LineViewTest, ShowsTheSimulatorsInjectedFaultsDecoded)
{
    connectToSim();
    LineViewWindow *view = window->openLineView();
    ASSERT_NE(view, nullptr);
    // One at a time: two faults armed together may spoil the same reply.
    const auto shows = [&](const char *fault, const std::function<bool(const LineFrame &)> &is) {
        EXPECT_EQ(sim.command(fault), "ok");
        return pumpUntil(
            [&] {
                for (int row = 0; row < view->model().rowCount(); ++row)
                    if (is(view->model().frameAt(row)))
                        return true;
                return false;
            },
            std::chrono::seconds(10));
    };
    EXPECT_TRUE(
        shows("fault crc next 1", [](const LineFrame &f) { return f.outcome == Outcome::BadCrc; }));
    EXPECT_TRUE(shows("fault exception next 1 2",
                      [](const LineFrame &f) { return f.outcome == Outcome::Exception; }));
    EXPECT_TRUE(shows("fault noise next 1", [](const LineFrame &f) { return f.noise; }));
    EXPECT_TRUE(shows("fault late next 1 700",
                      [](const LineFrame &f) { return f.outcome == Outcome::NoAnswer; }));
    // The late reply itself after that: on its own before a request (late), or heard while
    // another answer was awaited (not that answer, or noise in front of it).
    std::uint64_t noAnswerAt = 0;
    for (int row = 0; row < view->model().rowCount(); ++row)
        if (view->model().frameAt(row).outcome == Outcome::NoAnswer)
            noAnswerAt = view->model().frameAt(row).sequence;
    EXPECT_TRUE(pumpUntil(
        [&] {
            for (int row = 0; row < view->model().rowCount(); ++row) {
                const LineFrame &f = view->model().frameAt(row);
                if (f.sequence > noAnswerAt &&
                    (f.outcome == Outcome::Late || f.outcome == Outcome::BadReply || f.noise))
                    return true;
            }
            return false;
        },
        std::chrono::seconds(10)));

    // The exception is named, the CRC error is said, and every row has its bytes as heard.
    bool exceptionNamed = false;
    for (int row = 0; row < view->model().rowCount(); ++row) {
        const QString decoding =
            view->model().index(row, LineViewModel::Decoding).data().toString();
        if (view->model().frameAt(row).outcome == Outcome::Exception)
            exceptionNamed = exceptionNamed || decoding.contains("недопустимый адрес данных");
        if (view->model().frameAt(row).outcome == Outcome::BadCrc) {
            EXPECT_EQ(view->model().index(row, LineViewModel::Outcome).data().toString(),
                      QStringLiteral("ошибка CRC"));
        }
    }
    EXPECT_TRUE(exceptionNamed);
    EXPECT_TRUE(view->findChild<QLabel *>("labelLineStatistics")->text().contains("ошибок CRC 1"));

    // Errors only: the view narrows, the capture does not.
    const int all = view->model().rowCount();
    view->findChild<QCheckBox *>("checkBoxLineErrorsOnly")->setChecked(true);
    ASSERT_GT(view->model().rowCount(), 0);
    EXPECT_LT(view->model().rowCount(), all);
    for (int row = 0; row < view->model().rowCount(); ++row)
        EXPECT_TRUE(view->model().frameAt(row).isFailure());
    EXPECT_GE(window->lineLog.size(), static_cast<std::size_t>(all));

    QTemporaryDir dir;
    const QString path = dir.filePath("line.txt");
    QString error;
    ASSERT_TRUE(view->saveTo(path, &error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("включён фильтр")));
    EXPECT_TRUE(text.contains(QStringLiteral("ошибка CRC")));

    // The picture for the documentation, when asked for.
    if (const QByteArray out = qgetenv("VEXO_SCREENSHOT_DIR"); !out.isEmpty()) {
        view->findChild<QCheckBox *>("checkBoxLineErrorsOnly")->setChecked(false);
        view->table()->scrollToBottom(); // at the size it opened with on this screen
        view->grab().save(QDir(QString::fromLocal8Bit(out)).filePath("lineview.png"));
    }
}

// The decoding speaks the window's language and numbers registers as the window does; the
// register filter takes those numbers; an access code is named by its meaning, never shown.
TEST(LineViewDecoding, FramesAreDecodedInTheWindowsWordsAndFilteredByRegisterNumber)
{
    const LineFrame readInput =
        FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 42));
    const LineFrame readHolding =
        FrameDecoder::decodeRequest(Rtu::buildReadRequest(1, Rtu::ReadHoldingRegisters, 12, 6));
    const std::vector<std::uint16_t> block{7,  AccessCodes::SuperService, AccessCodes::Save, 0, 0,
                                           100};
    const LineFrame holdingAnswer = FrameDecoder::decodeAnswer(
        Rtu::buildReadReply(1, Rtu::ReadHoldingRegisters, block), readHolding);
    const LineFrame login =
        FrameDecoder::decodeRequest(Rtu::buildWriteSingleRequest(1, 13, AccessCodes::Service));
    const LineFrame exception = FrameDecoder::decodeAnswer(
        Rtu::buildExceptionReply(100, Rtu::ReadInputRegisters, 2), readInput);

    struct Case
    {
        const char *name;
        const LineFrame &frame;
        QString decoding;
        bool in30001to30010, in40014, in40001to40013;
    };
    const Case cases[] = {
        {"read input", readInput,
         QStringLiteral("04 чтение Input, аппарат 100, регистры 30001…30042"), true, false, false},
        {"read holding", readHolding,
         QStringLiteral("03 чтение Holding, аппарат 1, регистры 40013…40018"), false, true, true},
        {"holding answer", holdingAnswer,
         QStringLiteral("ответ: аппарат 1, функция 03, 6 рег.: 7 (вход: суперсервисный) "
                        "(команда: сохранить) (команда: нет) (команда: нет) 100"),
         false, true, true},
        {"login write", login,
         QStringLiteral("06 запись регистра, аппарат 1, регистр 40014 = (вход: сервисный)"), false,
         true, false},
        {"exception", exception,
         QStringLiteral("исключение: аппарат 100, функция 04, 02 недопустимый адрес данных"), false,
         false, false},
    };
    const auto range = [](int first, int last) {
        LineViewFilter f;
        f.firstRegister = first;
        f.lastRegister = last;
        return f;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FrameDecoding::text(c.frame).startsWith(c.decoding))
            << FrameDecoding::text(c.frame).toStdString();
        EXPECT_EQ(range(30001, 30010).passes(c.frame), c.in30001to30010);
        EXPECT_EQ(range(40014, 40014).passes(c.frame), c.in40014);
        EXPECT_EQ(range(40001, 40013).passes(c.frame), c.in40001to40013);
        for (const std::uint16_t code :
             {AccessCodes::Service, AccessCodes::SuperService, AccessCodes::Save})
            EXPECT_FALSE(FrameDecoding::text(c.frame).contains(QString::number(code)));
    }
    // A saved or copied line: the same words, the code's bytes and the CRC left out.
    const QString saved = LineViewModel::rowText(login);
    EXPECT_TRUE(saved.contains(QStringLiteral("01 06 00 0D xx xx xx xx"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("(вход: сервисный)")));
}

// The view opens within the screen and keeps its width as rows come and its statistics grow;
// the statistics wrap instead of being cut.
TEST_F(LineViewTest, TheViewFitsTheScreenAndDoesNotWidenAsRowsArrive)
{
    connectToSim();
    LineViewWindow *view = window->openLineView();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(view->width(), screen.width());
    const int opened = view->width();
    const auto requests = window->lineLog.statistics().requests;
    ASSERT_TRUE(pumpUntil([&] {
        return view->model().rowCount() > 20 &&
               window->lineLog.statistics().requests > requests + 10;
    }));
    EXPECT_EQ(view->width(), opened);
    EXPECT_LE(view->minimumSizeHint().width(), screen.width());
    const auto *statistics = view->findChild<QLabel *>("labelLineStatistics");
    EXPECT_TRUE(statistics->wordWrap());
    EXPECT_EQ(statistics->toolTip(), statistics->text());
}

// A session in which nobody opens the line view keeps no frames, only the counts; from the first
// opening on the frames are kept, closed or open, and the view says where its rows begin.
TEST_F(LineViewTest, FramesAreKeptFromTheViewsFirstOpeningOn)
{
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return window->lineLog.statistics().requests >= 6; }));
    EXPECT_EQ(window->lineLog.size(), 0u);
    EXPECT_FALSE(window->lineLog.keepsFrames());

    LineViewWindow *view = window->openLineView();
    ASSERT_TRUE(pumpUntil([&] { return view->model().rowCount() > 0; }));
    const QString statistics = view->findChild<QLabel *>("labelLineStatistics")->text();
    EXPECT_TRUE(statistics.startsWith("Кадры — с ")) << statistics.toStdString();
    EXPECT_TRUE(statistics.contains("когда окно открыто впервые. С подключения: запросов"))
        << statistics.toStdString();
    std::size_t requestRows = 0;
    for (int row = 0; row < view->model().rowCount(); ++row)
        requestRows += view->model().frameAt(row).outcome == Outcome::Request;
    EXPECT_GT(window->lineLog.statistics().requests, requestRows) << "the counts go back further";

    view->close();
    const auto kept = window->lineLog.lastSequence();
    EXPECT_TRUE(pumpUntil([&] { return window->lineLog.lastSequence() > kept + 4; }));
}

TEST_F(LineViewTest, PauseFreezesTheViewWhileCaptureGoesOn)
{
    connectToSim();
    LineViewWindow *view = window->openLineView();
    ASSERT_TRUE(pumpUntil([&] { return view->model().rowCount() > 4; }));
    view->findChild<QWidget *>("buttonLinePause")->setProperty("checked", true);
    view->refresh();
    const int frozen = view->model().rowCount();
    const auto captured = window->lineLog.lastSequence();
    ASSERT_TRUE(pumpUntil([&] { return window->lineLog.lastSequence() > captured + 4; }));
    EXPECT_EQ(view->model().rowCount(), frozen);
    view->findChild<QWidget *>("buttonLinePause")->setProperty("checked", false);
    EXPECT_TRUE(pumpUntil([&] { return view->model().rowCount() > frozen; }));
}
