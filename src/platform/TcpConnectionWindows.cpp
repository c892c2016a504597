// The TCP connection's Winsock calls: a socket in non-blocking mode
// (FIONBIO), connect completing in the background (WSAEWOULDBLOCK) and
// checked with a zero-timeout select. Winsock is started on the first lookup.

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/Ipv4Lookup.h"
#include "platform/TcpConnection.h"

namespace democore {

struct TcpConnection::System {
    SOCKET fd = INVALID_SOCKET;
    sockaddr_in address{};
};

namespace {

std::string systemError(int code)
{
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "socket error " + std::to_string(code) : message;
}

// Started once for the process and left to the system at exit.
bool startWinsock(std::string& error)
{
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0)
        error = "cannot start Winsock: " + systemError(started);
    return started == 0;
}

}  // namespace

// A call that did not go through: still under way, or failed for good.
TcpConnection::Outcome TcpConnection::lastFailure(std::string& error)
{
    const int code = WSAGetLastError();
    if (code == WSAEWOULDBLOCK)
        return Outcome::WouldBlock;
    error = systemError(code);
    return Outcome::Failed;
}

TcpConnection::TcpConnection() : system(std::make_unique<System>()) {}

TcpConnection::~TcpConnection()
{
    close();
}

bool TcpConnection::lookUp(const std::string& host, int port, std::string& error)
{
    return startWinsock(error) && lookUpIpv4(host, port, system->address, systemError, error);
}

TcpConnection::Outcome TcpConnection::openAndConnect(std::string& error)
{
    system->fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (system->fd == INVALID_SOCKET) {
        error = systemError(WSAGetLastError());
        return Outcome::Failed;
    }
    u_long nonBlocking = 1;
    ioctlsocket(system->fd, FIONBIO, &nonBlocking);
    // Commands are a few bytes each: send them at once.
    const BOOL on = TRUE;
    setsockopt(system->fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    const sockaddr* address = reinterpret_cast<const sockaddr*>(&system->address);
    if (::connect(system->fd, address, sizeof system->address) == 0)
        return Outcome::Done;
    return lastFailure(error);
}

TcpConnection::Outcome TcpConnection::connectResult(std::string& error)
{
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(system->fd, &writable);
    FD_SET(system->fd, &failed);
    timeval now{0, 0};
    if (select(0, nullptr, &writable, &failed, &now) <= 0)
        return Outcome::WouldBlock;
    if (!FD_ISSET(system->fd, &failed))
        return Outcome::Done;
    int code = 0;
    int size = sizeof code;
    getsockopt(system->fd, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size);
    error = systemError(code);
    return Outcome::Failed;
}

// SOCKET_ERROR, the failure, is -1.
long TcpConnection::sendSome(const char* data, std::size_t size)
{
    return ::send(system->fd, data, static_cast<int>(size), 0);
}

long TcpConnection::receiveSome(char* buffer, std::size_t size)
{
    return ::recv(system->fd, buffer, static_cast<int>(size), 0);
}

void TcpConnection::closeSocket()
{
    if (system->fd != INVALID_SOCKET)
        closesocket(system->fd);
    system->fd = INVALID_SOCKET;
}

}  // namespace democore
