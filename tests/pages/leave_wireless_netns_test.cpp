// Leaving a flow from its wireless settings page, at several moments of the
// page's read of the Master (answered, every answer lost, the first answer
// lost; before, during and after the read's tries) and while Next writes
// the Master's settings (its Set lost every time), by Back, Cancel, Exit,
// the close box and another flow's button, in the create and the modify
// flow. The main dialog runs in this process against two simulated access
// points in a private network, started afresh for each case.
//
// Whatever the moment, the page's requests end with the page: no window
// opens while the pass switches SNMP off again, in its closing wait or after
// the flow has gone; no read or write of the page reaches the Master after
// the click; nothing says the settings were written; the thread never stays
// away from its message loop for as long as a step takes; and every device
// ends with SNMP off, as the pass's last line says. Back leaves no flow: the
// scan page shows, and the case then leaves by Cancel. Each case prints how
// long the way out took and the longest absence from the loop.
//
// The cases run in four processes (CTest cases leave_wireless_create,
// leave_wireless_modify, leave_wireless_create_writing and
// leave_wireless_modify_writing).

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
#include "WirelessFlowLab.h"
#include "WizardFlows.h"

CWizardApp theApp;

namespace {

using namespace inproc;

// The page's band read: 10 s a try, two tries (the list's time-out and
// retries), in platform time.
const DWORD kOneTryMs = 10000;
// What one step of the page may hold the thread for, at the clock's own
// speed: far more than a loaded machine's pause, far less than any try of
// a request that waited on the thread.
const ULONGLONG kStepMs = 1000;

enum class Answers { kIntact, kLost, kFirstLost, kSetLost };
enum class Way { kBack, kCancel, kExit, kCloseBox, kOtherFlow };
// When the operator leaves: as soon as the page shows, a time after it, once
// the page shows what it read, or while Next's first Set is on its way
// (kSetLost).
const DWORD kAtOnce = 0, kOnceFilled = ~DWORD(0), kWhileWriting = ~DWORD(1);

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
    case Answers::kSetLost: return "lose_set=dot11Ssid:1000";
    case Answers::kIntact: break;
  }
  return nullptr;
}

class LeaveWireless : public WirelessFlowLab {
 protected:
  static CButton& ButtonOf(Way way, CWizardFrame* frame, bool modify) {
    switch (way) {
      case Way::kBack: return frame->m_btnBack;
      case Way::kCancel: return frame->m_btnCancel;
      case Way::kExit: return dialog_->m_btnExit;
      case Way::kCloseBox:
      case Way::kOtherFlow: break;
    }
    return modify ? dialog_->m_btnStatus : dialog_->m_btnModify;
  }
  // The way out as a person takes it: a click on its button, or on the
  // caption's close box (which the system turns into SC_CLOSE).
  static void TakeTheWayOut(Way way, CWizardFrame* frame, bool modify) {
    if (way == Way::kCloseBox) {
      dialog_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      CButton& button = ButtonOf(way, frame, modify);
      CRect rc;
      button.GetClientRect(&rc);
      testkit::Click(button.m_hWnd, rc.CenterPoint());
    }
    testkit::PumpPending();
  }

