// The end of a scan under a flood of bogus announcements: a hostile peer
// announces M distinct MACs that no device has (17-byte texts) while the
// status flow's scan page scans with the two discovery tasks, and K scans run
// one after the other on the same tasks, as the main dialog's scans do. For
// each scan: the answers the result names as set aside, the real time of the
// last tick (the one that merges the lists and writes the result, on the GUI
// thread), and the length of the result text. Then the peak resident set size
// of this process.
//
// With --forged N the answers pass every check instead: N forged RIZ-4410
// devices each announce themselves once and answer the scan's Discover (and
// its resend, where it does not name them), during the program's first scan.
// It prints the longest stretch of real time in which the GUI thread's queue
// never emptied (nothing else could be painted or timed then), with the
// thread's CPU time in it (which tells its work from a loaded machine's wait
// for a CPU), how late past its nominal 40 s / S the scan ended, the rows
// the scan hands to the next page, and the GUI thread's CPU time per answer
// near the 2,000th and the 40,000th answer the peer sent (both kinds counted
// together; 2,000 answers around each).
//
// The page binds the QUAV ports and broadcasts, so it runs only inside a
// private network (tools/netns-run). The flood goes out as fast as the page
// takes it in (HostilePeer.h), so that the kernel drops none; it must end
// within the listen window of a scan after the first, 20 s / S. From a
// release tree without sanitizers:
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTRELLIAN_BENCH=ON -DTRELLIAN_TESTS=OFF
//   cmake --build build/release -j3 --target scan_flood_bench
//   tools/netns-run build/release/bin/scan_flood_bench [--macs M] [--scans K] [--scale S] 2>/dev/null
//   tools/netns-run build/release/bin/scan_flood_bench --forged 40000 [--scale S] 2>/dev/null
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CDiscoveryTask.h"
#include "CWizardApp.h"
#include "DialogPagesRes.h"
#include "HostilePeer.h"
#include "PageRegistry.h"
#include "ScanPages.h"
#include "TestKit.h"
#include "WizardRes.h"

CWizardApp theApp;

namespace {

using RealClock = std::chrono::steady_clock;

const int kFloodAhead = 100;  // announcements on their way at most: well below what a socket holds

double MsBetween(RealClock::time_point from, RealClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The status scan page with the real time of the tick that ends its scan.
class TimedScanPage : public CStatusScanPage {
 public:
  double endMs = -1;
  RealClock::time_point endedAt;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    const bool scanning = IsScanning();
    const RealClock::time_point start = RealClock::now();
    CScanPage::OnTimer(id);
    if (scanning && !IsScanning()) {
      endedAt = RealClock::now();
      endMs = MsBetween(start, endedAt);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedScanPage, CStatusScanPage)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// The count at the head of the result's second line, or -1.
int SetAsideCount(const CString& result) {
  const int line = result.Find('\n');
  return line < 0 ? -1 : std::atoi(result.Mid(line + 1).GetString());
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Pumps the thread's messages as the program's loop does until `done` holds
// (or `limitMs` of real time passed), timing each stretch from the first
// message after an empty queue to the next empty queue, and noting the
// thread's CPU time against the count `sent` gives.
struct MeasuredPump {
  double longestBusyMs = 0;
  double longestBusyCpuMs = 0;  // of it, on the CPU: the rest the thread waited for one
  std::vector<std::pair<int, double>> cpuAtSent;  // (sent, CPU ms), sent rising

  bool Run(const std::function<bool()>& done, const std::function<int()>& sent, double limitMs) {
    const RealClock::time_point start = RealClock::now();
    RealClock::time_point busySince;
    double busySinceCpu = 0;
    bool busy = false;
    for (;;) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!busy) {
          busySince = RealClock::now();
          busySinceCpu = ThreadCpuMs();
        }
        busy = true;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        const int count = sent();
        if (cpuAtSent.empty() || count >= cpuAtSent.back().first + 50) cpuAtSent.emplace_back(count, ThreadCpuMs());
      } else {
        const double stretch = busy ? MsBetween(busySince, RealClock::now()) : 0;
        if (stretch > longestBusyMs) {
          longestBusyMs = stretch;
          longestBusyCpuMs = ThreadCpuMs() - busySinceCpu;
        }
        busy = false;
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      }
      if (MsBetween(start, RealClock::now()) > limitMs) return false;
    }
  }
  // CPU ms per answer over the answers sent from `around` - 1,000 to
  // `around` + 1,000; negative when the flood did not get that far.
  double CostNear(int around) const {
    auto at = [this](int count) {
      for (const auto& sample : cpuAtSent)
        if (sample.first >= count) return sample;
      return std::make_pair(-1, 0.0);
    };
    const auto from = at(around - 1000), to = at(around + 1000);
    if (from.first < 0 || to.first <= from.first) return -1;
    return (to.second - from.second) / (to.first - from.first);
  }
};

// The program's first scan under N forged devices; true when it ended.
bool ForgedScan(TimedScanPage& page, HostilePeer& peer, int devices, int scale) {
  const double nominalMs = 1.0 * CScanPage::kTicksPerScan * CScanPage::kTickMs / scale;
  // A box would wait for a person: each is answered at once, and counted.
  std::vector<std::string> boxes;
  testkit::ModalHandler answer([&boxes](HWND box) {
    char text[256] = "";
    if (HWND words = ::GetDlgItem(box, IDC_MSGBOX_TEXT)) ::GetWindowTextA(words, text, sizeof text);
    boxes.push_back(text);
    testkit::Answer(box, IDOK);
    testkit::Answer(box, IDC_MSGBOX_SINGLE_OK);
  });
  peer.Forge(devices, true, true);
  const RealClock::time_point start = RealClock::now();
  page.OnEnterPage();
  MeasuredPump pump;
  const bool ended = pump.Run([&] { return !page.IsScanning(); },
                              [&] { return peer.ForgedAnnounced() + peer.ForgedAnswered(); }, 10 * 60 * 1000.0);
  const CString result = page.StatusText();
  std::printf("forged devices N                  %d (announced %d, answers sent %d)\n", devices,
              peer.ForgedAnnounced(), peer.ForgedAnswered());
  std::printf("longest stretch, queue not empty  %.1f ms (%.1f ms of it on the CPU)\n", pump.longestBusyMs,
              pump.longestBusyCpuMs);
  std::printf("end of scan                       %.1f ms past its nominal %.0f ms%s\n",
              ended ? MsBetween(start, page.endedAt) - nominalMs : -1.0, nominalMs, ended ? "" : " (DID NOT END)");
  std::printf("tick that ended it                %.1f ms\n", page.endMs);
  std::printf("rows handed on                    %d group records, %d device records\n",
              int(page.m_groupList.GetCount()), int(page.m_deviceList.GetCount()));
  CString shown = result;
  shown.Replace("\n", " / ");
  std::printf("result                            %s\n", shown.GetString());
  std::printf("message boxes opened              %d%s%s\n", int(boxes.size()), boxes.empty() ? "" : ": ",
              boxes.empty() ? "" : boxes.front().c_str());
  for (int around : {2000, 40000}) {
    const double cost = pump.CostNear(around);
    if (cost < 0)
      std::printf("CPU per answer near %-6d        (the flood did not get that far)\n", around);
    else
      std::printf("CPU per answer near %-6d        %.4f ms\n", around, cost);
  }
  peer.Forge(0, false, false);
  return ended;
}

}  // namespace

