// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Project2::Agent {

// GET /metrics over HTTP (cpp-httplib) for Prometheus to scrape; the text is made at each
// scrape by `render`, on the server's one worker thread.
class MetricsServer
{
public:
    // Throws std::runtime_error when the address cannot be bound.
    MetricsServer(const MetricsConfig &config, std::function<std::string()> render);
    ~MetricsServer();
    MetricsServer(const MetricsServer &) = delete;
    MetricsServer &operator=(const MetricsServer &) = delete;

private:
    std::unique_ptr<httplib::Server> mServer;
    std::atomic<bool> mListenEnded{false};
    std::thread mThread;
};

} // namespace Project2::Agent
