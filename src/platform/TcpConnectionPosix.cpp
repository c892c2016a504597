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

#include "platform/Ipv4Lookup.h"
#include "platform/TcpConnection.h"

namespace democore {

struct TcpConnection::System {
    int fd = -1;
    sockaddr_in address{};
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

bool TcpConnection::lookUp(const std::string& host, int port, std::string& error)
{
    const auto lookupErrorText = [](int code) { return std::string(gai_strerror(code)); };
    return lookUpIpv4(host, port, system->address, lookupErrorText, error);
}

TcpConnection::Outcome TcpConnection::openAndConnect(std::string& error)
{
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

long TcpConnection::sendSome(const char* data, std::size_t size)
{
    return ::send(system->fd, data, size, MSG_NOSIGNAL);
}

long TcpConnection::receiveSome(char* buffer, std::size_t size)
{
    ssize_t read = 0;
    do {
        read = ::recv(system->fd, buffer, size, 0);
    } while (read < 0 && errno == EINTR);
    return read;
}

void TcpConnection::closeSocket()
{
    if (system->fd >= 0)
        ::close(system->fd);
    system->fd = -1;
}

}  // namespace democore
