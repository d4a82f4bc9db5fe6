// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/MqttPublisher.h"

#include "agent/Log.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Project2::Agent {

namespace {

// The first wait after a failed attempt, and the value the wait returns to once a broker has
// accepted the connection.
constexpr auto FirstPause = std::chrono::seconds(1);
constexpr auto LongestPause = std::chrono::seconds(30);
// How long one turn of the connection's loop waits for the socket; messages handed over
// meanwhile wait at most this long.
constexpr int LoopMs = 100;
// Messages sent per turn, so that a long queue after an outage does not starve the
// connection's own keep-alive.
constexpr int BatchSize = 500;

// The library's global set-up, once per process; undone at exit.
void initLibrary()
{
    static const bool done = [] {
        mosquitto_lib_init();
        std::atexit([] { mosquitto_lib_cleanup(); });
        return true;
    }();
    (void)done;
}

// An empty path means the setting is not used and passes. Checking here names the faulty key in
// the error, which the TLS library's own message may not do.
void checkReadable(const std::string &path, const char *key)
{
    if (!path.empty() && ::access(path.c_str(), R_OK) != 0)
        throw std::runtime_error(std::string("mqtt.") + key + ": " + path + " cannot be read");
}

} // namespace

MqttPublisher::MqttPublisher(const MqttConfig &config, const std::string &site)
    : mConfig(config)
    , mTopics(config.prefix, site, config.clientId.empty() ? DefaultClientId() : config.clientId)
{
    initLibrary();
    // Checked before mosquitto_new, so a throw here leaves no client handle behind.
    checkReadable(mConfig.caFile, "ca_file");
    checkReadable(mConfig.certFile, "cert_file");
    checkReadable(mConfig.keyFile, "key_file");
    // The handle carries `this` to the static callbacks, so the object must stay at its address;
    // that is one reason it cannot be copied. The `true` asks for a clean session: the broker
    // keeps nothing for this client, and run() repeats the retained state itself.
    mMosq = mosquitto_new(mTopics.clientId().c_str(), true, this);
    if (!mMosq)
        throw std::runtime_error("mqtt: the client could not be created");
    mosquitto_connect_callback_set(mMosq, &MqttPublisher::onConnect);
    mosquitto_disconnect_callback_set(mMosq, &MqttPublisher::onDisconnect);
    mosquitto_log_callback_set(mMosq, &MqttPublisher::onLibraryLog);
    const std::string offline = "offline";
    // The will travels inside the connect packet, so it has to be set before the thread's first
    // attempt.
    mosquitto_will_set(mMosq, mTopics.agent().c_str(), static_cast<int>(offline.size()),
                       offline.data(), mConfig.qos, true);
    if (!mConfig.username.empty() || !mConfig.password.empty())
        mosquitto_username_pw_set(mMosq,
                                  mConfig.username.empty() ? nullptr : mConfig.username.c_str(),
                                  mConfig.password.empty() ? nullptr : mConfig.password.c_str());
    if (mConfig.tls) {
        // Without a CA file the system's certificate directory is used; the library needs one of
        // the two.
        const int rc =
            mosquitto_tls_set(mMosq, mConfig.caFile.empty() ? nullptr : mConfig.caFile.c_str(),
                              mConfig.caFile.empty() ? "/etc/ssl/certs" : nullptr,
                              mConfig.certFile.empty() ? nullptr : mConfig.certFile.c_str(),
                              mConfig.keyFile.empty() ? nullptr : mConfig.keyFile.c_str(), nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            // The destructor does not run when a constructor throws, so the handle is released by
            // hand.
            mosquitto_destroy(mMosq);
            throw std::runtime_error(std::string("mqtt: TLS cannot be set up: ") +
                                     mosquitto_strerror(rc));
        }
        mosquitto_tls_insecure_set(mMosq, mConfig.tlsInsecure);
    }
    // Started last: run() uses the handle and the settings at once, without a lock.
    mThread = std::jthread([this](std::stop_token stop) { run(stop); });
}

MqttPublisher::~MqttPublisher()
{
    mThread.request_stop();
    mWake.notify_all();
    // The thread must have ended before the handle is used here or destroyed, because nothing but
    // this order keeps two threads off it.
    if (mThread.joinable())
        mThread.join();
    sayOfflineAndLeave();
    mosquitto_destroy(mMosq);
}

