// The wizard on the wireless settings page while a stream of datagrams hits
// its SNMP session's socket: the longest time the GUI thread stayed away
// from its message loop. The main dialog runs in this process against two
// simulated access points (tools/apsim) in a private network, as the page
// tests drive it: the create flow (or, with --modify, the modify flow) up to
// the wireless page, whose read goes over SNMP to the Master; a new SSID
// typed; then Next, whose first Set (the SSID's) the Master loses on every
// try (fault lose_set=dot11Ssid:4), so that a request stays pending on the
// session, its resends and time-outs due, while the stream runs.
//
// Once the Set is pending, N sender threads (3 unless told) send datagrams
// at the session's socket as fast as they can for S seconds (3 unless
// told) from 127.0.0.1: well-formed SNMP v1 Response messages whose request
// ids no request has (100000 and up; the session's run 1000..32767). The
// session's 20 ms event timer reads them on the GUI thread. The same Next
// with no stream at all, on a lab started afresh, is the baseline. For each
// it prints:
//
//  - the longest time the thread stayed away from its message loop
//    (testkit::QueueAbsenceWatch, on the platform clock) while the stream
//    ran; and from the stream's start to the write's end, and to its box
//    answered (which takes in making and showing the box on the thread);
//  - when the write ended, in ms after Next: its four tries of 2.5 s each
//    make about 10 s, unless a stream keeps the time-outs from being judged;
//  - what the page ended with: its write state, the box it showed, and the
//    frame's page; then the Sets the Master lost;
//  - under the stream, the send rate the sender threads achieved (sends
//    that succeeded per second; the kernel drops what the socket has no
//    room for).
//
// The way to the page runs on a clock sped up 20 times (the platform clock
// and the simulator's), as the page tests run it; from Next to the end of
// the write the platform clock runs at real speed, scale 1, so that the
// absences and the write's time are real milliseconds. The simulator keeps
// its own scale: the fault counts datagrams, not time. The watch takes a
// wait for input as time away too, so this program's loop waits in slices
// of 1 ms: what is left in the baseline is the handlers' own time.
//
// The lab binds the QUAV ports and broadcasts, so it runs only inside a
// private network (tools/netns-run). From a release tree without
// sanitizers (the tests' helpers drive the wizard, so the tree builds them,
// whether or not it builds the tests):
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTRELLIAN_BENCH=ON
//   cmake --build build/release -j3 --target wireless_stream_bench
//   tools/netns-run build/release/bin/wireless_stream_bench [--seconds S] [--threads N] [--modify] 2>/dev/null
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CVHException.h"
#include "DatagramStream.h"
#include "CWizardApp.h"
#include "LoopbackUdp.h"
#include "PageRegistry.h"
#include "Snmp.h"
#include "SnmpMessage.h"
#include "SnmpSession.h"
#include "TempDir.h"
#include "TestKit.h"
#include "WirelessFlowLab.h"

CWizardApp theApp;

namespace {

using bench::Datagram;
using bench::MsBetween;
using bench::RealClock;
using bench::DatagramStream;

constexpr const char* kNewSsid = "StreamedNet";
// Every try of the SSID's Set lost: the first and its three resends.
constexpr const char* kMasterFaults = "lose_set=dot11Ssid:4";
// The longest wait for input in one go, in ms of the platform clock.
constexpr DWORD kWaitSliceMs = 1;
// Waits only a hang reaches, in real time.
constexpr double kStartLimitMs = 10000, kWriteLimitMs = 120000;

// The global session's socket address; false before the session.
bool SessionSocket(sockaddr_in& bound) {
  if (!SnmpGlobalSession) return false;
  bound = sockaddr_in{};
  int length = sizeof bound;
  return getsockname(static_cast<SOCKET>(SnmpGlobalSession->get_socket()), reinterpret_cast<sockaddr*>(&bound),
                     &length) == 0 &&
         bound.sin_family == AF_INET && bound.sin_port != 0;
}
// Where the stream goes: the session's own address, or the loopback when
// it listens on every address.
bool SessionAddress(sockaddr_in& to) {
  if (!SessionSocket(to)) return false;
  if (to.sin_addr.s_addr == htonl(INADDR_ANY)) to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return true;
}

std::string AddressText(const sockaddr_in& a) {
  const unsigned long ip = ntohl(a.sin_addr.s_addr);
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." + std::to_string((ip >> 8) & 255) +
         "." + std::to_string(ip & 255) + ":" + std::to_string(ntohs(a.sin_port));
}

// The lab's helpers say what went wrong through gtest's assertions, which
// outside a test would only be counted: here they are caught and printed,
// so that a flow that stopped short says where.
bool Step(const char* what, const std::function<void()>& step) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter catcher(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    step();
  }
  bool ok = true;
  for (int i = 0; i < failures.size(); ++i) {
    const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
    if (!failure.failed()) continue;
    ok = false;
    std::printf("  %s failed: %s:%d: %s\n", what, failure.file_name() ? failure.file_name() : "?",
                failure.line_number(), failure.message());
  }
  return ok;
}

