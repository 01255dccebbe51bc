#pragma once

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QByteArray>
#include <QPoint>
#include <cstdint>
#include <cstdlib>

namespace qs {

// The pointer of an X server moved and clicked as a mouse moves and clicks
// it, through the server's XTEST extension: the server makes the motion and
// the button events itself and sends them to the window under the pointer,
// whose program reads them from its connection like any other input. Its
// own connection to the display, so that it shares nothing with the program
// it clicks. The build packages hold libxcb without its XTEST binding, so the
// extension's one request used here, FakeInput, is sent as the binding would
// send it.
class FakePointer {
 public:
  explicit FakePointer(const QByteArray& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection_)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (screens.rem) root_ = screens.data->root;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &extension());
    available_ = root_ != 0 && xtest && xtest->present;
  }
  ~FakePointer() { xcb_disconnect(connection_); }
  FakePointer(const FakePointer&) = delete;
  FakePointer& operator=(const FakePointer&) = delete;

  bool available() const { return available_; }

  // The pointer to `at` on the screen (root coordinates).
  void moveTo(QPoint at) {
    fakeInput(XCB_MOTION_NOTIFY, 0, at);
    sync();
  }
  // The left button pressed and released where the pointer is, sent to the
  // server at once; not waited for, so that the clicked program's thread
  // goes straight back to its events.
  void click() {
    fakeInput(XCB_BUTTON_PRESS, 1);
    fakeInput(XCB_BUTTON_RELEASE, 1);
    xcb_flush(connection_);
  }

 private:
  static xcb_extension_t& extension() {
    static xcb_extension_t xtest = {"XTEST", 0};
    return xtest;
  }

  // XTEST's FakeInput: `type` an X event type, `detail` its button (or 0,
  // an absolute motion), at the current server time.
  void fakeInput(uint8_t type, uint8_t detail, QPoint at = {}) {
    struct Request {
      uint8_t majorOpcode;
      uint8_t minorOpcode;
      uint16_t length;
      uint8_t type;
      uint8_t detail;
      uint8_t pad0[2];
      uint32_t time;
      xcb_window_t root;
      uint8_t pad1[8];
      int16_t rootX;
      int16_t rootY;
      uint8_t pad2[7];
      uint8_t deviceId;
    } request{};
    static_assert(sizeof(Request) == 36, "FakeInput is 36 bytes");
    request.type = type;
    request.detail = detail;
    request.root = root_;
    request.rootX = int16_t(at.x());
    request.rootY = int16_t(at.y());
    static const xcb_protocol_request_t kFakeInput = {2, &extension(), 2 /* FakeInput */, 1};
    // xcb writes the opcodes and the length, and uses the two parts before
    // the request for its own header.
    iovec parts[4]{};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_send_request(connection_, 0, parts + 2, &kFakeInput);
  }
  // A request that waits for the server's answer: the ones before it are done.
  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  bool available_ = false;
};

}  // namespace qs
