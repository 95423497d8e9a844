// One create run of a full group (32 members) through both apply instances,
// against simulated access points on a clock sped up S times (the platform
// clock and the simulator alike). The engine's fixed waits (DelayPumpMessages)
// take their nominal length N divided by S; what the run spends besides them
// is its own work: with T the real time from the first instance's
// WM_PAGE_START to the second instance's last line and W the real time inside
// the waits, the figure is (T - W) / N, the engine's own time per unit of
// wait it promises the operator (aim: under 1 per cent). Also the peak
// resident set size of this process over the run (the simulator not
// counted). With --loss P the simulator loses P per cent of the datagrams
// it sends (what the program receives), so that the figure includes the
// requests sent again and the searches for devices whose answers were lost;
// the last line of each run says which devices, if any, failed, and how many
// is printed for both runs.
//
// With --lost-answers it measures instead what a lost answer costs: a group
// of three is created once with every answer heard and once per case below
// with every copy of one answer of the Master lost (the device carries the
// request out). For each case it prints the time from the first line of the
// step whose answer was lost to its last line, each run's time from its
// entry to its last line, and what the loss adds to them against the run
// without loss; all in platform time, which is a real network's time at any
// scale (aim: a lost answer adds at most about 15 s to its step). A run
// looks at its QUAV tasks every 5 s, so its time moves in steps of 5 s.
//
// The apply page binds the QUAV ports and broadcasts, so it runs only inside
// a private network (tools/netns-run). From a release tree without
// sanitizers:
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTRELLIAN_BENCH=ON -DTRELLIAN_TESTS=OFF
//   cmake --build build/release -j3 --target apply_run_bench
//   tools/netns-run build/release/bin/apply_run_bench [--scale S] [--loss P | --lost-answers]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ApsimHarness.h"
#include "CApplyPage.h"
#include "CDeviceRecord.h"
#include "CWizardApp.h"
#include "CWizardFrame.h"
#include "DelayPumpMessages.h"
#include "DeviceTask.h"
#include "PageRegistry.h"
#include "SnmpSession.h"
#include "TempDir.h"
#include "TestKit.h"
#include "UiPlatform.h"
#include "WizardRes.h"

CWizardApp theApp;

namespace {

using RealClock = std::chrono::steady_clock;

const int kMembers = 32;
const int kLostAnswerMembers = 3;

struct Waits {
  bool measuring = false;
  double nominalMs = 0;  // N
  double realMs = 0;     // W
  int count = 0;
} g_waits;

void CountWait(int n, double realMs) {
  if (!g_waits.measuring) return;
  g_waits.nominalMs += n * 10.0;
  g_waits.realMs += realMs;
  ++g_waits.count;
}

// A log line and the platform time it was added at.
struct StampedLine {
  DWORD tick;
  std::string text;
};

// The lines added to the logs of the instances of a run, stamped; the
// instances' logs are the only ones watched.
struct LineStamps {
  std::mutex lock;
  HWND logs[2] = {};
  std::vector<StampedLine> lines[2];

  void Watch(UINT msg, HWND hwnd, LPARAM lParam) {
    if (msg != LB_ADDSTRING || !lParam) return;
    std::lock_guard<std::mutex> guard(lock);
    for (int run = 0; run < 2; ++run) {
      if (hwnd != logs[run]) continue;
      // A stored line begins with its two colour bytes.
      const char* text = reinterpret_cast<const char*>(lParam);
      for (int skip = 0; skip < 2 && *text && static_cast<unsigned char>(*text) < ' '; ++skip) ++text;
      lines[run].push_back({GetTickCount(), text});
    }
  }
} g_stamps;

// The apply page with the moments of T stamped, and its run's platform time.
class TimedApplyPage : public CApplyPage {
 public:
  RealClock::time_point started, ended;
  DWORD startTick = 0, endTick = 0;
  bool done = false;

  void SetBusy(BOOL busy) override {
    CApplyPage::SetBusy(busy);
    if (busy) return;
    endTick = GetTickCount();
    if (m_nSecondRun) ended = RealClock::now();  // right after the last line
    done = true;
  }