const char* WriteStateName(CWirelessPage::WriteState state) {
  switch (state) {
    case CWirelessPage::kNotWritten: return "not written";
    case CWirelessPage::kWriting: return "still writing";
    case CWirelessPage::kWritten: return "written";
    case CWirelessPage::kWriteFailed: return "write failed";
  }
  return "?";
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '|');
  return text;
}

// What one Next left.
struct Outcome {
  bool ok = false;
  // From the stream's start (the baseline's nominal one): to its end, to
  // the end of the write, and to the box answered (its window made and
  // shown on the thread, and its modal loop).
  unsigned long long absentDuringStream = 0, absentToWriteEnd = 0, absentToBox = 0;
  double writeEndedMs = -1;  // after Next; negative when it never ended
  std::string ended;         // what the page ended with, on one line
  int setsLost = 0;
  double sendRate = 0;
};

class WirelessStreamBench : public inproc::WirelessFlowLab {
 public:
  static bool Open() {
    try {
      if (!Step("opening the lab", [] { SetUpTestSuite(); })) return false;
    } catch (CVHException* e) {
      std::printf("  the SNMP session did not open (%d: %s)\n", e->GetCode(), e->GetMessage().GetString());
      e->Delete();
      return false;
    }
    if (!ready_) std::printf("  the lab did not open: %s\n", sim_ ? sim_->Errors().c_str() : "no simulator");
    return ready_;
  }
  static void Close() { TearDownTestSuite(); }
  static int Scale() { return kClockScale; }

  // A lab afresh, the flow to the wireless page and its read, a new SSID
  // typed; then Next at real speed, with the stream of `pool` (none when
  // empty) once the Set is pending, until the write has ended and its box
  // has been answered; then the flow is cancelled.
  static Outcome Run(bool modify, const std::vector<Datagram>& pool, int threads, double seconds) {
    Outcome out;
    FlowPages p;
    if (!Step("the way to the wireless page", [&] {
          ASSERT_NO_FATAL_FAILURE(StartDevices(modify, kMasterFaults));
          size_t entered = 0;
          ASSERT_NO_FATAL_FAILURE(ToTheWirelessPage(modify, p, entered));
          ASSERT_TRUE(WirelessRead(p)) << sim_->Log();
          inproc::TypeInto(p.Wireless()->m_edSsid, kNewSsid);
        }))
      return out;
    CWirelessPage* page = p.Wireless();
    sockaddr_in to{};
    if (!SessionAddress(to)) {
      std::printf("  the SNMP session's socket has no address\n");
      return out;
    }
    const size_t boxes = operator_->boxes.size();
    const size_t nextAt = sim_->Log().size();

    testkit::SetClockScale(1);
    testkit::AdvanceClock(1000);  // never a double click with an earlier one
    const RealClock::time_point pressed = RealClock::now();
    RealClock::time_point writeEnded{};
    bool sawWriting = false;
    std::unique_ptr<testkit::QueueAbsenceWatch> absence;
    // The write has ended once the page left kWriting; Next is done with
    // once the frame has moved on or the box has been answered.
    auto ended = [&] {
      const CWirelessPage::WriteState state = page->GetWriteState();
      if (state == CWirelessPage::kWriting) {
        sawWriting = true;
        return false;
      }
      if (sawWriting && writeEnded == RealClock::time_point{}) {
        writeEnded = RealClock::now();
        if (absence) out.absentToWriteEnd = absence->Longest();
      }
      return sawWriting && (p.frame->CurrentIndex() != p.wireless || operator_->boxes.size() > boxes);
    };
    Press(p.frame->m_btnNext);
    const bool started = DispatchUntil(
        [&] { return ended() || sawWriting || operator_->boxes.size() > boxes; }, kStartLimitMs);
    if (!started || !sawWriting) {
      testkit::SetClockScale(kClockScale);
      std::printf("  Next did not start the write (%s)%s%s\n", WriteStateName(page->GetWriteState()),
                  operator_->boxes.size() > boxes ? "; box: " : "",
                  operator_->boxes.size() > boxes ? OneLine(operator_->boxes.back()).c_str() : "");
      return out;
    }
    {
      absence = std::make_unique<testkit::QueueAbsenceWatch>();
      DatagramStream stream(pool, threads, to, seconds);
      bool writeDone = false;
      DispatchUntil(
          [&] {
            writeDone = writeDone || ended();
            return RealClock::now() >= stream.end;
          },
          MsBetween(RealClock::now(), stream.end) + kWriteLimitMs);
      out.absentDuringStream = absence->Longest();
      writeDone = writeDone || DispatchUntil(ended, kWriteLimitMs);
      out.absentToBox = absence->Longest();
      absence.reset();
      stream.Join();
      out.sendRate = stream.streaming() ? stream.PerSecond() : 0;
      out.ok = writeDone;
    }
    testkit::SetClockScale(kClockScale);
    if (writeEnded != RealClock::time_point{}) out.writeEndedMs = MsBetween(pressed, writeEnded);

    out.ended = WriteStateName(page->GetWriteState());
    out.ended += "; box: ";
    out.ended += operator_->boxes.size() > boxes ? OneLine(operator_->boxes.back()) : std::string("none");
    out.ended += p.frame->CurrentIndex() == p.wireless ? "; the frame stays on the wireless page"
                                                        : "; the frame moved on to page " +
                                                              std::to_string(p.frame->CurrentIndex());
    out.setsLost = CountIn(sim_->Log().substr(nextAt), "snmp lose set of");

    // Out of the flow, so that the next run starts from the main dialog.
    if (p.frame->IsWindowVisible()) {
      inproc::ClickOn(p.frame->m_btnCancel);
      testkit::PumpUntil([&] { return !p.frame->IsWindowVisible(); }, 60000);
      if (p.frame->IsWindowVisible()) {
        std::printf("  the flow did not close on Cancel\n");
        out.ok = false;
      }
    }
    return out;
  }

