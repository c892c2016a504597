// What both systems' forms of the TCP connection share: the connection's
// state around the system's calls, and reading in bounded amounts.

#include "platform/TcpConnection.h"

namespace democore {

namespace {

// At most this many reads a call, so a peer that floods cannot hold the frame.
constexpr int kReadsPerCall = 16;

}  // namespace

bool TcpConnection::resolve(const std::string& host, int port, std::string& error)
{
    if (!lookUp(host, port, error))
        return false;
    // Stays set through close(), so a dropped connection can be reopened with connect() alone,
    // without another lookup.
    resolved = true;
    return true;
}

bool TcpConnection::connect(std::string& error)
{
    // Runs before the address check, so even a refused call ends the previous connection.
    close();
    if (!resolved) {
        error = "no address to connect to";
        return false;
    }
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
    // Only a pending connect is queried; in the other states error is left untouched.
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
    // May take only part: if 1000 of 5000 bytes are taken, 1000 is returned and the caller must
    // offer the remaining 4000 again.
    const long sent = sendSome(data, size);
    if (sent >= 0)
        return sent;
    if (lastFailure(error) == Outcome::WouldBlock)
        return 0;
    close();
    return -1;
}

bool TcpConnection::receive(std::string& bytes, std::string& error)
{
    if (state != State::Connected) {
        error = "not connected";
        return false;
    }
    char buffer[4096];
    // At most 16 reads of 4096 bytes, 65536 in all; what is left waits for the next call.
    for (int reads = 0; reads < kReadsPerCall; ++reads) {
        const long got = receiveSome(buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // An empty error marks an orderly close by the peer. Bytes appended by earlier reads of
        // this call stay in the string, so they are worth handling even when false is returned.
        if (got == 0)
            error.clear();
        else if (lastFailure(error) == Outcome::WouldBlock)
            return true;
        close();
        return false;
    }
    return true;
}

void TcpConnection::close()
{
    closeSocket();
    state = State::Closed;
}

}  // namespace democore
