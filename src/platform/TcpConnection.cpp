// What both systems' forms of the TCP connection share: the connection's
// state around the system's calls, and reading in bounded amounts.

#include "platform/TcpConnection.h"

namespace democore {

namespace {

// At most this many reads a call, so a peer that floods cannot hold the frame.
constexpr int kReadsPerCall = 16;

}  // namespace

bool TcpConnection::connect(std::string& error)
{
    close();
    const Outcome outcome = openAndConnect(error);
    if (outcome == Outcome::Failed) {
        close();
        return false;
    }
    state = outcome == Outcome::Done ? State::Connected : State::Connecting;
    return true;
}

TcpConnection::State TcpConnection::poll(std::string& error)
{
    if (state != State::Connecting)
        return state;
    switch (connectResult(error)) {
    case Outcome::Done:
        state = State::Connected;
        break;
    case Outcome::WouldBlock:
        break;
    default:
        close();
        break;
    }
    return state;
}

long TcpConnection::send(const char* data, std::size_t size, std::string& error)
{
    if (state != State::Connected) {
        error = "not connected";
        return -1;
    }
    std::size_t sent = 0;
    switch (sendSome(data, size, sent, error)) {
    case Outcome::Done:
        return static_cast<long>(sent);
    case Outcome::WouldBlock:
        return 0;
    default:
        close();
        return -1;
    }
}

bool TcpConnection::receive(std::string& bytes, std::string& error)
{
    if (state != State::Connected) {
        error = "not connected";
        return false;
    }
    char buffer[4096];
    for (int reads = 0; reads < kReadsPerCall; ++reads) {
        std::size_t got = 0;
        switch (receiveSome(buffer, sizeof buffer, got, error)) {
        case Outcome::Done:
            bytes.append(buffer, got);
            break;
        case Outcome::WouldBlock:
            return true;
        case Outcome::PeerClosed:
            error.clear();
            close();
            return false;
        case Outcome::Failed:
            close();
            return false;
        }
    }
    return true;
}

void TcpConnection::close()
{
    closeSocket();
    state = State::Closed;
}

}  // namespace democore