void MqttPublisher::publish(MqttMessage message)
{
    std::lock_guard lock(mLock);
    // With a limit of 3 and a, b, c waiting, d pushes out a: the queue is b, c, d and mDropped
    // goes up by one. Nobody is woken; the connection thread looks at the queue on its next turn.
    if (mQueue.size() >= mConfig.queueLimit) {
        mQueue.pop_front();
        ++mDropped;
    }
    mQueue.push_back(std::move(message));
}

// Compares with the last payload handed in, whether or not it has been sent. The message's own
// retain flag is not read; sendWaiting() sets it.
void MqttPublisher::publishRetained(MqttMessage message)
{
    std::lock_guard lock(mLock);
    const auto kept = mRetained.find(message.topic);
    if (kept != mRetained.end() && kept->second == message.payload)
        return;
    mRetained[message.topic] = std::move(message.payload);
    // A topic waits at most once. If "230" and then "231" arrive before it is sent, there is one
    // entry, and sendWaiting() picks up "231" from mRetained.
    if (mRetainedWaiting.insert(message.topic).second)
        mRetainedToSend.push_back(message.topic);
}

MqttPublisher::Stats MqttPublisher::stats() const
{
    // The atomics are read outside the lock, so the figures need not belong to the very same
    // moment. `queued` counts the bounded queue only, not the retained topics still to be sent.
    Stats stats;
    stats.connected = mConnected;
    stats.published = mPublished;
    stats.connects = mConnects;
    std::lock_guard lock(mLock);
    stats.dropped = mDropped;
    stats.queued = mQueue.size();
    return stats;
}

void MqttPublisher::onConnect(struct mosquitto *, void *self, int rc)
{
    auto *publisher = static_cast<MqttPublisher *>(self);
    // The socket can be up and the broker still say no, for instance to a wrong password. Neither
    // flag is set then, so nothing is sent and the pause in run() goes on growing.
    if (rc != 0) {
        publisher->tellProblem(std::string("the broker refused the connection: ") +
                                   mosquitto_connack_string(rc),
                               LogLevel::Error);
        return;
    }
    publisher->mConnected = true;
    // Only a flag is left here; run() picks it up on its next turn and does the resending outside
    // the callback.
    publisher->mJustConnected = true;
    ++publisher->mConnects;
    // Forgetting the problems lets the same one be logged again if it returns after this
    // connection.
    publisher->mProblemsTold.clear();
    Log(LogLevel::Info, "mqtt: connected to " + publisher->mConfig.host + ":" +
                            std::to_string(publisher->mConfig.port));
}

void MqttPublisher::onLibraryLog(struct mosquitto *, void *self, int level, const char *text)
{
    if (level == MOSQ_LOG_ERR && text)
        static_cast<MqttPublisher *>(self)->tellProblem(text);
}

void MqttPublisher::tellProblem(const std::string &problem, LogLevel level)
{
    if (mProblemsTold.insert(problem).second)
        Log(level, "mqtt: " + problem);
}

void MqttPublisher::onDisconnect(struct mosquitto *, void *self, int rc)
{
    auto *publisher = static_cast<MqttPublisher *>(self);
    // The exchange tells whether the connection had been up. An attempt that never got through is
    // reported by tellProblem() instead, and rc 0 is a disconnect this side asked for.
    const bool was = publisher->mConnected.exchange(false);
    if (rc != 0 && was)
        Log(LogLevel::Warning, "mqtt: the connection to the broker was lost; reconnecting");
}

bool MqttPublisher::connectOnce(bool first)
{
    // The first call hands over host, port and keep-alive, which the library remembers for the
    // reconnects. Until it succeeds once, run() keeps passing true. Success means only that the
    // attempt has begun; onConnect() brings the broker's answer.
    const int rc = first ? mosquitto_connect_async(mMosq, mConfig.host.c_str(), mConfig.port,
                                                   mConfig.keepaliveSeconds)
                         : mosquitto_reconnect_async(mMosq);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    tellProblem("cannot reach the broker at " + mConfig.host + ":" + std::to_string(mConfig.port) +
                ": " +
                (rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno))
                                      : std::string(mosquitto_strerror(rc))) +
                "; trying again");
    return false;
}

void MqttPublisher::pause(std::chrono::milliseconds delay, const std::stop_token &stop)
{
    std::unique_lock lock(mLock);
    // The predicate is always false, so only the timeout or a stop request ends the wait; a bare
    // notify does not. The lock is released meanwhile, so the pollers can go on queueing.
    mWake.wait_for(lock, stop, delay, [] { return false; });
}

