// What the in-process flow tests share: a suite's lab with the main
// dialog in this process and the flows' first steps through it, and a watch
// on what the screen showed of an apply page while the wizard worked, also
// inside its pumped waits, and what its log held.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ApsimHarness.h"
#include "CApplyPage.h"
#include "CMainDlg.h"
#include "CWirelessPage.h"
#include "CWizardFrame.h"
#include "GroupNamePage.h"
#include "InProcessFlows.h"
#include "MainDialogUnderTest.h"
#include "SnmpSession.h"
#include "SplitLines.h"
#include "TempDir.h"
#include "WizardFlows.h"

namespace inproc {

// What the screen showed every 50 ms of platform time while it lived, also
// inside the waits of a run: whether the first apply page was the shown
// page of its shown frame, and its log then.
class ScreenWatch {
 public:
  struct Sight {
    bool shown;
    std::string log;
  };
  ScreenWatch(CWizardFrame* frame, int applyIndex) : frame_(frame), index_(applyIndex) {
    watching_ = this;
    timer_ = ::SetTimer(nullptr, 0, 50, Tick);
  }
  ~ScreenWatch() {
    ::KillTimer(nullptr, timer_);
    watching_ = nullptr;
  }
  // A line holding `text` was in the log while the page showed.
  bool SawShown(const std::string& text) const {
    for (const Sight& sight : seen)
      if (sight.shown && sight.log.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Seen() const {
    std::string all;
    for (const Sight& sight : seen) all += (sight.shown ? "shown:\n" : "hidden:\n") + sight.log;
    return all;
  }
  std::vector<Sight> seen;

  void Look() {
    // A page whose window is gone (the dialog ended) is off the screen.
    auto* apply = dynamic_cast<CApplyPage*>(frame_->Page(index_));
    const bool there = apply && apply->GetSafeHwnd();
    const bool shown = there && frame_->IsWindowVisible() && frame_->CurrentIndex() == index_ &&
                       apply->IsWindowVisible() && apply->m_log.IsWindowVisible();
    std::string log = there ? ApplyLog(frame_, index_) : std::string();
    if (seen.empty() || seen.back().shown != shown || seen.back().log != log) {
      seen.push_back({shown, std::move(log)});
      if (onChange) onChange(seen.back());
    }
  }
  // Called with each new sight, as the operator sees it.
  std::function<void(const Sight&)> onChange;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (watching_) watching_->Look();
  }
  static ScreenWatch* watching_;
  CWizardFrame* frame_;
  int index_;
  UINT_PTR timer_ = 0;
};
inline ScreenWatch* ScreenWatch::watching_ = nullptr;

// The log as the page last showed it before the flow went.
inline std::string LastShownLog(const ScreenWatch& watch) {
  for (auto sight = watch.seen.rbegin(); sight != watch.seen.rend(); ++sight)
    if (sight->shown) return sight->log;
  return std::string();
}
inline size_t CountLines(const std::string& log, const std::string& text) {
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

inline std::string LastLine(const std::string& log) {
  const std::vector<std::string> lines = SplitLines(log);
  return lines.empty() ? std::string() : lines.back();
}

// A suite's lab: simulated access points started from a scenario at a clock
// scale, the SNMP session, the operator and the main dialog in this process.
// The steps of a suite build on each other, so its tests share them.
class LabSuite : public ::testing::Test {
 protected:
  static void OpenLab(const std::string& scenario, int clockScale) {
    testkit::SetClockScale(clockScale);
    dir_ = new TempDir;
    sim_ = new ApsimHarness(*dir_, scenario, {"--time-scale", std::to_string(clockScale)});
    if (!sim_->Ready()) return;
    UseTheBuiltProgramFolder(theApp);
    if (!SnmpSessionInit(dir_->path().c_str(), "")) return;
    operator_ = new Operator;
    ready_ = dialog_.Open();
  }
  static void CloseLab() {
    dialog_.Close();
    delete operator_;
    operator_ = nullptr;
    SnmpSessionExit();
    testkit::ResetWindows();
    testkit::SetProgramPath("");
    delete sim_;
    sim_ = nullptr;
    delete dir_;
    dir_ = nullptr;
    testkit::SetClockScale(1);
  }
  void SetUp() override {
    ASSERT_STREQ(std::getenv("TRELLIAN_NETNS"), "inside") << "run through tools/netns-run";
    ASSERT_TRUE(ready_) << (sim_ ? sim_->Errors() : std::string());
  }

  static CWizardFrame* Frame(int flow) { return dialog_->Frame(flow); }
  static std::string SnmpOf(const std::string& mac) { return sim_->State(mac)["snmp_status"]; }

  // A run ends with its last line, whatever it says, and the frame enabled.
  static bool RunEnds(CWizardFrame* frame, int index) {
    const std::string done = theApp.Text("IDS_STR_DONE").GetString();
    const CString failedFormat = theApp.Text("IDS_STR_DONE_FAILED");
    const std::string failed = failedFormat.Left(failedFormat.Find('%')).GetString();  // up to the count
    return testkit::PumpUntil(
        [&] {
          const std::string last = LastLine(ApplyLog(frame, index));
          return (last == done || last.rfind(failed, 0) == 0) && frame->IsWindowEnabled();
        },
        kApplyLimitMs);
  }
  // The create flow from its first page through the first run; the first
  // device is the Master, the devices keep their addresses.
  static void CreateFirstRun(const char* name, const char* password, const std::vector<const char*>& macs) {
    ClickOn(dialog_->m_btnCreate);
    CWizardFrame* frame = Frame(CMainDlg::kCreateFlow);
    ASSERT_TRUE(frame->IsWindowVisible());
    ASSERT_NO_FATAL_FAILURE(NameTheGroup(frame, name, password));
    ASSERT_NO_FATAL_FAILURE(MembersAndFirstRun(frame, macs));
  }
  // The group name page, then the scan to its end.
  static void NameTheGroup(CWizardFrame* frame, const char* name, const char* password) {
    ASSERT_EQ(frame->CurrentIndex(), kCreateGroupName);
    auto* group = dynamic_cast<CGroupNamePage*>(frame->Page(kCreateGroupName));
    ASSERT_NE(group, nullptr);
    TypeInto(group->m_edtName, name);
    TypeInto(group->m_edtPassword, password);
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), kCreateScan) << ::testing::PrintToString(operator_->boxes);
    ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(frame->Page(kCreateScan)))) << sim_->Log();
  }
  // From the scan's result: the devices dragged in, the first the Master, the
  // first run to its end (the Next after it is the caller's).
  static void MembersAndFirstRun(CWizardFrame* frame, const std::vector<const char*>& macs) {
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), kCreateMembers) << ::testing::PrintToString(operator_->boxes);
    auto* members = dynamic_cast<CMemberPage*>(frame->Page(kCreateMembers));
    ASSERT_NE(members, nullptr);
    for (const char* mac : macs) ASSERT_NO_FATAL_FAILURE(DragIn(members, mac));
    ASSERT_NO_FATAL_FAILURE(ChooseRole(members, macs[0], "Master"));
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), kCreateFirstApply) << ::testing::PrintToString(operator_->boxes);
    ASSERT_TRUE(RunEnds(frame, kCreateFirstApply)) << ApplyLog(frame, kCreateFirstApply) << sim_->Log();
  }
  // The modify flow: the scan, the group opened with its password, a new
  // password typed when one is given, the first run to its end.
  static void ModifyFirstRun(const char* group, const char* password, const char* newPassword = nullptr) {
    ClickOn(dialog_->m_btnModify);
    CWizardFrame* frame = Frame(CMainDlg::kModifyFlow);
    ASSERT_TRUE(frame->IsWindowVisible());
    ASSERT_EQ(frame->CurrentIndex(), kModifyScan);
    ASSERT_NO_FATAL_FAILURE(OpenAndRun(frame, group, password, newPassword));
  }
  // From the modify scan (running or ended) through the first run.
  static void OpenAndRun(CWizardFrame* frame, const char* group, const char* password, const char* newPassword) {
    ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(frame->Page(kModifyScan)))) << sim_->Log();
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), kModifyMembers) << ::testing::PrintToString(operator_->boxes);
    auto* members = dynamic_cast<CModifyMembersPage*>(frame->Page(kModifyMembers));
    ASSERT_NE(members, nullptr);
    operator_->groupPassword = password;
    OpenGroup(members, group);
    ASSERT_EQ(WindowText(members->m_editGroupName), group) << ::testing::PrintToString(operator_->boxes);
    if (newPassword) TypeInto(members->m_editGroupPassword, newPassword);
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), kModifyFirstApply) << ::testing::PrintToString(operator_->boxes);
    ASSERT_TRUE(RunEnds(frame, kModifyFirstApply)) << ApplyLog(frame, kModifyFirstApply) << sim_->Log();
  }
  // Next from the first run to the wireless page, which has read the Master.
  static void OnToWireless(CWizardFrame* frame, int firstApply, int wirelessIndex) {
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), wirelessIndex) << ApplyLog(frame, firstApply);
    auto* wireless = dynamic_cast<CWirelessPage*>(frame->Page(wirelessIndex));
    ASSERT_NE(wireless, nullptr);
    ASSERT_TRUE(testkit::PumpUntil([&] { return wireless->GetReadState() == CWirelessPage::kRead; }, kScanLimitMs))
        << sim_->Log();
  }
  // On the wireless page: `ssid` typed and Next, which starts the second run.
  static void OnToSecondRun(CWizardFrame* frame, int wirelessIndex, int secondApply, const char* ssid) {
    auto* wireless = dynamic_cast<CWirelessPage*>(frame->Page(wirelessIndex));
    ASSERT_NE(wireless, nullptr);
    TypeInto(wireless->m_edSsid, ssid);
    ASSERT_NO_FATAL_FAILURE(NextFromWireless(frame, wirelessIndex));
    ASSERT_EQ(frame->CurrentIndex(), secondApply) << ::testing::PrintToString(operator_->boxes);
  }
  // The dialog ended by Exit or a close; a new one stands in for the next step.
  static void ExpectEndedAndOpenAgain() {
    EXPECT_TRUE(PlatformDialogEnded(dialog_->GetSafeHwnd(), nullptr));
    ASSERT_TRUE(dialog_.Open());
  }

  static inline TempDir* dir_ = nullptr;
  static inline ApsimHarness* sim_ = nullptr;
  static inline Operator* operator_ = nullptr;
  static inline MainDialogUnderTest dialog_;
  static inline bool ready_ = false;
};

}  // namespace inproc
