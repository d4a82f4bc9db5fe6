// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Графики всех аппаратов» from the overview of a simulated plant: every ballast the overview
// reads is recorded and drawn on one chart, and one that falls silent is named as such while its
// line breaks off and the others go on.
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/trends/BallastsPlot.h"
#include "ui/trends/BallastsTrendsWindow.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

using namespace Project2;
using namespace Project2::Test;

namespace {

class BallastsTrendsTest : public WindowWithSim
{
protected:
    BallastsTrendsTest()
        : WindowWithSim({"--plant", "--address", "1-11,100"})
    {}

    static int pointsOf(const QCPGraph *graph, bool wantGap)
    {
        int n = 0;
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
            n += std::isnan(it->value) == wantGap ? 1 : 0;
        return n;
    }
};

TEST_F(BallastsTrendsTest, EveryBallastOnOneChartAndTheSilentOneNamed)
{
    connectToSim();
    OverviewWindow *overview = window->openOverview();
    ASSERT_NE(overview, nullptr);
    Trends::BallastsTrendsWindow *trends = overview->openTrends();
    ASSERT_NE(trends, nullptr);
    ASSERT_TRUE(trends->showSeries(Record::S::LampCurrent_mA));
    EXPECT_FALSE(trends->showSeries(Record::S::DischargeFrequency_kHz))
        << "not read in turn, so not offered";
    Trends::BallastsPlot *plot = trends->plot();
    const auto everyLineDrawn = [&] {
        trends->refresh();
        if (plot->graphCount() != 12)
            return false;
        for (int g = 0; g < plot->graphCount(); ++g)
            if (pointsOf(plot->graph(g), false) < 2)
                return false;
        return true;
    };
    ASSERT_TRUE(pumpUntil(everyLineDrawn, std::chrono::seconds(60)));
    EXPECT_TRUE(plot->silent().empty());
    // Each line is its own ballast's: the mains voltages set apart by address.
    const std::vector<int> addresses{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100};
    for (const int a : addresses)
        ASSERT_EQ(
            sim.command("@" + std::to_string(a) + " set 30001 " + std::to_string(200 + a % 50)),
            "ok");
    ASSERT_TRUE(trends->showSeries(Record::S::ACVoltage_V));
    EXPECT_TRUE(pumpUntil(
        [&] {
            trends->refresh();
            for (const int a : addresses)
                if ((plot->graphOf(a)->data()->constEnd() - 1)->value != 200 + a % 50)
                    return false;
            return true;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(trends->showSeries(Record::S::LampCurrent_mA));

    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    ASSERT_TRUE(pumpUntil(
        [&] {
            trends->refresh();
            return plot->silent() == std::vector<int>{7};
        },
        std::chrono::seconds(20)));
    EXPECT_GE(pointsOf(plot->graphOf(7), true), 1) << "its line breaks off";
    EXPECT_THAT(plot->graphOf(7)->name().toStdString(), testing::HasSubstr("нет ответа"));
    EXPECT_EQ(plot->graphOf(8)->name(), QStringLiteral("№ 8"));
    // A name given in the overview is the legend's at once.
    const OverviewModel &model = overview->model();
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toInt() == 8)
            const_cast<OverviewModel &>(model).setData(model.index(r, OverviewModel::Name),
                                                       QStringLiteral("Реактор 1, лампа 8"),
                                                       Qt::EditRole);
    EXPECT_EQ(plot->graphOf(8)->name(), QStringLiteral("№ 8 «Реактор 1, лампа 8»"));
    const int eightBefore = pointsOf(plot->graphOf(8), false);
    EXPECT_TRUE(pumpUntil([&] {
        trends->refresh();
        return pointsOf(plot->graphOf(8), false) > eightBefore + 1;
    })) << "the others go on";
    EXPECT_THAT(
        trends->findChild<QLabel *>(QStringLiteral("ballastsTrendsStatus"))->text().toStdString(),
        testing::HasSubstr("без ответа: № 7"));

    if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        // The picture shows lamps burning, the silent one's line broken off among them.
        sim.command("@7 silent off");
        pumpUntil(
            [&] {
                trends->refresh();
                return (plot->graphOf(7)->data()->constEnd() - 1)->value > 0.1;
            },
            std::chrono::seconds(90));
        pumpUntil([] { return false; }, std::chrono::seconds(4));
        sim.command("@7 silent on");
        pumpUntil([] { return false; }, std::chrono::seconds(6));
        trends->resize(1100, 560);
        trends->refresh();
        trends->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/overview-trends.png"));
    }
}

} // namespace
