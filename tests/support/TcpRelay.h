// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Project2::Test {

// A gateway that passes RTU frames through, in the test: a loopback TCP port whose one master's
// bytes go to a serial port (the simulator's pty) and back, as an Ethernet gateway does.
//
//   SimProcess sim;                          // the ballast on its pty
//   TcpRelay gateway(sim.path());
//   client.SerialPort = gateway.address();   // tcp://127.0.0.1:PORT
//   gateway.drop();                          // the connection drops, the port refuses
//   gateway.restore();                       // listens again on the same port
//
// Its own thread forwards the bytes; drop() and restore() return once it has done them.
class TcpRelay
{
public:
    explicit TcpRelay(std::string serialPath);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    std::string address() const;
    void drop();
    void restore();

private:
    enum class Order { None, Drop, Restore, Quit };
    void command(Order order);
    void run();
    void listen();
    void closeConnection();
    void forward(int from, int to);

    std::string mSerialPath;
    std::uint16_t mPort = 0;
    int mListener = -1;
    int mConnection = -1;
    int mSerial = -1;
    int mWake = -1; // eventfd: an order is waiting

    std::mutex mLock;
    std::condition_variable mDone;
    Order mOrder = Order::None;
    std::thread mThread; // last: started once everything above exists
};

} // namespace Project2::Test
