#pragma once
// Finds a host's first IPv4 address for a TCP connection. POSIX (<netdb.h>)
// and Winsock (<ws2tcpip.h>) declare getaddrinfo alike, so both systems'
// socket files share this lookup: each includes its own socket headers
// before this one and says how a lookup's error code reads.

#include <cstring>
#include <string>

namespace democore {

// The address with the port set; false, with the reason, when the host is
// not found.
inline bool lookUpIpv4(const std::string& host, int port, sockaddr_in& address, std::string (*errorText)(int),
                       std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0 || !found) {
        error = "cannot find host " + host + ": " + errorText(code);
        return false;
    }
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<unsigned short>(port));
    return true;
}

}  // namespace democore