int main(int argc, char** argv) {
  int macs = 42000, scans = 3, scale = 2, forged = 0;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--macs") == 0 && i + 1 < argc)
      macs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--scans") == 0 && i + 1 < argc)
      scans = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
      scale = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--forged") == 0 && i + 1 < argc)
      forged = std::atoi(argv[++i]);
    else
      usage = true;
  }
  const char* netns = std::getenv("TRELLIAN_NETNS");
  if (usage || !netns || std::strcmp(netns, "inside") != 0 || scale < 1 || macs < 0 || scans < 1 || forged < 0) {
    std::fprintf(stderr, "usage: tools/netns-run %s [--macs M] [--scans K] [--scale S] [--forged N]\n", argv[0]);
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  setenv("TRELLIAN_DISPLAY", "headless", 1);
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  testkit::SetProgramPath((bin / "Trellian").string());
  theApp.SetupLanguage();
  RegisterWizardPages();
  testkit::SetClockScale(scale);

  HostilePeer peer;
  if (!peer.bound()) {
    std::fprintf(stderr, "the hostile peer could not bind its port\n");
    return 2;
  }
  bool ok = true;
  {
    CDiscoveryTask listen(CDiscoveryTask::kListen);
    CDiscoveryTask broadcast(CDiscoveryTask::kBroadcast);
    CWnd host;
    host.CreateEx(0, nullptr, "scan", WS_POPUP, 0, 0, 640, 440, nullptr, nullptr);
    TimedScanPage page;
    page.Create(IDD_PAGE_STATUS_SCAN, &host);
    page.m_pDiscoveryA = &listen;
    page.m_pDiscoveryB = &broadcast;
    std::printf("clock scale S                  %d\n", scale);
    if (forged > 0) {
      ok = ForgedScan(page, peer, forged, scale);
      testkit::PumpUntil([&] { return listen.IsDone() && broadcast.IsDone(); }, 10u * 60u * 1000u);
      scans = 0;
    } else {
      std::printf("MACs flooded per scan M        %d\n", macs);
    }
    for (int scan = 1; scan <= scans; ++scan) {
      page.endMs = -1;
      page.OnEnterPage();
      peer.Flood(macs, kFloodAhead);
      const bool ended = testkit::PumpUntil(
          [&] {
            peer.Received(page.SetAside().Count());
            return !page.IsScanning();
          },
          10u * 60u * 1000u);
      const CString result = page.StatusText();
      std::printf("scan %d: set aside %6d   end of scan %9.1f ms   result text %8d bytes   flood sent %s\n", scan,
                  SetAsideCount(result), page.endMs, result.GetLength(), peer.Flooded() == macs ? "whole" : "PART");
      ok = ok && ended && peer.Flooded() == macs;
      testkit::PumpUntil([&] { return listen.IsDone() && broadcast.IsDone(); }, 10u * 60u * 1000u);
    }
    rusage resources{};
    getrusage(RUSAGE_SELF, &resources);
    std::printf("peak resident set size        %.1f MB\n", resources.ru_maxrss / 1024.0);
    page.DestroyWindow();
    host.DestroyWindow();
  }
  return ok ? 0 : 1;
}