void MqttPublisher::run(std::stop_token stop)
{
    std::chrono::milliseconds delay = FirstPause;
    bool first = true;
    while (!stop.stop_requested()) {
        if (connectOnce(first)) {
            first = false;
            while (!stop.stop_requested()) {
                // Set by onConnect() and cleared here, so this runs once per connection. The
                // waiting list is emptied and rebuilt from mRetained, which puts every known topic
                // in it exactly once, whatever was left from before.
                if (mJustConnected.exchange(false)) {
                    delay = FirstPause;
                    std::lock_guard lock(mLock);
                    mRetainedToSend.clear();
                    mRetainedWaiting.clear();
                    for (const auto &[topic, payload] : mRetained) {
                        mRetainedToSend.push_back(topic);
                        mRetainedWaiting.insert(topic);
                    }
                    const std::string online = "online";
                    // Sent ahead of the values, as sendWaiting() comes after it. It also
                    // overwrites the retained "offline" that the will may have left.
                    mosquitto_publish(mMosq, nullptr, mTopics.agent().c_str(),
                                      static_cast<int>(online.size()), online.data(), mConfig.qos,
                                      true);
                }
                if (mConnected)
                    sendWaiting();
                // This call reads and writes the socket, keeps the connection alive and runs the
                // callbacks, all on this thread. It must therefore run while still unconnected
                // too, or the broker's answer would never be read.
                if (const int rc = mosquitto_loop(mMosq, LoopMs, 1); rc != MOSQ_ERR_SUCCESS) {
                    // A connection that never got through (a refused TLS handshake) would
                    // otherwise be tried again and again without a word.
                    if (!mConnected && rc != MOSQ_ERR_NO_CONN)
                        tellProblem("the connection to " + mConfig.host + ":" +
                                    std::to_string(mConfig.port) + " failed: " +
                                    (rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno))
                                                          : std::string(mosquitto_strerror(rc))) +
                                    "; trying again");
                    break;
                }
            }
            mConnected = false;
        }
        if (stop.stop_requested())
            break;
        pause(delay, stop);
        // Pauses run 1, 2, 4, 8, 16 and then 30 s, since 32 is capped.
        delay = std::min<std::chrono::milliseconds>(delay * 2, LongestPause);
    }
}

// Retained topics go first, then the queue in order of arrival. With 1200 messages waiting, the
// batch limit spreads them over three turns: 500, 500 and 200.
void MqttPublisher::sendWaiting()
{
    for (int sent = 0; sent < BatchSize; ++sent) {
        MqttMessage message;
        bool retained = false;
        {
            // The lock covers only the taking of a message, not the send, so a slow socket does
            // not hold up the pollers.
            std::lock_guard lock(mLock);
            if (!mRetainedToSend.empty()) {
                message.topic = mRetainedToSend.front();
                // The payload is read now, not when the topic was queued, so the newest value goes
                // out.
                message.payload = mRetained[message.topic];
                message.retain = true;
                mRetainedToSend.pop_front();
                // Once erased, a change that arrives during the send can queue the topic again.
                mRetainedWaiting.erase(message.topic);
                retained = true;
            } else if (!mQueue.empty()) {
                message = std::move(mQueue.front());
                mQueue.pop_front();
            } else {
                return;
            }
        }
        const int rc = mosquitto_publish(mMosq, nullptr, message.topic.c_str(),
                                         static_cast<int>(message.payload.size()),
                                         message.payload.data(), mConfig.qos, message.retain);
        // Success means the library has accepted the message, not that the broker has confirmed
        // it, and mPublished counts in that sense.
        if (rc == MOSQ_ERR_SUCCESS) {
            ++mPublished;
            continue;
        }
        // The connection went between the check and the send: the message waits for the next.
        std::lock_guard lock(mLock);
        if (retained && mRetainedWaiting.insert(message.topic).second)
            mRetainedToSend.push_front(message.topic);
        else
            mQueue.push_front(std::move(message));
        return;
    }
}

void MqttPublisher::sayOfflineAndLeave()
{
    if (!mConnected)
        return;
    const std::string offline = "offline";
    mosquitto_publish(mMosq, nullptr, mTopics.agent().c_str(), static_cast<int>(offline.size()),
                      offline.data(), mConfig.qos, true);
    mosquitto_disconnect(mMosq);
    // Publish and disconnect may leave data to be written, which the loop turns push out. It ends
    // when the socket is closed, on an error, or after ten turns of up to 100 ms, about a second.
    for (int turn = 0; turn < 10 && mosquitto_socket(mMosq) >= 0; ++turn)
        if (mosquitto_loop(mMosq, LoopMs, 1) != MOSQ_ERR_SUCCESS)
            break;
}

} // namespace Project2::Agent
