#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LoopbackSocket.h"

namespace qs {

// A port on 127.0.0.1 that refuses every connection for a while, as a server
// that is still starting does, and then forwards each one it accepts to
// `targetPort` on 127.0.0.1, counting them.
class LateForwarder {
 public:
  LateForwarder(std::chrono::milliseconds closedFor, quint16 targetPort)
      : port_(freePort()), target_(targetPort) {
    thread_ = std::thread([this, closedFor] { serve(closedFor); });
  }
  ~LateForwarder() {
    stop_ = true;
    thread_.join();
    for (std::thread& pump : pumps_) pump.join();
  }
  LateForwarder(const LateForwarder&) = delete;
  LateForwarder& operator=(const LateForwarder&) = delete;

  quint16 port() const { return port_; }
  int accepted() const { return accepted_; }

 private:
  using Socket = loopback::Socket;

  // One the system hands out and takes back: nothing listens there.
  static quint16 freePort() {
    const Socket s = loopback::open();
    const quint16 port = loopback::bind(s, 0) ? loopback::portOf(s) : 0;
    loopback::close(s);
    return port;
  }

  void serve(std::chrono::milliseconds closedFor) {
    std::this_thread::sleep_for(closedFor);
    const Socket listener = loopback::open();
    loopback::reuseAddress(listener);
    if (!loopback::bind(listener, port_) || ::listen(listener, 8) != 0) {
      loopback::close(listener);
      return;
    }
    while (!stop_) {
      pollfd p{listener, POLLIN, 0};
      if (loopback::poll(&p, 1, 50) <= 0) continue;
      const Socket client = loopback::accept(listener);
      if (client == loopback::kNone) continue;
      ++accepted_;
      const Socket server = loopback::open();
      if (!loopback::connect(server, target_)) {
        loopback::close(server);
        loopback::close(client);
        continue;
      }
      pumps_.emplace_back([this, client, server] { pump(client, server); });
    }
    loopback::close(listener);
  }

  // Copies bytes both ways until either side hangs up.
  void pump(Socket a, Socket b) {
    char buffer[16384];
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    while (!stop_) {
      if (loopback::poll(p, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const qint64 n = loopback::receive(p[i].fd, buffer, int(sizeof buffer));
        if (n <= 0 || loopback::send(p[1 - i].fd, buffer, int(n)) != n) {
          loopback::close(a);
          loopback::close(b);
          return;
        }
      }
    }
    loopback::close(a);
    loopback::close(b);
  }

  const quint16 port_;
  const quint16 target_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> accepted_ = 0;
  std::thread thread_;
  std::vector<std::thread> pumps_;  // touched by the serving thread only, joined after it
};

}  // namespace qs
