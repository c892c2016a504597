#pragma once
// One outgoing TCP connection that never blocks: the connect is started and
// then polled, sends take what the system accepts at once, and receives take
// only what has arrived. The system's form lives in TcpConnectionPosix.cpp
// and TcpConnectionWindows.cpp.

#include <cstddef>
#include <memory>
#include <string>

namespace democore {

class TcpConnection {
public:
    enum class State { Closed, Connecting, Connected };

    TcpConnection();
    ~TcpConnection();

    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Looks up the peer's IPv4 address ("localhost", "192.168.1.20") for the
    // connects that follow. A name lookup may take a moment, so it is done
    // once, before connecting.
    bool resolve(const std::string& host, int port, std::string& error);

    // Starts connecting to the resolved address, closing any connection
    // first. False, with the reason, when it failed at once.
    bool connect(std::string& error);
    // Whether the connect has completed: Connected, still Connecting, or
    // Closed with the reason (refused, unreachable).
    State poll(std::string& error);
    State getState() const { return state; }

    // Sends what the system takes now; the number of bytes taken (0 when
    // its buffer is full), -1 with the reason when the connection broke.
    long send(const char* data, std::size_t size, std::string& error);
    // Appends what has arrived. False when the peer closed the connection
    // (error empty) or it broke (error says why); the connection is then
    // closed.
    bool receive(std::string& bytes, std::string& error);

    void close();

private:
    // What a system call came to.
    enum class Outcome { Done, WouldBlock, Failed };

    // The system's parts (TcpConnectionPosix.cpp, TcpConnectionWindows.cpp):
    // the address lookup, a new non-blocking socket and its connect (Done at
    // once or WouldBlock while in progress), the connect's result (WouldBlock
    // while pending), one send or receive as the system call returned it (the
    // bytes taken or got, 0 from a receive when the peer closed, negative when
    // it did not go through, lastFailure then saying why), and the close.
    bool lookUp(const std::string& host, int port, std::string& error);
    Outcome openAndConnect(std::string& error);
    Outcome connectResult(std::string& error);
    long sendSome(const char* data, std::size_t size);
    long receiveSome(char* buffer, std::size_t size);
    void closeSocket();
    static Outcome lastFailure(std::string& error);

    struct System;
    std::unique_ptr<System> system;
    State state = State::Closed;
    bool resolved = false;
};

}  // namespace democore
