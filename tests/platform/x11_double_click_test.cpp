// A double click is told by the X server's time of each press: a program
// whose GUI thread is busy while the user clicks reads both presses at once,
// and still takes two clicks a second apart as two clicks and two presses
// 200 ms apart as a double click. The program (x11_click_window) runs as a
// process of its own on a private Xvfb; the presses go in through XTEST, and
// the server's own time of each is read back through XInput2's raw events.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ApsimHarness.h"
#include "StopChild.h"
#include "WinUser.h"
#include "XDriver.h"
#include "Xvfb.h"

// Xlib last: its macros (None, Status, True...) clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

// The click window program, with a pipe to its standard input and one from
// its standard output.
class ClickWindowProgram {
 public:
  explicit ClickWindowProgram(const std::string& display) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]), close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string program = BuiltProgram("x11_click_window");
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(display.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~ClickWindowProgram() {
    Finish();
    if (from_ >= 0) close(from_);
  }
  bool Started() const { return pid_ > 0; }

  // Ends its input, which closes the window, and waits (real time) for it to
  // end: its exit status, or -1 when it had to be stopped.
  int Finish() {
    if (to_ >= 0) close(to_);
    to_ = -1;
    if (pid_ <= 0) return -1;
    int status = -1;
    for (int waited = 0; waited < 10000; waited += 10) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    StopChild(pid_);
    pid_ = -1;
    return -1;
  }

  void Send(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // The next line it writes; empty when none comes within `ms` of real time.
  std::string NextLine(int ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd p{from_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return "";
      char chunk[256];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    while (static_cast<int>(lines.size()) < count) lines.push_back(NextLine());
    return lines;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

// A person at the display who clicks through XTEST and learns when the server
// took each press of the first button, from the raw events every client that
// selects them on the root window gets, whoever the press goes to.
class ClockedUser {
 public:
  explicit ClockedUser(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    int event, error, major = 2, minor = 2;
    if (!dpy_ || !XQueryExtension(dpy_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(dpy_, &major, &minor) != Success) {
      Close();
      return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(dpy_, DefaultRootWindow(dpy_), &mask, 1);
    XSync(dpy_, False);
  }
  ~ClockedUser() { Close(); }
  bool Ready() const { return dpy_ != nullptr; }

  // Two clicks at `at`, the second pressed `apartMs` after the first is let
  // go (the server waits that long before it takes it). Returns the server's
  // times of the two presses.
  std::vector<Time> TwoClicks(XDriver::Point at, int apartMs) {
    XTestFakeMotionEvent(dpy_, -1, at.x, at.y, 0);
    XTestFakeButtonEvent(dpy_, 1, True, 0);
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    XTestFakeButtonEvent(dpy_, 1, True, static_cast<unsigned long>(apartMs));
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    XSync(dpy_, False);  // answered once the server has taken all four
    std::vector<Time> presses;
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      XGenericEventCookie* cookie = &ev.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(dpy_, cookie)) continue;
      const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
      if (cookie->evtype == XI_RawButtonPress && raw->detail == 1) presses.push_back(raw->time);
      XFreeEventData(dpy_, cookie);
    }
    return presses;
  }

 private:
  void Close() {
    if (dpy_) XCloseDisplay(dpy_);
    dpy_ = nullptr;
  }

  ::Display* dpy_;
  int opcode_ = 0;
};

TEST(X11DoubleClick, PressesAreTimedByTheServerHoweverLateTheBusyProgramReadsThem) {
  Xvfb server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  ClickWindowProgram program(server.name());
  ASSERT_TRUE(program.Started());
  XDriver driver(server.name());
  ASSERT_TRUE(driver.Ready());
  const unsigned long window = driver.WaitForWindow("Click window", 10000);
  ASSERT_NE(window, 0u) << "the click window did not come up";
  const XDriver::Box box = driver.Geometry(window);
  ClockedUser user(server.name());
  ASSERT_TRUE(user.Ready()) << "no XInput2 on the server";

  const struct {
    const char* what;
    int apartMs;
  } cases[] = {{"a second apart", 1000}, {"200 ms apart", 200}};
  const DWORD doubleClickMs = GetDoubleClickTime();
  int spot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A loaded server may take the second press later than asked: then the
    // presses are tried again, so that the case is still seen. Each try's
    // outcome is checked against the server's own times; the case counts
    // once a try landed on its side of the double-click time.
    const bool wantDouble = static_cast<DWORD>(c.apartMs) <= doubleClickMs;
    bool landed = false;
    for (int attempt = 0; attempt < 10 && !landed; ++attempt) {
      // Each pair somewhere else, so that it cannot pair with the one before.
      const XDriver::Point at{box.x + 20 + 12 * spot++, box.y + 20};
      program.Send("hold");
      ASSERT_EQ(program.NextLine(), "held");
      const std::vector<Time> presses = user.TwoClicks(at, c.apartMs);
      program.Send("free");
      ASSERT_EQ(presses.size(), 2u) << "the server did not report both presses";
      const DWORD apart = static_cast<DWORD>(presses[1] - presses[0]);
      const bool dbl = apart <= doubleClickMs;
      const std::vector<std::string> lines = program.Lines(5);
      const std::vector<std::string> expected = {"freed", "down", "up", dbl ? "double" : "down", "up"};
      EXPECT_EQ(lines, expected) << "presses " << apart << " ms apart by the server";
      printf("%s: the server took the presses %u ms apart; the program's second press: %s\n", c.what,
             static_cast<unsigned>(apart), lines[3].c_str());
      landed = dbl == wantDouble;
    }
    EXPECT_TRUE(landed) << "no try had the server take the presses " << (wantDouble ? "within" : "beyond")
                        << " the double-click time of " << doubleClickMs << " ms";
  }
  EXPECT_EQ(program.Finish(), 0);
}

}  // namespace
