// The end of a scan under a flood of bogus announcements: a hostile peer
// announces M distinct MACs that no device has (17-byte texts) while the
// status flow's scan page scans with the two discovery tasks, and K scans run
// one after the other on the same tasks, as the main dialog's scans do. For
// each scan: the answers the result names as set aside, the real time of the
// last tick (the one that merges the lists and writes the result, on the GUI
// thread), and the length of the result text. Then the peak resident set size
// of this process.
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
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "CDiscoveryTask.h"
#include "CWizardApp.h"
#include "HostilePeer.h"
#include "PageRegistry.h"
#include "ScanPages.h"
#include "TestKit.h"
#include "WizardRes.h"

CWizardApp theApp;

namespace {

using RealClock = std::chrono::steady_clock;

const int kFloodAhead = 100;  // announcements on their way at most: well below what a socket holds

// The status scan page with the real time of the tick that ends its scan.
class TimedScanPage : public CStatusScanPage {
 public:
  double endMs = -1;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    const bool scanning = IsScanning();
    const RealClock::time_point start = RealClock::now();
    CScanPage::OnTimer(id);
    if (scanning && !IsScanning()) endMs = std::chrono::duration<double, std::milli>(RealClock::now() - start).count();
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

}  // namespace

int main(int argc, char** argv) {
  int macs = 42000, scans = 3, scale = 2;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--macs") == 0 && i + 1 < argc)
      macs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--scans") == 0 && i + 1 < argc)
      scans = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
      scale = std::atoi(argv[++i]);
    else
      usage = true;
  }
  const char* netns = std::getenv("TRELLIAN_NETNS");
  if (usage || !netns || std::strcmp(netns, "inside") != 0 || scale < 1 || macs < 0 || scans < 1) {
    std::fprintf(stderr, "usage: tools/netns-run %s [--macs M] [--scans K] [--scale S]\n", argv[0]);
    return 2;
  }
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
    std::printf("MACs flooded per scan M        %d\n", macs);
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
