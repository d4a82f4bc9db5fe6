// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RegisterDump.h"

#include "model/AccessCodes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Project2;
using namespace Project2::RegisterDump;

namespace {

// Entry k holds (k + 1) * 11; the listed ones are easy to find again in the text.
template <typename Image>
Image knownImage(std::initializer_list<std::uint16_t> emptyAddresses, std::uint16_t firstAddress)
{
    // Each entry is assigned in the loop below, so the result doesn't depend on what a
    // default-built image holds.
    Image image;
    // Index k stands for register firstAddress + k, so the value can be worked out from the
    // address: 30001 is k = 0 and holds 11, 30015 is k = 14 and holds 165.
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = static_cast<std::uint16_t>((k + 1) * 11);
    // These are register addresses, not indices, and must lie inside the image because the
    // subtraction isn't checked: 30042 - 30001 gives index 41.
    for (const std::uint16_t address : emptyAddresses)
        image[address - firstAddress].reset();
    return image;
}

// One empty entry sits among filled ones (30003) and one on the list's last line (30042), so the
// dashes are checked both with and without a newline after them.
VexoModbusClass::InputImage knownInput()
{
    return knownImage<VexoModbusClass::InputImage>({30003, 30042}, 30001);
}

// The one empty entry, 40046, is the last line of the holding list, which the case for a run that
// ends the list relies on.
VexoModbusClass::HoldingImage knownHolding()
{
    return knownImage<VexoModbusClass::HoldingImage>({40046}, 40001);
}

// Both ends are included: range(30005, 30006) covers two registers. The leading true switches the
// highlight on; with false the addresses are ignored.
HighlightRange range(std::uint16_t first, std::uint16_t last)
{
    return HighlightRange{true, first, last};
}

// The selection is half open and counted in QString positions, not bytes, so the Cyrillic heading
// doesn't shift it. Equal start and end give an empty string.
QString highlightedText(const Listing &listing)
{
    return listing.text.mid(listing.selectionStart, listing.selectionEnd - listing.selectionStart);
}

// The heading makes up two lines and ends with a newline, so even a run on the first register has
// a newline just before it.
const QString Heading = QStringLiteral("Aдрес:  Данные\n--------------------------\n");

} // namespace

// Comparing against the whole text fixes the order, the four spaces after the colon and the
// registers that get no line, such as 30016 to 30019 and 30032.
TEST(RegisterDump, InputListOfAKnownImage)
{
    const QString expected = Heading + QStringLiteral(R"(30001:    11
30002:    22
30003:    ---
30004:    44
30005:    55
30006:    66
30007:    77
30008:    88
30009:    99
30010:    110
30011:    121
30012:    132
30013:    143
30014:    154
30015:    165
30020:    220
30021:    231
30022:    242
30023:    253
30024:    264
30025:    275
30026:    286
30027:    297
30031:    341
30033:    363
30034:    374
30035:    385
30036:    396
30037:    407
30038:    418
30039:    429
30040:    440
30041:    451
30042:    ---)");
    const Listing listing = inputListing(knownInput(), {});
    EXPECT_EQ(listing.text, expected);
    // The last line has no newline after it, so the lines number one more than the newlines: 35
    // newlines make 2 heading lines and 34 registers.
    EXPECT_EQ(listing.text.count(u'\n') + 1, 2 + 34);
    EXPECT_FALSE(listing.hasHighlight());
    EXPECT_EQ(listing.selectionStart, 0);
    // The header's first letter is the Latin one.
    EXPECT_EQ(listing.text.front(), QChar(u'A'));
}

// The holding list has gaps of its own: 40003 to 40013, 40018, 40019, 40026, 40041 and 40042 have
// no line, which leaves 30 registers.
TEST(RegisterDump, HoldingListOfAKnownImage)
{
    const QString expected = Heading + QStringLiteral(R"(40001:    11
40002:    22
40014:    154
40015:    165
40016:    176
40017:    187
40020:    220
40021:    231
40022:    242
40023:    253
40024:    264
40025:    275
40027:    297
40028:    308
40029:    319
40030:    330
40031:    341
40032:    352
40033:    363
40034:    374
40035:    385
40036:    396
40037:    407
40038:    418
40039:    429
40040:    440
40043:    473
40044:    484
40045:    495
40046:    ---)");
    const Listing listing = holdingListing(knownHolding(), {});
    EXPECT_EQ(listing.text, expected);
    EXPECT_EQ(listing.text.count(u'\n') + 1, 2 + 30);
}

