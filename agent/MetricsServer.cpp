// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/MetricsServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace Project2::Agent {

MetricsServer::MetricsServer(const MetricsConfig &config, std::function<std::string()> render)
    : mServer(std::make_unique<httplib::Server>())
{
    // One scrape at a time is all Prometheus makes; a worker per core would be memory for nothing.
    mServer->new_task_queue = [] { return new httplib::ThreadPool(1); };
    mServer->set_read_timeout(5, 0);
    mServer->set_write_timeout(5, 0);
    mServer->set_keep_alive_max_count(10);
    mServer->Get("/metrics", [render](const httplib::Request &, httplib::Response &response) {
        response.set_content(render(), "text/plain; version=0.0.4; charset=utf-8");
    });
    mServer->Get("/", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("vexo-agent: the metrics are at /metrics\n", "text/plain");
    });
    if (!mServer->bind_to_port(config.host, config.port))
        throw std::runtime_error("metrics: cannot listen at " + config.host + ":" +
                                 std::to_string(config.port) + " (in use, or not this host's)");
    mThread = std::thread([this] {
        mServer->listen_after_bind();
        mListenEnded = true;
    });
}

MetricsServer::~MetricsServer()
{
    // stop() only ends a server that is already listening: one stopped just after its start
    // would otherwise listen on for ever.
    while (!mServer->is_running() && !mListenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mServer->stop();
    if (mThread.joinable())
        mThread.join();
}

} // namespace Project2::Agent
