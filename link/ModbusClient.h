// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/HostLookup.h"
#include "model/LineCodes.h"
#include "model/ModbusExceptions.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Project2 {

class FrameObserver;

// Every failure of the client is one of these; the device link and the Bus catch them around
// each request and hand on an outcome, so none reaches their users.
class ModbusError : public std::runtime_error
{
public:
    enum class Kind {
        Timeout,      // no complete reply within the response timeout
        Crc,          // a reply whose CRC does not match
        Exception,    // the slave answered with an exception code
        BadReply,     // wrong slave id, function, byte count, length or write echo
        Io,           // the line failed (read/write error, adapter unplugged)
        Cancelled,    // Disconnect() from another thread ended the request
        NotConnected, // no port is open
        Open          // Connect() could not open or set up the port
    };

    ModbusError(Kind kind, const std::string &message, int exceptionCode = 0, int systemError = 0)
        : std::runtime_error(message)
        , mKind(kind)
        , mExceptionCode(exceptionCode)
        , mSystemError(systemError)
    {}

    Kind kind() const noexcept { return mKind; }
    int exceptionCode() const noexcept { return mExceptionCode; }
    // The ballast's no, by the model's rule for exception codes: the request is given up. Every
    // other failure (no answer, a spoiled or foreign answer, a passing exception) is worth
    // another try.
    bool refused() const
    {
        return mKind == Kind::Exception &&
               exceptionVerdict(mExceptionCode) == FailureVerdict::Refusal;
    }
    // errno, for Open and Io; for Open of a network address whose host name could not be
    // looked up, the negative getaddrinfo() code.
    int systemError() const noexcept { return mSystemError; }

private:
    Kind mKind;
    int mExceptionCode;
    int mSystemError;
};

// Modbus RTU master on one serial line: requests 03, 04 and 06, each to the slave it names.
//
// Settings are set by the line's owner before Connect(); UnitIdentifier and ConnectionTimeout may
// change while connected and apply to the next request. UnitIdentifier is only the default slave
// of the requests that name none: every ballast on the line is reached through the one open port
// by the ...At() requests, which carry their own slave address. Requests are serialised by the
// caller (the device link's bus lock); Disconnect() may come from another thread while a request is
// in flight: that request then fails at once as Cancelled, and the port is closed only after it has
// left.
class ModbusClient
{
public:
    ModbusClient();
    virtual ~ModbusClient();
    ModbusClient(const ModbusClient &) = delete;
    ModbusClient &operator=(const ModbusClient &) = delete;

    std::string SerialPort;
    int Baudrate = 9600;
    SerialParity Parity = SerialParity::None;
    SerialStopBits StopBits = SerialStopBits::One;
    std::atomic<int> UnitIdentifier{1};
    // The form's own choice (one retry, 500 ms, the timeout of 9600 baud), so a client made
    // anywhere else behaves as the form's link does until told otherwise.
    std::atomic<int> ConnectionTimeout{500}; // ms, counted from the end of the request on the wire
    std::atomic<int> NumberOfRetries{1};     // extra tries after a timeout
    // A network address's own bound, name lookup included: a gateway whose name has not been
    // found, or that has not accepted the connection, by then counts as out of reach.
    std::atomic<int> ConnectTimeout{3000}; // ms

    // SerialPort is a device path, or a gateway's address: tcp://HOST:PORT (RTU frames passed
    // through) or mbap://HOST[:PORT] (Modbus TCP). For an address the rate, parity and stop bits
    // are the gateway's business and are not used.
    void Connect();
    void Disconnect();
    bool Connected() const;
    // The port went away under a request since Connect(): an adapter unplugged, a pty's far end
    // closed, a gateway's connection dropped. The link stays open (and useless) until closed.
    bool LineLost() const;
    static bool IsNetworkPort(const std::string &port);

    std::vector<int> ReadInputRegisters(int start, int count);
    std::vector<int> ReadHoldingRegisters(int start, int count);
    void WriteSingleRegister(int address, int value);
    std::vector<int> ReadInputRegistersAt(int slave, int start, int count);
    std::vector<int> ReadHoldingRegistersAt(int slave, int start, int count);
    void WriteSingleRegisterAt(int slave, int address, int value);

    // One request's own wait, for a user of a shared line who must not change it for the others
    // (a sweep of addresses waits only as long as an answer needs to begin).
    struct RequestBounds
    {
        int timeoutMs = 500; // for the answer's first byte, from the request's end on the wire
        int retries = 0;
        // When nothing at all came back, the line is quiet: the next request keeps t3.5 only,
        // not the adapter's allowance that follows any other failure.
        bool silenceIsQuiet = false;
    };
    // How often bytes that were not the answer asked for were heard and passed over since the
    // client was made: a late reply found before a request, noise in front of an answer. Lets a
    // caller tell that a slave answered after it had given up on it.
    std::uint64_t StrayBytesHeard() const;
    // Function 03 or 04, as ReadHoldingRegistersAt / ReadInputRegistersAt.
    std::vector<int> ReadRegistersAt(std::uint8_t function, int slave, int start, int count,
                                     const RequestBounds &bounds);

    // How host names of network addresses are looked up (getaddrinfo() unless told otherwise).
    // For the next Connect().
    void setHostResolver(HostResolver resolver);

    // Every frame written or read from now on goes to `observer` (nullptr: none), decoded, on
    // the thread doing the request. The observer must outlive the client or be replaced while
    // no request runs (under the bus lock).
    void setFrameObserver(FrameObserver *observer);

    // Element 0 is the register's unsigned 16-bit value.
    static std::vector<int> ConvertIntToRegisters(int value);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Project2
