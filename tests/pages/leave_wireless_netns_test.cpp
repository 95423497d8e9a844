// Leaving a flow from its wireless settings page, at several moments of the
// page's read of the Master (answered, every answer lost, the first answer
// lost; before, during and after the read's tries), by Cancel, Exit and
// another flow's button, in the create and the modify flow. The main dialog
// runs in this process against two simulated access points in a private
// network, started afresh for each case.
//
// Whatever the moment, the page's read ends with the page: no window opens
// while the pass switches SNMP off again, in its closing wait or after the
// flow has gone; no read of the page reaches the Master after the click; the
// thread never stays away from its message loop during the pass for as long
// as one try of the page's shortest read; and every device ends with SNMP
// off, as the pass's last line says. Each case prints how long the way out
// took and the longest absence from the loop.
//
// The create cases and the modify cases run in a process each (CTest cases
// leave_wireless_create and leave_wireless_modify).

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CMainDlg.h"
#include "CWirelessPage.h"
#include "CWizardApp.h"
#include "InProcessFlows.h"
#include "InProcessLab.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardFlows.h"

CWizardApp theApp;

namespace {

using namespace inproc;

const int kClockScale = 20;
const char kMaster[] = "000D88F50001", kSlave[] = "000D88F50002";
const char kMasterIp[] = "10.250.0.81", kSlaveIp[] = "10.250.0.82";
const char kDevicePassword[] = "factory-pw", kGroupPassword[] = "north-pw";

// The page's band read: 10 s a try, two tries (the list's time-out and
// retries), in platform time.
const DWORD kOneTryMs = 10000;

enum class Answers { kIntact, kLost, kFirstLost };
enum class Way { kCancel, kExit, kOtherFlow };
// When the operator leaves: as soon as the page shows, a time after it, or
// once the page shows what it read.
const DWORD kAtOnce = 0, kOnceFilled = ~DWORD(0);

struct Case {
  const char* name;
  bool modify;
  Answers answers;
  DWORD leaveAfterMs;
  Way way;
  // The page's reads the Master has received when the operator leaves
  // (waited for, so that none is on its way); -1: not known, one may be.
  int reads;
};

const char* FaultOf(Answers answers) {
  switch (answers) {
    case Answers::kLost: return "drop_get=dot11Band:1000";
    case Answers::kFirstLost: return "drop_get=dot11Band:1";
    case Answers::kIntact: break;
  }
  return nullptr;
}

// Two factory-fresh devices (create), or the group North of a Master and a
// Slave (modify); the Master's answers to reads of the band as the case says.
std::string Scenario(const Case& c) {
  std::string text;
  for (const char* mac : {kMaster, kSlave}) {
    const bool master = mac == kMaster;
    const char* password = c.modify ? kGroupPassword : kDevicePassword;
    text += std::string("[device]\nmac = ") + mac + "\nip = " + (master ? kMasterIp : kSlaveIp) +
            "\npassword = " + password + "\n";
    if (c.modify) {
      const std::string role = master ? "1" : "3";
      text += "announce = 1\nrole = " + role + "\ngroup_name = North\ngroup_status = 1\ngroup_password = " +
              password + "\ndot11APTrevakStatus = 1\ndot11APTrevakModeSelect = " + role +
              "\ndot11ApTrevakName = North\ndot11ApTrevakPassword = " + password + "\n";
    }
    if (master && FaultOf(c.answers)) text += std::string("faults = ") + FaultOf(c.answers) + "\n";
  }
  return text;
}

// The SNMP reads in a part of the simulator's log: a line each, answered or
// not (a lost answer has a line of its own besides).
int SnmpReads(const std::string& log) {
  int n = 0;
  for (const char* kind : {"snmp get at", "snmp getnext at", "snmp silent", "snmp error"})
    for (size_t at = log.find(kind); at != std::string::npos; at = log.find(kind, at + 1)) ++n;
  return n;
}

class LeaveWireless : public LabSuite {
 protected:
  static void SetUpTestSuite() {
    // The lab's first simulator is replaced by each case's own.
    OpenLab("[device]\nmac = 000D88F5FFFF\nip = 10.250.0.99\n", kClockScale);
  }
  static void TearDownTestSuite() { CloseLab(); }