 protected:
  LRESULT OnPageStartTimed(WPARAM wParam, LPARAM lParam) {
    startTick = GetTickCount();
    if (!m_nSecondRun) {
      started = RealClock::now();
      g_waits.measuring = true;
    }
    return OnPageStart(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedApplyPage, CApplyPage)
  ON_MESSAGE(WM_PAGE_START, OnPageStartTimed)
END_MESSAGE_MAP()

struct Instance {
  CWnd host;
  TimedApplyPage page;

  explicit Instance(int secondRun) {
    host.CreateEx(0, nullptr, "apply", WS_POPUP, 0, 0, 640, 440, nullptr, nullptr);
    page.m_nSecondRun = secondRun;
    page.Create(IDD_PAGE_APPLY, &host);
    page.m_strGroupName = "Lobby";
    page.m_strGroupPassword = "grouppass";
  }
  ~Instance() {
    page.DestroyWindow();
    host.DestroyWindow();
  }
  bool Run() {
    page.OnEnterPage();
    return testkit::PumpUntil([this] { return page.done; }, 60u * 60u * 1000u);
  }
  CString LastLine() {
    CString line;
    if (page.m_log.GetCount() > 0) page.m_log.GetLineText(page.m_log.GetCount() - 1, line);
    return line;
  }
  double RunSeconds() const { return (page.endTick - page.startTick) / 1000.0; }
};

std::string Mac(int i) {
  char mac[13];
  std::snprintf(mac, sizeof mac, "000D88C001%02X", i);
  return mac;
}

// What a create run of both instances left.
struct GroupRun {
  bool ok = false;
  bool clean = false;  // the second run's last line says all steps are done
  double realMs = 0;   // T
  double runSeconds[2] = {};
  size_t failed[2] = {};
  std::string lastLines[2];
  std::vector<StampedLine> lines[2];
};

// A group of `members` fresh devices, the first the Master with
// `masterFaults`, created through both instances.
GroupRun RunGroup(int members, int scale, const std::string& loss, const std::string& masterFaults) {
  GroupRun out;
  TempDir dir;
  std::string scenario;
  for (int i = 0; i < members; ++i) {
    scenario += "[device]\nmac = " + Mac(i) + "\nip = 10.250.0." + std::to_string(101 + i) + "\n";
    if (i == 0 && !masterFaults.empty()) scenario += "faults = " + masterFaults + "\n";
  }
  ApsimHarness sim(dir, scenario, {"--time-scale", std::to_string(scale), "--loss-answers", loss});
  if (!sim.Ready()) {
    std::fprintf(stderr, "the simulated devices did not start: %s\n", sim.Errors().c_str());
    return out;
  }
  {
    auto first = std::make_unique<Instance>(0);
    auto second = std::make_unique<Instance>(1);
    {
      std::lock_guard<std::mutex> guard(g_stamps.lock);
      g_stamps.logs[0] = first->page.m_log.m_hWnd;
      g_stamps.logs[1] = second->page.m_log.m_hWnd;
      g_stamps.lines[0].clear();
      g_stamps.lines[1].clear();
    }
    for (int i = 0; i < members; ++i) {
      auto* r = new CDeviceRecord;
      r->m_strMac = Mac(i).c_str();
      r->m_strIp.Format("10.250.0.%d", 101 + i);
      r->m_strRole = i ? "Slave" : "Master";
      r->m_nAutoIp = 1;
      r->m_strNewIp = "10.250.0.21";
      r->m_strNewNetmask = "255.255.255.0";
      r->m_strNewGateway = "10.250.0.1";
      r->m_strGroupName = "Lobby";
      r->m_strGroupPassword = "grouppass";
      first->page.m_groupList.AddTail(r);
    }
    out.ok = first->Run() && first->page.OnNextPage() == 4;
    if (out.ok) {
      CWizardFrame::CopyRecordList(second->page.m_groupList, first->page.m_groupList);
      second->page.SetSnmpTarget(first->page.m_strAgentIp, first->page.m_strReadCommunity,
                                 first->page.m_strWriteCommunity);
      out.ok = second->Run();
    }
    g_waits.measuring = false;
    const CString last = second->LastLine();
    // Under loss a run may end naming the devices that failed; it still ends.
    out.clean = last == theApp.Text("IDS_STR_DONE");
    out.ok = out.ok && (out.clean || last.Find("failed:") >= 0);
    out.realMs = std::chrono::duration<double, std::milli>(second->page.ended - first->page.started).count();
    out.runSeconds[0] = first->RunSeconds();
    out.runSeconds[1] = second->RunSeconds();
    out.failed[0] = first->page.FailedDevices().size();
    out.failed[1] = second->page.FailedDevices().size();
    out.lastLines[0] = first->LastLine().GetString();
    out.lastLines[1] = last.GetString();
    {
      std::lock_guard<std::mutex> guard(g_stamps.lock);
      for (int run = 0; run < 2; ++run) out.lines[run] = g_stamps.lines[run];
      g_stamps.logs[0] = g_stamps.logs[1] = nullptr;
    }
    second->page.m_groupList.RemoveAll();
    CWizardPage::FreeRecordList(&first->page.m_groupList);
  }
  testkit::PumpUntil([] { return CDeviceTask::LiveCount() == 0; }, 60000);
  return out;
}

int MeasureEngineTime(int scale, const std::string& loss) {
  SetDelayObserver(CountWait);
  const GroupRun run = RunGroup(kMembers, scale, loss, "");
  SetDelayObserver(nullptr);
  std::printf("clock scale S                  %d\n", scale);
  std::printf("answers lost                   %s %%\n", loss.c_str());
  std::printf("waits                          %d\n", g_waits.count);
  std::printf("N (nominal wait)               %.0f ms\n", g_waits.nominalMs);
  std::printf("W (real time in waits)         %.0f ms\n", g_waits.realMs);
  std::printf("T (first start to last line)   %.0f ms\n", run.realMs);
  std::printf("(T - W) / N                    %.3f %%\n", 100.0 * (run.realMs - g_waits.realMs) / g_waits.nominalMs);
  rusage resources{};
  getrusage(RUSAGE_SELF, &resources);
  std::printf("peak resident set size        %.1f MB\n", resources.ru_maxrss / 1024.0);
  std::printf("run ended with its last line   %s\n", run.ok ? "yes" : "NO");
  std::printf("devices failed, first/second   %zu / %zu\n", run.failed[0], run.failed[1]);
  std::printf("first run's last line          %s\n", run.lastLines[0].c_str());
  std::printf("last line                      %s\n", run.lastLines[1].c_str());
  return run.ok ? 0 : 1;
}

// One answer of the Master whose every copy is lost, and the step that
// waits for it: its lines in the run (0 the first, 1 the second) hold
// `step` and `who`, the Master's MAC or, where a line names only the
// address, its new one. A step whose first line is its outcome (a set-IP of
// a planned address) counts from the last line holding `after` before it.
struct LostAnswerCase {
  const char* name;
  const char* fault;
  int run;
  const char* step;
  const char* who;
  const char* after;
};

const char kMasterMac[] = "000D88C00100";
const char kMasterAt[] = "10.250.0.21:";

// The SNMP tries of one Set are four, as are the QUAV sends of one request;
// an answer of the second run is lost after the first run's four.
const LostAnswerCase kLostAnswerCases[] = {
    {"SNMP read (QUAV)", "drop_answers=4", 0, "reading the SNMP settings", kMasterMac, nullptr},
    {"SNMP-on Set (QUAV)", "drop_set=snmp_status:4", 0, "reading the SNMP settings", kMasterMac, nullptr},
    {"set-IP (QUAV)", "drop_set=ip:4", 0, "setting the IP address", kMasterMac, "reading the SNMP settings"},
    {"reboot (QUAV)", "drop_set=reboot:4", 0, "setting the IP address", kMasterMac, "reading the SNMP settings"},
    // The AP-mode read has no line of its own: the Master's group settings
    // count from the line that ends the restart wait before the chain.
    {"SNMP phase: AP-mode read", "drop_get=dot11ApMode:4", 0, "joining the AP Vezovi", kMasterMac,
     "Waiting for the access points"},
    {"SNMP phase: group settings", "drop_set=dot11APTrevakStatus:4", 0, "joining the AP Vezovi", kMasterMac,
     nullptr},
    {"SNMP phase: sync flags Set", "drop_set=dot11APTrevakSyncSSIDStatus:4", 0, "writing the synchronisation",
     kMasterAt, nullptr},
    {"SNMP phase: version Set", "drop_set=dot11APTrevakVersion:4", 0, "writing the AP Vezovi version", kMasterAt,
     nullptr},
    {"SNMP phase: login Set", "drop_set=usersPassword:4", 0, "writing the user name", kMasterAt, nullptr},
    {"SNMP phase: apply Set", "drop_set=deviceSettingApply:4", 0, "applying the settings", kMasterMac, nullptr},
    {"SNMP restart", "drop_set=deviceRestart:4", 0, "restarting the access point", kMasterMac, nullptr},
    {"second run's apply Set", "drop_set=deviceSettingApply:8", 1, "Applying the wireless settings", "", nullptr},
    {"SNMP-off Set (QUAV)", "drop_set=snmp_status:8", 1, "switching SNMP off", kMasterMac, nullptr},
};

// Where the step's time begins, and its last line; false when it has none.
bool StepLines(const GroupRun& run, const LostAnswerCase& c, const StampedLine** begin, const StampedLine** last) {
  *begin = *last = nullptr;
  const StampedLine* anchor = nullptr;
  for (const StampedLine& line : run.lines[c.run]) {
    if (line.text.find(c.step) != std::string::npos && line.text.find(c.who) != std::string::npos) {
      if (!*begin) *begin = c.after ? anchor : &line;
      *last = &line;
    } else if (c.after && !*last && line.text.find(c.after) != std::string::npos) {
      anchor = &line;
    }
  }
  return *begin && *last;
}

double StepSeconds(const GroupRun& run, const LostAnswerCase& c) {
  const StampedLine *begin, *last;
  return StepLines(run, c, &begin, &last) ? (last->tick - begin->tick) / 1000.0 : -1;
}

// The status the step's last line ends with (after "... ").
std::string StepOutcome(const GroupRun& run, const LostAnswerCase& c) {
  const StampedLine *begin, *last;
  if (!StepLines(run, c, &begin, &last)) return "(no line)";
  const size_t dots = last->text.rfind("... ");
  return dots == std::string::npos ? last->text : last->text.substr(dots + 4);
}

int MeasureLostAnswers(int scale) {
  std::printf("a group of %d at clock scale %d; platform seconds (a real network's time)\n", kLostAnswerMembers,
              scale);
  const GroupRun base = RunGroup(kLostAnswerMembers, scale, "0", "");
  if (!base.ok || !base.clean) {
    std::printf("the run without loss did not end clean: %s\n", base.lastLines[1].c_str());
    return 1;
  }
  std::printf("without loss: first run %.1f s, second run %.1f s\n\n", base.runSeconds[0], base.runSeconds[1]);
  std::printf("%-28s %-7s %-8s %-7s %-9s %-8s %-9s %-8s %s\n", "answer lost", "step s", "base s", "+step",
              "first s", "+first", "second s", "+second", "step's last status / the run's last line");
  bool ok = true;
  for (const LostAnswerCase& c : kLostAnswerCases) {
    const GroupRun run = RunGroup(kLostAnswerMembers, scale, "0", c.fault);
    const double step = StepSeconds(run, c), baseStep = StepSeconds(base, c);
    std::printf("%-28s %-7.1f %-8.1f %-+7.1f %-9.1f %-+8.1f %-9.1f %-+8.1f %s / %s\n", c.name, step, baseStep,
                step - baseStep, run.runSeconds[0], run.runSeconds[0] - base.runSeconds[0], run.runSeconds[1],
                run.runSeconds[1] - base.runSeconds[1], StepOutcome(run, c).c_str(), run.lastLines[1].c_str());
    ok = ok && run.ok;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 40;
  std::string loss = "0";
  bool lostAnswers = false;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
      scale = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--loss") == 0 && i + 1 < argc)
      loss = argv[++i];
    else if (std::strcmp(argv[i], "--lost-answers") == 0)
      lostAnswers = true;
    else
      usage = true;
  }
  const char* netns = std::getenv("TRELLIAN_NETNS");
  if (usage || !netns || std::strcmp(netns, "inside") != 0 || scale < 1 || (lostAnswers && loss != "0")) {
    std::fprintf(stderr, "usage: tools/netns-run %s [--scale S] [--loss P | --lost-answers]\n", argv[0]);
    return 2;
  }
  setenv("TRELLIAN_DISPLAY", "headless", 1);
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  setenv("TRELLIAN_BINARY_DIR", bin.parent_path().c_str(), 1);
  testkit::SetProgramPath((bin / "Trellian").string());
  theApp.SetupLanguage();
  RegisterWizardPages();
  testkit::SetClockScale(scale);

  TempDir dir;
  SnmpSessionInit(dir.path().c_str(), "");
  PlatformSetMessageSpy([](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) { g_stamps.Watch(msg, hwnd, lParam); });
  const int status = lostAnswers ? MeasureLostAnswers(scale) : MeasureEngineTime(scale, loss);
  PlatformSetMessageSpy(nullptr);
  SnmpSessionExit();
  return status;
}
