// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window selects pictures by list and index and loads them from the embedded resources by
// path; a picture missing from the qrc, drawn at the wrong size or without an alpha channel
// shows up only as a blank or misplaced control. These checks read the files the build embeds.

#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds one table of expected paths and pixel sizes from the image lists, the icons and one
// single picture, then holds the resource folder against it. The first test compares the names in
// the qrc with that table in both directions. The second takes each name from the qrc, reads the
// start of that file from disk and compares its header with the table. The last goes from the
// folders back to the lists, so a stray picture that the qrc does not name is still noticed.
struct ImageList
{
    std::string name;
    int width;
    int height;
    std::vector<std::string> keys; // in index order
};

const std::vector<ImageList> &imageLists()
{
    // Built on the first call and shared by reference afterwards. The expected size comes from the
    // two numbers, not from the file name: SAVE_OK_40x40.png must be 36 by 36. Keep the keys in
    // index order by hand, because the tests compare them as sets and accept them in whichever
    // order.
    static const std::vector<ImageList> lists = {
        {"imgLConDisc", 30, 30, {"con30x30.png", "discon30x30.png", "Документ11.png"}},
        {"imgLServBut", 36, 36, {"inputsetting_36x36.png", "outsetting2_36x36.png"}},
        {"imgLSaveBut",
         36,
         36,
         {"SAVE_OK_40x40.png", "DO_SAVE2_40x40.png", "SAVE_IN_PROCESS_40x40.png",
          "DO_SAVE_ERR_40x40.png"}},
        {"imgLOkClose", 20, 20, {"ok_20x20.png", "add_20x20.png", "delete_20x20.png"}},
        {"imgLSlideSwitch", 42, 20, {"slide_switch_3_42x20.png", "slide_switch_1_42x20.png"}},
        {"imgLOnOff2", 36, 45, {"off_7.png", "on_7.png"}},
        {"imgLLampStartMode", 233, 45, {"100.png", "101.png", "104.png", "107.png", "108.png"}},
        {"imgLSysState",
         131,
         45,
         {"000.png", "001.png", "002.png", "003.png", "004.png", "005.png", "006.png", "007.png",
          "008.png", "009.png", "010.png", "011.png", "012.png", "013.png", "014.png", "015.png",
          "016.png", "017.png"}},
    };
    return lists;
}

struct Size
{
    int width;
    int height;
    bool operator==(const Size &) const = default;
};

// Every file the window loads, by its path inside the resources, with its pixel size.
std::map<std::string, Size> expectedFiles()
{
    std::map<std::string, Size> files;
    for (const auto &list : imageLists()) {
        for (const auto &key : list.keys) {
            // The key is the path as the qrc spells it, for example imgLOkClose/ok_20x20.png with
            // 20 by 20.
            files[list.name + "/" + key] = {list.width, list.height};
        }
    }
    for (int s : {16, 24, 32, 48}) {
        files["icon/" + std::to_string(s) + ".png"] = {s, s};
    }
    files["pictureBox1.png"] = {150, 22};
    return files;
}

// The qrc lies directly in this folder and its entries are relative to it, so the tests can append
// an entry unchanged to reach the file.
const fs::path resourcesDir{Project2::Test::sourcePath("resources")};

// A file that cannot be opened gives an empty string, not an error. For the qrc this then shows up
// as an empty prefix list in the first test.
std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Qrc
{
    std::vector<std::string> prefixes;
    std::vector<std::string> files;
};

// Scans the text with regular expressions instead of parsing XML. A file element with attributes,
// such as an alias, does not match and would be reported as missing from the qrc.
Qrc parseQrc(const std::string &text)
{
    Qrc qrc;
    // The re delimiter is needed because the pattern itself contains a closing parenthesis
    // followed by a quote, which would end a plain raw string.
    const std::regex prefix(R"re(<qresource\s+prefix="([^"]*)")re");
    const std::regex file(R"(<file>([^<]*)</file>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), prefix);
         it != std::sregex_iterator(); ++it) {
        qrc.prefixes.push_back((*it)[1]);
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), file);
         it != std::sregex_iterator(); ++it) {
        qrc.files.push_back((*it)[1]);
    }
    return qrc;
}

