#pragma once

// The few BSD socket calls the tests' stand-in servers make, on 127.0.0.1,
// the same on Linux and on Windows (Winsock, started once here).

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <QtGlobal>

namespace qs::loopback {

#ifdef _WIN32
using Socket = SOCKET;
inline const Socket kNone = INVALID_SOCKET;
inline void close(Socket s) { ::closesocket(s); }
inline Socket open() {
  // A local static is initialised once even when threads race here; if startup fails, every later
  // open() returns kNone.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started ? ::socket(AF_INET, SOCK_STREAM, 0) : kNone;
}
inline Socket accept(Socket listener) { return ::accept(listener, nullptr, nullptr); }
inline int poll(pollfd* fds, int count, int ms) { return ::WSAPoll(fds, ULONG(count), ms); }
#else
using Socket = int;
inline constexpr Socket kNone = -1;
inline void close(Socket s) { ::close(s); }
// Close-on-exec keeps a child process from inheriting the socket and holding its port.
inline Socket open() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline Socket accept(Socket listener) {
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}
inline int poll(pollfd* fds, int count, int ms) { return ::poll(fds, nfds_t(count), ms); }
#endif

inline sockaddr_in address(quint16 port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Network byte order: port 258 (0x0102) is stored as bytes 01 02.
  a.sin_port = htons(port);
  return a;
}
// Port 0 lets the system choose a free one, which portOf() then reads.
inline bool bind(Socket s, quint16 port) {
  const sockaddr_in a = address(port);
  return ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}
inline bool connect(Socket s, quint16 port) {
  const sockaddr_in a = address(port);
  return ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}
// The port the system gave the bound socket `s`; 0 when it cannot say.
inline quint16 portOf(Socket s) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0) return 0;
  return ntohs(a.sin_port);
}
inline void reuseAddress(Socket s) {
  const int yes = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
}
// 0 means the peer closed its side; fewer than `size` bytes may arrive, so exact reads need a
// loop.
inline qint64 receive(Socket s, char* buffer, int size) { return ::recv(s, buffer, size, 0); }
inline qint64 send(Socket s, const char* bytes, int size) { return ::send(s, bytes, size, 0); }

}  // namespace qs::loopback