TEST(RegisterDump, NothingReadYetShowsDashesEverywhere)
{
    const Listing listing = inputListing(VexoModbusClass::InputImage{}, {});
    // The pattern takes in the colon and the four spaces, so the dashed rule in the heading can't
    // add to the count.
    EXPECT_EQ(listing.text.count(QStringLiteral(":    ---")), 34);
}

// A highlighted line has one space after the colon, the others have four. Each case therefore
// checks both the selected text and which lines lost their indent.
TEST(RegisterDump, HighlightedRuns)
{
    struct Case
    {
        const char *what;
        // Picks the list: true reads the range against the input registers, false against the
        // holding registers.
        bool input;
        HighlightRange range;
        QString run; // the selected text
    };
    const Case cases[] = {
        {"voltage box", true, range(30001, 30001), QStringLiteral("30001: 11\n")},
        {"state picture left: both flag words", true, range(30005, 30006),
         QStringLiteral("30005: 55\n30006: 66\n")},
        {"device defaults button as one block", false, range(40020, 40023),
         QStringLiteral("40020: 220\n40021: 231\n40022: 242\n40023: 253\n")},
        // Registers without a line inside the range leave no gap in the run.
        {"range over left-out registers", true, range(30014, 30020),
         QStringLiteral("30014: 154\n30015: 165\n30020: 220\n")},
        {"run that ends the list", false, range(40045, 40046),
         QStringLiteral("40045: 495\n40046: ---")},
        {"empty entry highlighted", true, range(30003, 30003), QStringLiteral("30003: ---\n")},
    };
    for (const Case &c : cases) {
        const Listing listing =
            c.input ? inputListing(knownInput(), c.range) : holdingListing(knownHolding(), c.range);
        EXPECT_TRUE(listing.hasHighlight()) << c.what;
        EXPECT_EQ(highlightedText(listing), c.run) << c.what;
        // The run starts a line, and its lines are the only ones without the indent.
        EXPECT_EQ(listing.text.at(listing.selectionStart - 1), QChar(u'\n')) << c.what;
        // One space and then a non-space matches "30001: 11" but not "30002:    22", and the
        // heading fails for want of leading digits. The lines are searched in the whole text, so
        // an unindented line outside the selection would show up here.
        const auto unindented = [](const QString &text) {
            QStringList lines;
            for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
                if (QRegularExpression(QStringLiteral("^\\d+: \\S")).match(line).hasMatch())
                    lines << line;
            return lines;
        };
        // Skipping empty parts drops the piece after a trailing newline, so "30001: 11\n" compares
        // as a single line.
        EXPECT_EQ(unindented(listing.text), c.run.split(u'\n', Qt::SkipEmptyParts)) << c.what;
    }
}

TEST(RegisterDump, RangeOutsideAListLeavesItPlain)
{
    const Listing plain = holdingListing(knownHolding(), {});
    // The flag words seen from the holding list, and a range in the holding block's gap.
    for (const HighlightRange outside : {range(30005, 30006), range(40003, 40013)}) {
        const Listing listing = holdingListing(knownHolding(), outside);
        EXPECT_EQ(listing, plain);
    }
    // A range that was cleared highlights nothing, whatever addresses it still holds.
    EXPECT_EQ(inputListing(knownInput(), HighlightRange{false, 30001, 30042}),
              inputListing(knownInput(), {}));
}

// On the line of 40014 the SuperService number is replaced by the Service number, so the two
// logins look alike there. The replacement goes by address, not by value.
TEST(RegisterDump, LoginLineNeverShowsTheSuperServiceCode)
{
    // The image is changed step by step, and both listings below are built from this same copy.
    auto image = knownHolding();
    image[40014 - 40001] = AccessCodes::SuperService;
    image[40015 - 40001] = AccessCodes::SuperService; // the same number elsewhere is just a number
    const QString text = holdingListing(image, {}).text;
    EXPECT_TRUE(text.contains(QStringLiteral("40014:    %1\n").arg(AccessCodes::Service)));
    EXPECT_TRUE(text.contains(QStringLiteral("40015:    %1\n").arg(AccessCodes::SuperService)));

    // The Service code itself is printed unchanged, which gives the same line as the replaced code
    // did.
    image[40014 - 40001] = AccessCodes::Service;
    EXPECT_TRUE(holdingListing(image, {}).text.contains(
        QStringLiteral("40014:    %1\n").arg(AccessCodes::Service)));
}