struct PngHeader
{
    Size size;
    int bitDepth;
    int colourType;
};

// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The bytes 00 00 00 E9 give 233. The caller must supply four readable bytes.
std::uint32_t bigEndian32(const unsigned char *p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The signature and the IHDR chunk, which a valid PNG must carry first.
std::optional<PngHeader> readPngHeader(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // 8 bytes of signature, 8 of chunk length and type, 13 of IHDR data. Width therefore starts at
    // 16, height at 20, bit depth is at 24 and colour type at 25.
    std::array<unsigned char, 8 + 8 + 13> bytes{};
    // A missing file and one shorter than these 29 bytes both end here.
    if (!in.read(reinterpret_cast<char *>(bytes.data()), bytes.size())) {
        return std::nullopt;
    }
    static constexpr std::array<unsigned char, 8> signature = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature.begin(), signature.end(), bytes.begin()) ||
        bigEndian32(&bytes[8]) != 13 || std::string(&bytes[12], &bytes[16]) != "IHDR") {
        return std::nullopt;
    }
    return PngHeader{
        {static_cast<int>(bigEndian32(&bytes[16])), static_cast<int>(bigEndian32(&bytes[20]))},
        bytes[24],
        bytes[25]};
}

TEST(Resources, QrcListsEveryPictureOnceUnderTheRootPrefix)
{
    const auto qrc = parseQrc(readText(resourcesDir / "resources.qrc"));
    ASSERT_EQ(qrc.prefixes, std::vector<std::string>{"/"});

    std::set<std::string> listed;
    for (const auto &file : qrc.files) {
        EXPECT_TRUE(listed.insert(file).second) << "listed twice: " << file;
    }
    std::set<std::string> expected;
    for (const auto &[path, size] : expectedFiles()) {
        expected.insert(path);
    }
    // Two one-way loops instead of one set comparison, so that each offending path is named in its
    // own message.
    for (const auto &path : expected) {
        EXPECT_TRUE(listed.contains(path)) << "missing from the qrc: " << path;
    }
    for (const auto &path : listed) {
        EXPECT_TRUE(expected.contains(path)) << "not a picture of the window: " << path;
    }
}

TEST(Resources, EveryListedPictureIsAnRgbaPngOfItsExactSize)
{
    const auto qrc = parseQrc(readText(resourcesDir / "resources.qrc"));
    const auto expected = expectedFiles();
    for (const auto &file : qrc.files) {
        SCOPED_TRACE(file);
        const auto header = readPngHeader(resourcesDir / file);
        // Fatal, as is the lookup check below, because the lines after them dereference the header
        // and the iterator.
        ASSERT_TRUE(header.has_value()) << "missing or not a PNG";
        const auto wanted = expected.find(file);
        ASSERT_NE(wanted, expected.end());
        EXPECT_EQ(header->size.width, wanted->second.width);
        EXPECT_EQ(header->size.height, wanted->second.height);
        // Colour type 6: true colour with alpha, so the background stays transparent.
        EXPECT_EQ(header->colourType, 6);
        EXPECT_EQ(header->bitDepth, 8);
    }
}

TEST(Resources, EachImageListFolderHoldsExactlyItsPictures)
{
    for (const auto &list : imageLists()) {
        SCOPED_TRACE(list.name);
        std::set<std::string> onDisk;
        // Throws if the folder does not exist, which the test framework reports as a failure of
        // this test.
        for (const auto &entry : fs::directory_iterator(resourcesDir / list.name)) {
            if (entry.path().extension() == ".png") {
                onDisk.insert(entry.path().filename().string());
            }
        }
        EXPECT_EQ(onDisk, std::set<std::string>(list.keys.begin(), list.keys.end()));
    }
}

} // namespace
