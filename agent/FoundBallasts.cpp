// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/FoundBallasts.h"

#include "model/LineCodes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Project2::Agent {

namespace {

using Json = nlohmann::json;

// A line's name as a file's: letters, digits, '.', '-' and '_' kept, anything else '_'.
std::string fileWord(const std::string &line)
{
    // "hall 1/a" becomes "hall_1_a", so a line's name cannot add a directory level to the path.
    // The cast matters because isalnum is undefined for negative char values.
    std::string word = line;
    for (char &c : word)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = '_';
    return word.empty() || word.front() == '.' ? "_" + word : word;
}

} // namespace

FoundBallasts::FoundBallasts(std::string directory, const std::string &line, std::string port)
    : mPort(std::move(port))
{
    // An empty mPath is the switch that makes load() return nothing and save() succeed without
    // writing.
    if (!directory.empty())
        mPath = directory + "/found-" + fileWord(line) + ".json";
}

std::vector<int> FoundBallasts::load() const
{
    if (mPath.empty())
        return {};
    std::ifstream file(mPath);
    if (!file)
        return {};
    // With exceptions turned off, malformed text gives a discarded value, which the is_object()
    // test rejects. That test must come first, and contains() before the const operator[], which
    // needs an existing key.
    const Json json = Json::parse(file, nullptr, false);
    if (!json.is_object() || json.value("port", std::string()) != mPort ||
        !json.contains("addresses") || !json["addresses"].is_array())
        return {};
    std::vector<int> addresses;
    // An entry that is no integer or lies outside the slave range is skipped alone; the others are
    // kept.
    for (const Json &a : json["addresses"])
        if (a.is_number_integer() && a.get<int>() >= MinSlaveAddress &&
            a.get<int>() <= MaxSlaveAddress)
            addresses.push_back(a.get<int>());
    // unique() removes only neighbouring duplicates, hence the sort first: 7, 3, 7 becomes 3, 7.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

bool FoundBallasts::save(const std::vector<int> &addresses, std::string &error) const
{
    if (mPath.empty())
        return true;
    // Kept in the same directory, so the rename stays within one file system and a reader sees
    // either the old file or the new one.
    const std::string aside = mPath + ".new";
    {
        std::ofstream file(aside, std::ios::trunc);
        file << Json{{"port", mPort}, {"addresses", addresses}}.dump() << "\n";
        // Closing flushes the buffer, so a full disk may show only now. A failed open also ends up
        // in the check below.
        file.close();
        if (!file) {
            error = aside + ": " + std::strerror(errno);
            std::remove(aside.c_str());
            return false;
        }
    }
    if (std::rename(aside.c_str(), mPath.c_str()) != 0) {
        error = mPath + ": " + std::strerror(errno);
        std::remove(aside.c_str());
        return false;
    }
    return true;
}

} // namespace Project2::Agent