  static void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartDevices(c.modify, FaultOf(c.answers)));
    FlowPages pages;
    size_t shownAt = 0;
    ASSERT_NO_FATAL_FAILURE(ToTheWirelessPage(c.modify, pages, shownAt));
    CWizardFrame* frame = pages.frame;
    CWirelessPage* page = pages.Wireless();
    auto readsSinceShown = [&] { return SnmpReads(sim_->Log().substr(shownAt)); };

    // The moment to leave.
    if (c.leaveAfterMs == kOnceFilled || c.leaveAfterMs == kWhileWriting) {
      ASSERT_TRUE(WirelessRead(pages)) << sim_->Log();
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
    const std::string oldSsid = sim_->State(kMaster)["dot11Ssid"];
    if (c.leaveAfterMs == kWhileWriting) {
      // Next: the Master never takes the first Set; left while its tries go on.
      TypeInto(page->m_edSsid, "LeftNet");
      Next(frame);
      ASSERT_TRUE(testkit::PumpUntil([&] { return CountIn(sim_->Log(), "snmp lose set of dot11Ssid") >= 1; },
                                     kScanLimitMs))
          << sim_->Log();
      ASSERT_EQ(page->GetWriteState(), CWirelessPage::kWriting);
      EXPECT_TRUE(dialog_->ShowsWaitCursor());
    }
    const size_t boxesBefore = operator_->boxes.size();
    const int askedBefore = operator_->devicePasswordsAsked;
    const int readsBefore = readsSinceShown();
    const size_t clickedAt = sim_->Log().size();

    // The way out, at the clock's own speed: the pass's steps and any absence
    // from the loop are measured as they happen.
    auto watch = std::make_unique<ScreenWatch>(frame, pages.firstApply);
    testkit::SetClockScale(1);
    testkit::AdvanceClock(1000);  // never a double click with an earlier one
    ULONGLONG took = 0, absent = 0;
    {
      testkit::QueueAbsenceWatch absence;
      const ULONGLONG start = GetTickCount64();
      TakeTheWayOut(c.way, frame, c.modify);
      took = GetTickCount64() - start;
      absent = absence.Longest();
    }
    testkit::SetClockScale(kClockScale);
    watch->Look();
    const size_t boxesInThePass = operator_->boxes.size() - boxesBefore;
    const bool offDoneShown = watch->SawShown(theApp.Text("IDS_STR_SNMP_OFF_DONE").GetString());
    const std::string seen = watch->Seen();
    watch.reset();  // the frame may go with the dialog

    if (c.way == Way::kBack) {
      // Back leaves the page, not the flow: the scan shows and runs again.
      EXPECT_EQ(frame->CurrentIndex(), pages.scan);
      EXPECT_TRUE(frame->IsWindowVisible());
      EXPECT_EQ(boxesInThePass, 0u) << ::testing::PrintToString(operator_->boxes);
    }
    // Long after every try of every request the page makes.
    testkit::AdvanceClock(250000);
    testkit::PumpFor(5000);
    const std::string afterTheClick = sim_->Log().substr(clickedAt);
    std::printf("[ leaving  ] %s: took %llu ms, longest away from the loop %llu ms, windows opened %zu\n", c.name,
                static_cast<unsigned long long>(took), static_cast<unsigned long long>(absent),
                operator_->boxes.size() - boxesBefore);
    EXPECT_LT(absent, kStepMs);
    // The read that may have been on its way at the click is the only one.
    EXPECT_LE(readsSinceShown(), readsBefore + (c.reads < 0 ? 1 : 0)) << sim_->Log().substr(shownAt);
    // Nothing of a write is sent again once the page is left.
    EXPECT_EQ(MasterSets(afterTheClick), 0) << afterTheClick;
    EXPECT_EQ(sim_->State(kMaster)["dot11Ssid"], oldSsid);
    // Nothing says the settings were written: the second run never started.
    EXPECT_EQ(ApplyLog(frame, pages.secondApply), "");
    if (c.way == Way::kBack) {
      // The scan ends; Cancel leaves the flow.
      ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(frame->Page(pages.scan)))) << sim_->Log();
      ClickOn(frame->m_btnCancel);
      EXPECT_EQ(operator_->boxes.size(), boxesBefore) << ::testing::PrintToString(operator_->boxes);
    } else {
      EXPECT_EQ(boxesInThePass, 0u) << ::testing::PrintToString(operator_->boxes);
      EXPECT_EQ(operator_->boxes.size(), boxesBefore) << "a window opened after the flow went: "
                                                      << ::testing::PrintToString(operator_->boxes);
      EXPECT_TRUE(offDoneShown) << seen;
    }
    EXPECT_EQ(operator_->devicePasswordsAsked, askedBefore);
    for (const char* mac : {kMaster, kSlave}) EXPECT_EQ(SnmpOf(mac), "0") << mac << "\n" << sim_->Log();
    EXPECT_FALSE(frame->IsWindowVisible());
    if (c.way == Way::kExit || c.way == Way::kCloseBox) {
      ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
    }
  }
};

TEST_F(LeaveWireless, Create) {
  const Case cases[] = {
      {"create, answers intact, Cancel as the page shows", false, Answers::kIntact, kAtOnce, Way::kCancel, -1},
      {"create, answers intact, Exit once the page is filled", false, Answers::kIntact, kOnceFilled, Way::kExit, -1},
      {"create, answers intact, Back as the page shows", false, Answers::kIntact, kAtOnce, Way::kBack, -1},
      {"create, answers lost, the Modify button as the page shows", false, Answers::kLost, kAtOnce,
       Way::kOtherFlow, -1},
      {"create, answers lost, Cancel during the first try", false, Answers::kLost, 5000, Way::kCancel, 1},
      {"create, answers lost, the close box during the first try", false, Answers::kLost, 5000, Way::kCloseBox, 1},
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
      {"modify, answers intact, the close box once the page is filled", true, Answers::kIntact, kOnceFilled,
       Way::kCloseBox, -1},
      {"modify, answers lost, Exit as the page shows", true, Answers::kLost, kAtOnce, Way::kExit, -1},
      {"modify, answers lost, the Status button during the first try", true, Answers::kLost, 5000, Way::kOtherFlow,
       1},
      {"modify, answers lost, Cancel during the second try", true, Answers::kLost, 12000, Way::kCancel, 2},
      {"modify, answers lost, Back during the second try", true, Answers::kLost, 12000, Way::kBack, 2},
      {"modify, answers lost, Exit after both tries", true, Answers::kLost, 25000, Way::kExit, 2},
      {"modify, first answer lost, Exit before the resend", true, Answers::kFirstLost, 5000, Way::kExit, 1},
      {"modify, first answer lost, Cancel once filled", true, Answers::kFirstLost, kOnceFilled, Way::kCancel, -1},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

// Left while Next writes the settings: the Master never takes the first Set.
TEST_F(LeaveWireless, CreateWhileWriting) {
  const Case cases[] = {
      {"create, the SSID Set lost, Back while it is written", false, Answers::kSetLost, kWhileWriting, Way::kBack,
       -1},
      {"create, the SSID Set lost, Cancel while it is written", false, Answers::kSetLost, kWhileWriting,
       Way::kCancel, -1},
      {"create, the SSID Set lost, the close box while it is written", false, Answers::kSetLost, kWhileWriting,
       Way::kCloseBox, -1},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

TEST_F(LeaveWireless, ModifyWhileWriting) {
  const Case cases[] = {
      {"modify, the SSID Set lost, Exit while it is written", true, Answers::kSetLost, kWhileWriting, Way::kExit,
       -1},
      {"modify, the SSID Set lost, the Status button while it is written", true, Answers::kSetLost, kWhileWriting,
       Way::kOtherFlow, -1},
      {"modify, the SSID Set lost, Back while it is written", true, Answers::kSetLost, kWhileWriting, Way::kBack,
       -1},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

}  // namespace
