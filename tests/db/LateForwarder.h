/*
 * Plays a server that comes up late. The constructor picks a free port and starts a serving
 * thread, which sleeps through the closed period, then listens and gives each accepted connection,
 * paired with a new one to the target port, a pump thread of its own. The threads share stop_,
 * which they look at between polls of at most 50 ms. Destruction sets it and joins the serving
 * thread, then the pumps.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace qs {

// A port on 127.0.0.1 that refuses every connection for a while, as a server
// that is still starting does, and then forwards each one it accepts to
// `targetPort` on 127.0.0.1, counting them.
class LateForwarder {
 public:
  LateForwarder(std::chrono::milliseconds closedFor, quint16 targetPort)
      : port_(freePort()), target_(targetPort) {
    // Started in the body rather than in the initialiser list: pumps_ is declared after thread_
    // and must exist before serve() runs.
    thread_ = std::thread([this, closedFor] { serve(closedFor); });
  }
  ~LateForwarder() {
    stop_ = true;
    // stop_ does not cut the opening sleep short, so destruction during the closed period waits
    // for the rest of it.
    thread_.join();
    for (std::thread& pump : pumps_) pump.join();
  }
  LateForwarder(const LateForwarder&) = delete;
  LateForwarder& operator=(const LateForwarder&) = delete;

  quint16 port() const { return port_; }
  int accepted() const { return accepted_; }

 private:
  static sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
  }
  // One the system hands out and takes back: nothing listens there.
  static quint16 freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose; getsockname then writes its choice over the 0 here.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
  }

  void serve(std::chrono::milliseconds closedFor) {
    std::this_thread::sleep_for(closedFor);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(port_);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0) {
      ::close(listener);
      return;
    }
    while (!stop_) {
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // Counted before the target is tried, so a connection that the target refuses counts as
      // well.
      ++accepted_;
      const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in to = loopback(target_);
      if (::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(server);
        ::close(client);
        continue;
      }
      pumps_.emplace_back([this, client, server] { pump(client, server); });
    }
    ::close(listener);
  }

  // Copies bytes both ways until either side hangs up.
  void pump(int a, int b) {
    char buffer[16384];
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    while (!stop_) {
      if (::poll(p, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        // A hang-up or an error is read too: read() then gives 0 or -1 once no data is left, which
        // ends the pump.
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
        if (n <= 0 || ::write(p[1 - i].fd, buffer, size_t(n)) != n) {
          ::close(a);
          ::close(b);
          return;
        }
      }
    }
    ::close(a);
    ::close(b);
  }

  const quint16 port_;
  const quint16 target_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> accepted_ = 0;
  std::thread thread_;
  std::vector<std::thread> pumps_;  // touched by the serving thread only, joined after it
};

}  // namespace qs
