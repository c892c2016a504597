// The non-blocking TCP connection on Windows: a Winsock socket in
// non-blocking mode (FIONBIO), connect completing in the background
// (WSAEWOULDBLOCK) and checked with a zero-timeout select.

#include "platform/TcpConnection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace democore {

struct TcpConnection::System {
    SOCKET fd = INVALID_SOCKET;
    sockaddr_in address{};
    bool resolved = false;
};

namespace {

constexpr int kReadsPerCall = 16;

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

// Winsock is started once for the process and left to the system at exit.
bool startWinsock(std::string& error)
{
    static int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0)
        error = "cannot start Winsock: " + systemError(started);
    return started == 0;
}

}  // namespace

TcpConnection::TcpConnection() : system(std::make_unique<System>()) {}

TcpConnection::~TcpConnection()
{
    close();
}

bool TcpConnection::resolve(const std::string& host, int port, std::string& error)
{
    if (!startWinsock(error))
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0 || !found) {
        error = "cannot find host " + host + ": " + systemError(code);
        return false;
    }
    std::memcpy(&system->address, found->ai_addr, sizeof system->address);
    freeaddrinfo(found);
    system->address.sin_port = htons(static_cast<u_short>(port));
    system->resolved = true;
    return true;
}

bool TcpConnection::connect(std::string& error)
{
    close();
    if (!system->resolved) {
        error = "no address to connect to";
        return false;
    }
    const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd == INVALID_SOCKET) {
        error = systemError(WSAGetLastError());
        return false;
    }
    u_long nonBlocking = 1;
    ioctlsocket(fd, FIONBIO, &nonBlocking);
    // Commands are a few bytes each: send them at once.
    const BOOL on = TRUE;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    system->fd = fd;
    const sockaddr* address = reinterpret_cast<const sockaddr*>(&system->address);
    if (::connect(fd, address, sizeof system->address) == 0) {
        state = State::Connected;
        return true;
    }
    const int code = WSAGetLastError();
    if (code == WSAEWOULDBLOCK) {
        state = State::Connecting;
        return true;
    }
    error = systemError(code);
    close();
    return false;
}

TcpConnection::State TcpConnection::poll(std::string& error)
{
    if (state != State::Connecting)
        return state;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(system->fd, &writable);
    FD_SET(system->fd, &failed);
    timeval now{0, 0};
    if (select(0, nullptr, &writable, &failed, &now) <= 0)
        return state;
    if (FD_ISSET(system->fd, &failed)) {
        int code = 0;
        int size = sizeof code;
        getsockopt(system->fd, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size);
        error = systemError(code);
        close();
        return state;
    }
    state = State::Connected;
    return state;
}

long TcpConnection::send(const char* data, std::size_t size, std::string& error)
{
    if (state != State::Connected) {
        error = "not connected";
        return -1;
    }
    const int sent = ::send(system->fd, data, static_cast<int>(size), 0);
    if (sent != SOCKET_ERROR)
        return sent;
    const int code = WSAGetLastError();
    if (code == WSAEWOULDBLOCK)
        return 0;
    error = systemError(code);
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
    // A bounded amount a call, so a peer that floods cannot hold the frame.
    for (int reads = 0; reads < kReadsPerCall; ++reads) {
        const int got = ::recv(system->fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            error.clear();
            close();
            return false;
        }
        const int code = WSAGetLastError();
        if (code == WSAEWOULDBLOCK)
            return true;
        error = systemError(code);
        close();
        return false;
    }
    return true;
}

void TcpConnection::close()
{
    if (system->fd != INVALID_SOCKET)
        closesocket(system->fd);
    system->fd = INVALID_SOCKET;
    state = State::Closed;
}

}  // namespace democore
