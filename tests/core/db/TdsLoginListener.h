#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "LoopbackSocket.h"

namespace qs {

// What a SQL Server driver really sends at login, seen without a SQL
// Server: a listener on 127.0.0.1 that answers the driver's PRELOGIN with
// "no encryption", reads its LOGIN7 packet and hangs up. The login then
// fails on the driver's side; the listener keeps what it was sent.
class TdsLoginListener {
 public:
  struct Login {
    QString user;
    QString password;
    QString application;
    QString server;
    QString database;
  };

  TdsLoginListener() {
    socket_ = loopback::open();
    if (socket_ == loopback::kNone || !loopback::bind(socket_, 0) || ::listen(socket_, 4) != 0)
      return;
    port_ = loopback::portOf(socket_);
    if (port_ != 0) thread_ = std::thread([this] { serve(); });
  }
  ~TdsLoginListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ != loopback::kNone) loopback::close(socket_);
  }
  TdsLoginListener(const TdsLoginListener&) = delete;
  TdsLoginListener& operator=(const TdsLoginListener&) = delete;

  quint16 port() const { return port_; }
  // The login read, once the driver has given up on it.
  std::optional<Login> login() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return login_;
  }
  // Whether a driver connected at all.
  bool connected() const { return connected_; }

 private:
  using Socket = loopback::Socket;

  void serve() {
    while (!stop_) {
      pollfd wait{socket_, POLLIN, 0};
      if (loopback::poll(&wait, 1, 50) <= 0) continue;
      const Socket client = loopback::accept(socket_);
      if (client == loopback::kNone) continue;
      connected_ = true;
      talk(client);
      loopback::close(client);
    }
  }

  // One packet: its type and its payload. False when the driver hung up.
  bool readPacket(Socket client, quint8* type, QByteArray* payload) {
    payload->clear();
    for (;;) {
      QByteArray header = readExactly(client, 8);
      if (header.size() != 8) return false;
      *type = quint8(header[0]);
      const int length = qFromBigEndian<quint16>(header.constData() + 2);
      const QByteArray body = readExactly(client, length - 8);
      if (body.size() != length - 8) return false;
      payload->append(body);
      if (header[1] & 0x01) return true;  // end of message
    }
  }

  QByteArray readExactly(Socket client, int count) {
    QByteArray bytes;
    while (bytes.size() < count) {
      pollfd wait{client, POLLIN, 0};
      if (loopback::poll(&wait, 1, 5000) <= 0) break;
      char buffer[4096];
      const qint64 got = loopback::receive(client, buffer, qMin<int>(count - bytes.size(), 4096));
      if (got <= 0) break;
      bytes.append(buffer, int(got));
    }
    return bytes;
  }

  void talk(Socket client) {
    quint8 type = 0;
    QByteArray payload;
    if (!readPacket(client, &type, &payload) || type != 0x12) return;  // PRELOGIN
    // VERSION (offset 11, 6 bytes), ENCRYPTION (offset 17, 1 byte: not
    // supported), terminator; then their values.
    const QByteArray answer = QByteArray::fromHex(
        "00000b0006"
        "0100110001"
        "ff"
        "0f0007d00000"
        "02");
    QByteArray packet = QByteArray::fromHex("0401") + QByteArray(2, '\0') + QByteArray(4, '\0');
    qToBigEndian<quint16>(quint16(8 + answer.size()), packet.data() + 2);
    packet += answer;
    if (loopback::send(client, packet.constData(), int(packet.size())) != packet.size()) return;
    if (!readPacket(client, &type, &payload) || type != 0x10) return;  // LOGIN7
    Login login;
    login.user = field(payload, 40);
    login.password = field(payload, 44, true);
    login.application = field(payload, 48);
    login.server = field(payload, 52);
    login.database = field(payload, 68);
    std::lock_guard<std::mutex> lock(mutex_);
    login_ = login;
  }

  // The UTF-16LE text whose offset and length in characters stand at `at`;
  // a password's bytes each have their nibbles swapped and then XOR 0xA5.
  static QString field(const QByteArray& payload, int at, bool password = false) {
    if (payload.size() < at + 4) return {};
    const int offset = qFromLittleEndian<quint16>(payload.constData() + at);
    const int characters = qFromLittleEndian<quint16>(payload.constData() + at + 2);
    QByteArray bytes = payload.mid(offset, 2 * characters);
    if (password)
      for (char& c : bytes) {
        const quint8 b = quint8(c) ^ 0xA5;
        c = char(quint8((b << 4) | (b >> 4)));
      }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
  }

  Socket socket_ = loopback::kNone;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  mutable std::mutex mutex_;
  std::optional<Login> login_;
  std::thread thread_;
};

}  // namespace qs