 private:
  // A click of the mouse on the button, left in the queue.
  static void Press(CWnd& button) {
    CRect rc;
    button.GetClientRect(&rc);
    testkit::Click(button.m_hWnd, rc.CenterPoint());
  }
  // Dispatches the thread's messages one at a time, as the program's loop
  // does, until `done` holds or `limitMs` of real time has passed. The
  // absence watch hears a wait only as a look where it begins and one where
  // it ends, so the whole of a wait counts as time away: the waits here are
  // short, so that a figure of a few ms means the handlers, not the wait.
  static bool DispatchUntil(const std::function<bool()>& done, double limitMs) {
    const RealClock::time_point start = RealClock::now();
    while (!done()) {
      if (MsBetween(start, RealClock::now()) >= limitMs) return false;
      MSG msg;
      if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      } else {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitSliceMs, QS_ALLINPUT);
      }
    }
    return true;
  }
};

void Print(const Outcome& out, double seconds) {
  char during[64];
  std::snprintf(during, sizeof during, "during the stream's %.1f s", seconds);
  std::printf("  longest away from the message loop:\n");
  std::printf("    %-48s %6llu ms\n", during, out.absentDuringStream);
  std::printf("    %-48s %6llu ms\n", "from the stream's start to the write's end", out.absentToWriteEnd);
  std::printf("    %-48s %6llu ms\n", "from the stream's start to its box answered", out.absentToBox);
  if (out.writeEndedMs >= 0)
    std::printf("  %-50s %6.0f ms after Next\n", "the write ended", out.writeEndedMs);
  else
    std::printf("  %-50s  NEVER\n", "the write ended");
  std::printf("  the page ended with: %s\n", out.ended.c_str());
  std::printf("  Sets the Master lost: %d\n", out.setsLost);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  int threads = 3;
  bool modify = false, usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--modify") == 0)
      modify = true;
    else
      usage = true;
  }
  const char* netns = std::getenv("TRELLIAN_NETNS");
  if (usage || !(seconds > 0) || threads < 1 || !netns || std::strcmp(netns, "inside") != 0) {
    std::fprintf(stderr, "usage: tools/netns-run %s [--seconds S] [--threads N] [--modify]\n", argv[0]);
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  setenv("TRELLIAN_DISPLAY", "headless", 1);
  // The simulator and the program's files (language, skin) are the build's,
  // beside this program; what the wizard keeps between runs goes to a
  // folder of this run's own, not the user's.
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  setenv("TRELLIAN_BINARY_DIR", bin.parent_path().c_str(), 1);
  TempDir state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  RegisterWizardPages();

  const std::vector<Datagram> responses = bench::StrayResponses();
  if (responses.empty()) {
    std::fprintf(stderr, "the Response messages could not be encoded\n");
    return 2;
  }
  std::printf("wireless settings page, %s flow; the Master loses every try of the SSID's Set (%s)\n",
              modify ? "modify" : "create", kMasterFaults);
  std::printf("clock scale: %d on the way to the page, 1 from Next to the write's end (the measured part)\n",
              WirelessStreamBench::Scale());
  std::printf("stream: %d sender threads, %.1f s, SNMP v1 Responses to no request (%zu bytes) from 127.0.0.1; %u CPUs\n",
              threads, seconds, responses.front().size(), std::thread::hardware_concurrency());

  bool ok = WirelessStreamBench::Open();
  if (ok) {
    sockaddr_in bound{}, to{};
    if (SessionSocket(bound) && SessionAddress(to))
      std::printf("the wizard's SNMP session socket: %s; the stream goes to %s\n", AddressText(bound).c_str(),
                  AddressText(to).c_str());
    const std::vector<Datagram> none;
    const struct {
      const char* name;
      const std::vector<Datagram>* pool;
    } runs[] = {
        {"no stream (baseline)", &none},
        {"under the stream", &responses},
    };
    for (const auto& run : runs) {
      std::printf("\n%s:\n", run.name);
      const Outcome out = WirelessStreamBench::Run(modify, *run.pool, threads, seconds);
      if (out.ended.empty()) {
        ok = false;
        continue;
      }
      Print(out, seconds);
      if (!run.pool->empty()) std::printf("  %-50s %6.0f datagrams/s\n", "send rate", out.sendRate);
      ok = ok && out.ok;
    }
  }
  WirelessStreamBench::Close();
  return ok ? 0 : 1;
}