  // Devices as the case wants them, in place of the last case's.
  static void StartDevices(const Case& c) {
    delete sim_;
    sim_ = new ApsimHarness(*dir_, Scenario(c), {"--time-scale", std::to_string(kClockScale)});
    ASSERT_TRUE(sim_->Ready()) << sim_->Errors();
  }
  // A flow that another case left showing finishes its scan first: the
  // flows' buttons wait for it.
  static void WaitForScans() {
    for (int flow : {CMainDlg::kCreateFlow, CMainDlg::kModifyFlow, CMainDlg::kStatusFlow}) {
      CWizardFrame* frame = Frame(flow);
      if (!frame->IsWindowVisible()) continue;
      auto* scan = dynamic_cast<CScanPage*>(frame->Page(frame->CurrentIndex()));
      if (scan) {
        ASSERT_TRUE(ScanEnds(scan));
      }
    }
  }

  // From the welcome screen through the first run to the wireless page,
  // which has just been entered; `entered` is where the simulator's log
  // stood then.
  static void ToTheWirelessPage(const Case& c, CWizardFrame*& frame, int& firstApply, int& wireless,
                                size_t& entered) {
    ASSERT_NO_FATAL_FAILURE(WaitForScans());
    operator_->devicePassword = kDevicePassword;
    if (c.modify) {
      ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North", kGroupPassword));
      frame = Frame(CMainDlg::kModifyFlow);
      firstApply = kModifyFirstApply;
      wireless = kModifyWireless;
    } else {
      ASSERT_NO_FATAL_FAILURE(CreateFirstRun("North", kGroupPassword, {kMaster, kSlave}));
      frame = Frame(CMainDlg::kCreateFlow);
      firstApply = kCreateFirstApply;
      wireless = kCreateWireless;
    }
    ASSERT_EQ(SnmpOf(kMaster), "1");
    ASSERT_EQ(SnmpOf(kSlave), "1");
    entered = sim_->Log().size();
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), wireless) << ApplyLog(frame, firstApply);
  }

  static CButton& ButtonOf(Way way, CWizardFrame* frame, bool modify) {
    switch (way) {
      case Way::kCancel: return frame->m_btnCancel;
      case Way::kExit: return dialog_->m_btnExit;
      case Way::kOtherFlow: break;
    }
    return modify ? dialog_->m_btnStatus : dialog_->m_btnModify;
  }

  static void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartDevices(c));
    CWizardFrame* frame = nullptr;
    int firstApply = 0, wireless = 0;
    size_t shownAt = 0;
    ASSERT_NO_FATAL_FAILURE(ToTheWirelessPage(c, frame, firstApply, wireless, shownAt));
    auto* page = dynamic_cast<CWirelessPage*>(frame->Page(wireless));
    ASSERT_NE(page, nullptr);
    auto readsSinceShown = [&] { return SnmpReads(sim_->Log().substr(shownAt)); };

    // The moment to leave.
    if (c.leaveAfterMs == kOnceFilled) {
      ASSERT_TRUE(testkit::PumpUntil([&] { return page->GetReadState() == CWirelessPage::kRead; }, kScanLimitMs))
          << sim_->Log();
    } else if (c.leaveAfterMs != kAtOnce) {
      testkit::PumpFor(c.leaveAfterMs);
      // Past both tries, the read has failed and said so on the page.
      if (c.leaveAfterMs > 2 * kOneTryMs) {
        ASSERT_TRUE(testkit::PumpUntil([&] { return page->GetReadState() != CWirelessPage::kReading; },
                                       kScanLimitMs));
      }
    }
    if (c.reads >= 0) {
      ASSERT_TRUE(testkit::PumpUntil([&] { return readsSinceShown() >= c.reads; }, kScanLimitMs)) << sim_->Log();
    }
    const size_t boxesBefore = operator_->boxes.size();
    const int askedBefore = operator_->devicePasswordsAsked;
    const int readsBefore = readsSinceShown();

    // The way out, at the clock's own speed: the pass's steps and any absence
    // from the loop are measured as they happen.
    auto watch = std::make_unique<ScreenWatch>(frame, firstApply);
    testkit::SetClockScale(1);
    testkit::AdvanceClock(1000);  // never a double click with an earlier one
    CButton& button = ButtonOf(c.way, frame, c.modify);
    CRect rc;
    button.GetClientRect(&rc);
    ULONGLONG took = 0, absent = 0;
    {
      testkit::QueueAbsenceWatch absence;
      const ULONGLONG start = GetTickCount64();
      testkit::Click(button.m_hWnd, rc.CenterPoint());
      testkit::PumpPending();
      took = GetTickCount64() - start;
      absent = absence.Longest();
    }
    testkit::SetClockScale(kClockScale);
    watch->Look();
    const size_t boxesInThePass = operator_->boxes.size() - boxesBefore;
    const bool offDoneShown = watch->SawShown(theApp.Text("IDS_STR_SNMP_OFF_DONE").GetString());
    const std::string seen = watch->Seen();
    watch.reset();  // the frame may go with the dialog

    // Long after every try of every read the page makes.
    testkit::AdvanceClock(250000);
    testkit::PumpFor(5000);

    std::printf("[ leaving  ] %s: took %llu ms, longest away from the loop %llu ms, windows opened %zu\n", c.name,
                static_cast<unsigned long long>(took), static_cast<unsigned long long>(absent),
                operator_->boxes.size() - boxesBefore);
    EXPECT_EQ(boxesInThePass, 0u) << ::testing::PrintToString(operator_->boxes);
    EXPECT_EQ(operator_->boxes.size(), boxesBefore) << "a window opened after the flow went: "
                                                    << ::testing::PrintToString(operator_->boxes);
    EXPECT_EQ(operator_->devicePasswordsAsked, askedBefore);
    // One try of the page's shortest read: no read of the page, answered or
    // not, ran inside the pass. A loaded machine's pause is far shorter at
    // the clock's own speed.
    EXPECT_LT(absent, kOneTryMs);
    // The read that may have been on its way at the click is the only one.
    EXPECT_LE(readsSinceShown(), readsBefore + (c.reads < 0 ? 1 : 0)) << sim_->Log().substr(shownAt);
    EXPECT_TRUE(offDoneShown) << seen;
    for (const char* mac : {kMaster, kSlave}) EXPECT_EQ(SnmpOf(mac), "0") << mac << "\n" << sim_->Log();
    EXPECT_FALSE(frame->IsWindowVisible());
    if (c.way == Way::kExit) {
      ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
    }
  }
};

