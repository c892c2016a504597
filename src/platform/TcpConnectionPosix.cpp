// The TCP connection's POSIX calls: a socket in O_NONBLOCK mode, connect
// completing in the background (EINPROGRESS) and polled with a zero timeout;
// sends never raise SIGPIPE.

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

#include "platform/TcpConnection.h"

namespace democore {

struct TcpConnection::System {
    int fd = -1;
    sockaddr_in address{};
    bool resolved = false;
};

// A call that did not go through: still under way (a connect in progress, a
// full or empty buffer), or failed for good.
TcpConnection::Outcome TcpConnection::lastFailure(std::string& error)
{
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return Outcome::WouldBlock;
    error = std::strerror(errno);
    return Outcome::Failed;
}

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

TcpConnection::Outcome TcpConnection::openAndConnect(std::string& error)
{
    if (!system->resolved) {
        error = "no address to connect to";
        return Outcome::Failed;
    }
    system->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (system->fd < 0) {
        error = std::strerror(errno);
        return Outcome::Failed;
    }
    fcntl(system->fd, F_SETFL, fcntl(system->fd, F_GETFL) | O_NONBLOCK);
    // Commands are a few bytes each: send them at once.
    const int on = 1;
    setsockopt(system->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const sockaddr* address = reinterpret_cast<const sockaddr*>(&system->address);
    if (::connect(system->fd, address, sizeof system->address) == 0)
        return Outcome::Done;
    return lastFailure(error);
}

TcpConnection::Outcome TcpConnection::connectResult(std::string& error)
{
    pollfd watched{system->fd, POLLOUT, 0};
    if (::poll(&watched, 1, 0) <= 0)
        return Outcome::WouldBlock;
    int code = 0;
    socklen_t size = sizeof code;
    getsockopt(system->fd, SOL_SOCKET, SO_ERROR, &code, &size);
    if (code == 0)
        return Outcome::Done;
    error = std::strerror(code);
    return Outcome::Failed;
}

TcpConnection::Outcome TcpConnection::sendSome(const char* data, std::size_t size, std::size_t& sent,
                                               std::string& error)
{
    const ssize_t written = ::send(system->fd, data, size, MSG_NOSIGNAL);
    if (written >= 0) {
        sent = static_cast<std::size_t>(written);
        return Outcome::Done;
    }
    return lastFailure(error);
}

TcpConnection::Outcome TcpConnection::receiveSome(char* buffer, std::size_t size, std::size_t& got, std::string& error)
{
    ssize_t read = 0;
    do {
        read = ::recv(system->fd, buffer, size, 0);
    } while (read < 0 && errno == EINTR);
    if (read > 0) {
        got = static_cast<std::size_t>(read);
        return Outcome::Done;
    }
    if (read == 0)
        return Outcome::PeerClosed;
    return lastFailure(error);
}

void TcpConnection::closeSocket()
{
    if (system->fd >= 0)
        ::close(system->fd);
    system->fd = -1;
}

}  // namespace democore
