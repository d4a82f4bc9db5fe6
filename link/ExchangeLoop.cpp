// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ExchangeLoop.h"

#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"

#include <exception>

namespace Project2 {

ExchangeLoop::ExchangeLoop(VexoModbusClass &link, std::chrono::milliseconds pause)
    : mLink(link)
    , mPause(pause)
{}

ExchangeLoop::~ExchangeLoop()
{
    stop();
}

void ExchangeLoop::start()
{
    if (mThread.joinable())
        return;
    mThread = std::jthread([this](std::stop_token stop) { run(std::move(stop)); });
}

void ExchangeLoop::stop()
{
    if (!mThread.joinable())
        return;
    mThread.request_stop(); // also ends the pause: the wait below listens to the token
    mThread.join();
    mThread = std::jthread();
    const std::lock_guard lock(mPauseLock);
    mJobs.clear();
}

void ExchangeLoop::post(std::function<void()> job)
{
    if (!mThread.joinable()) {
        job();
        return;
    }
    {
        const std::lock_guard lock(mPauseLock);
        mJobs.push_back(std::move(job));
    }
    mPauseEnd.notify_all();
}

void ExchangeLoop::runJobs(const std::stop_token &stop)
{
    while (!stop.stop_requested()) {
        std::function<void()> job;
        {
            const std::lock_guard lock(mPauseLock);
            if (mJobs.empty())
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        job();
    }
}

bool ExchangeLoop::isRunning() const noexcept
{
    return mThread.joinable();
}

std::uint64_t ExchangeLoop::completedPasses() const noexcept
{
    return mCompletedPasses.load();
}

void ExchangeLoop::run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        runJobs(stop);
        try {
            if (RunExchangePass(mLink, stop) == PassEnd::Completed)
                ++mCompletedPasses;
        } catch (const std::exception &error) {
            // Line errors never get here; this is only what no pass expects (out of memory).
            // The thread keeps going, so the window's link does not fall silent for good.
            mLink.SetStatus({StatusCode::DataNotProcessed, 0, error.what(), StatusColor::Red});
        }
        std::unique_lock lock(mPauseLock);
        mPauseEnd.wait_for(lock, stop, mPause, [this] { return !mJobs.empty(); });
    }
}

} // namespace Project2