TEST_F(LeaveWireless, Create) {
  const Case cases[] = {
      {"create, answers intact, Cancel as the page shows", false, Answers::kIntact, kAtOnce, Way::kCancel, -1},
      {"create, answers intact, Exit once the page is filled", false, Answers::kIntact, kOnceFilled, Way::kExit, -1},
      {"create, answers lost, the Modify button as the page shows", false, Answers::kLost, kAtOnce,
       Way::kOtherFlow, -1},
      {"create, answers lost, Cancel during the first try", false, Answers::kLost, 5000, Way::kCancel, 1},
      {"create, answers lost, Exit during the second try", false, Answers::kLost, 12000, Way::kExit, 2},
      {"create, answers lost, Cancel after both tries", false, Answers::kLost, 25000, Way::kCancel, 2},
      {"create, first answer lost, Cancel before the resend", false, Answers::kFirstLost, 5000, Way::kCancel, 1},
      {"create, first answer lost, the Modify button once filled", false, Answers::kFirstLost, kOnceFilled,
       Way::kOtherFlow, -1},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

TEST_F(LeaveWireless, Modify) {
  const Case cases[] = {
      {"modify, answers intact, the Status button as the page shows", true, Answers::kIntact, kAtOnce,
       Way::kOtherFlow, -1},
      {"modify, answers intact, Cancel once the page is filled", true, Answers::kIntact, kOnceFilled, Way::kCancel,
       -1},
      {"modify, answers lost, Exit as the page shows", true, Answers::kLost, kAtOnce, Way::kExit, -1},
      {"modify, answers lost, the Status button during the first try", true, Answers::kLost, 5000, Way::kOtherFlow,
       1},
      {"modify, answers lost, Cancel during the second try", true, Answers::kLost, 12000, Way::kCancel, 2},
      {"modify, answers lost, Exit after both tries", true, Answers::kLost, 25000, Way::kExit, 2},
      {"modify, first answer lost, Exit before the resend", true, Answers::kFirstLost, 5000, Way::kExit, 1},
      {"modify, first answer lost, Cancel once filled", true, Answers::kFirstLost, kOnceFilled, Way::kCancel, -1},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

}  // namespace
