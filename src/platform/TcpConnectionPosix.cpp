// The non-blocking TCP connection on POSIX systems: a socket in O_NONBLOCK
// mode, connect completing in the background (EINPROGRESS) and polled with a
// zero timeout; sends never raise SIGPIPE.

#include "platform/TcpConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace democore {

struct TcpConnection::System {
    int fd = -1;
    sockaddr_in address{};
    bool resolved = false;
};

namespace {

constexpr int kReadsPerCall = 16;

std::string systemError(int code)
{
    return std::strerror(code);
}

}  // namespace

TcpConnection::TcpConnection() : system(std::make_unique<System>()) {}

TcpConnection::~TcpConnection()
{
    close();
}

bool TcpConnection::resolve(const std::string& host, int port, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0 || !found) {
        error = "cannot find host " + host + ": " + gai_strerror(code);
        return false;
    }
    std::memcpy(&system->address, found->ai_addr, sizeof system->address);
    freeaddrinfo(found);
    system->address.sin_port = htons(static_cast<unsigned short>(port));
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
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = systemError(errno);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Commands are a few bytes each: send them at once.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    system->fd = fd;
    const sockaddr* address = reinterpret_cast<const sockaddr*>(&system->address);
    if (::connect(fd, address, sizeof system->address) == 0) {
        state = State::Connected;
        return true;
    }
    if (errno == EINPROGRESS) {
        state = State::Connecting;
        return true;
    }
    error = systemError(errno);
    close();
    return false;
}

TcpConnection::State TcpConnection::poll(std::string& error)
{
    if (state != State::Connecting)
        return state;
    pollfd watched{system->fd, POLLOUT, 0};
    if (::poll(&watched, 1, 0) <= 0)
        return state;
    int code = 0;
    socklen_t size = sizeof code;
    getsockopt(system->fd, SOL_SOCKET, SO_ERROR, &code, &size);
    if (code != 0) {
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
    const ssize_t sent = ::send(system->fd, data, size, MSG_NOSIGNAL);
    if (sent >= 0)
        return static_cast<long>(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    error = systemError(errno);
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
        const ssize_t got = ::recv(system->fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            error.clear();
            close();
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        if (errno == EINTR)
            continue;
        error = systemError(errno);
        close();
        return false;
    }
    return true;
}

void TcpConnection::close()
{
    if (system->fd >= 0)
        ::close(system->fd);
    system->fd = -1;
    state = State::Closed;
}

}  // namespace democore
