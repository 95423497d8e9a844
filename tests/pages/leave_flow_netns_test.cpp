// Every way out of a flow after its first run, on later showings of the
// flow as on its first: the main dialog runs in this process, driven through
// its own buttons and the frames', against seven factory-fresh simulated
// access points in a private network. After each step the simulator's state
// file must show SNMP off on every member the run switched it on for, and
// the pass that switched it off must have been on screen while it wrote its
// lines:
//
//   create "North" to Finish; create "South" with the other three, first
//   run, wireless page, Cancel; modify "North" to Finish; modify it again,
//   first run, wireless page, Cancel; modify it after a first run left by
//   the Status button, by Exit and by the close box; create "West" with the
//   seventh device, which refuses to switch SNMP off: the box and the last
//   line name it as still on. A close tried in the pass's closing wait is
//   told that the wizard can be closed in a moment; under the box, once the
//   box is answered.
//
// The steps build on each other: one test, in named steps, with a lab of
// its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CApplyPage.h"
#include "CMainDlg.h"
#include "CMemberPage.h"
#include "CModifyMembersPage.h"
#include "CWizardApp.h"
#include "CWizardFrame.h"
#include "Dialog.h"
#include "FormatLangText.h"
#include "InProcessFlows.h"
#include "InProcessLab.h"
#include "ScanPages.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardFlows.h"

CWizardApp theApp;

namespace {

using namespace inproc;

const int kClockScale = 20;
const char kPassword[] = "sesame";

const char* const kNorth[] = {"000D88F00001", "000D88F00002", "000D88F00003"};
const char* const kSouth[] = {"000D88F00004", "000D88F00005", "000D88F00006"};
const char kStubborn[] = "000D88F00007";  // keeps SNMP on when told to switch it off

const char kScenario[] = R"(
[device]
mac = 000D88F00001
ip = 10.250.0.41
[device]
mac = 000D88F00002
ip = 10.250.0.42
[device]
mac = 000D88F00003
ip = 10.250.0.43
[device]
mac = 000D88F00004
ip = 10.250.0.44
[device]
mac = 000D88F00005
ip = 10.250.0.45
[device]
mac = 000D88F00006
ip = 10.250.0.46
[device]
mac = 000D88F00007
ip = 10.250.0.47
faults = keep_snmp_on
)";

class Leaving : public LabSuite {
 protected:
  static void SetUpTestSuite() {
    OpenLab(kScenario, kClockScale);
    if (!operator_) return;
    operator_->groupPassword = kPassword;
    operator_->devicePassword = kPassword;
  }
  static void TearDownTestSuite() { CloseLab(); }

  static void ExpectSnmp(const std::vector<const char*>& macs, const char* status) {
    for (const char* mac : macs) EXPECT_EQ(SnmpOf(mac), status) << mac << "\n" << sim_->Log();
  }
  static std::vector<const char*> Three(const char* const (&macs)[3]) { return {macs[0], macs[1], macs[2]}; }
  // Every device of the lab has SNMP off, read from the simulator, but the
  // one that keeps it on once it was switched on.
  static void ExpectAllOff(bool stubbornOn = false) {
    for (const char* const* group : {kNorth, kSouth})
      for (int i = 0; i < 3; ++i) EXPECT_EQ(SnmpOf(group[i]), "0") << group[i] << "\n" << sim_->Log();
    EXPECT_EQ(SnmpOf(kStubborn), stubbornOn ? "1" : "0");
  }

  // The create flow through its first run, which switches SNMP on everywhere.
  static void CreateFirstRun(const char* name, const std::vector<const char*>& macs) {
    ASSERT_NO_FATAL_FAILURE(LabSuite::CreateFirstRun(name, kPassword, macs));
    EXPECT_EQ(LastLine(ApplyLog(Frame(CMainDlg::kCreateFlow), kCreateFirstApply)), theApp.Text("IDS_STR_DONE").GetString());
    ExpectSnmp(macs, "1");
  }
  // The modify flow of `group` through its first run, nothing changed.
  static void ModifyFirstRun(const char* group) {
    ASSERT_NO_FATAL_FAILURE(LabSuite::ModifyFirstRun(group, kPassword));
    auto* members = dynamic_cast<CModifyMembersPage*>(Frame(CMainDlg::kModifyFlow)->Page(kModifyMembers));
    EXPECT_EQ(members->m_listMembers.GetItemCount(), 3);
    EXPECT_EQ(LastLine(ApplyLog(Frame(CMainDlg::kModifyFlow), kModifyFirstApply)), theApp.Text("IDS_STR_DONE").GetString());
    ExpectSnmp(Three(kNorth), "1");
  }
  // From the wireless page through the second run to Finish.
  static void OnToFinish(CWizardFrame* frame, int wirelessIndex, int secondApply, int done) {
    ASSERT_NO_FATAL_FAILURE(OnToSecondRun(frame, wirelessIndex, secondApply, "NorthNet"));
    ASSERT_TRUE(ApplyEnds(frame, secondApply)) << ApplyLog(frame, secondApply) << sim_->Log();
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), done);
    ClickOn(frame->m_btnFinish);
    EXPECT_FALSE(frame->IsWindowVisible());
  }

  // A way out after the first run: `leave` is done while the screen is
  // watched; the pass must have shown its lines on the first apply page as
  // it wrote them, and its last line for a while before the flow went. A
  // close tried while that last line shows is refused: in a moment.
  // The way out ends clean: SNMP off at every device and none named.
  template <class Leave>
  static void LeaveAfterTheFirstRun(CWizardFrame* frame, int firstApply, const std::vector<const char*>& macs,
                                    Leave leave) {
    ScreenWatch watch(frame, firstApply);
    const size_t boxes = operator_->boxes.size();
    const std::string offDone = theApp.Text("IDS_STR_SNMP_OFF_DONE").GetString();
    bool closeTried = false;
    watch.onChange = [&](const ScreenWatch::Sight& sight) {
      if (closeTried || !sight.shown || sight.log.find(offDone) == std::string::npos || !dialog_->IsBusy()) return;
      closeTried = true;
      dialog_->SendMessage(WM_CLOSE);  // refused at once, inside the closing wait
    };
    leave();
    watch.onChange = nullptr;
    // The screen as the way out left it: the timer need not have ticked
    // between the frame going and the dialog ending.
    watch.Look();
    for (const char* mac : macs)
      EXPECT_TRUE(watch.SawShown(std::string(mac) + "): switching SNMP off... ")) << mac << "\n" << watch.Seen();
    EXPECT_TRUE(watch.SawShown(std::string(theApp.Text("IDS_STR_SNMP_OFF_DONE")))) << watch.Seen();
    EXPECT_FALSE(watch.seen.empty() || watch.seen.back().shown) << "the flow is left once the pass is over";
    EXPECT_EQ(operator_->boxes.size(), boxes) << ::testing::PrintToString(operator_->boxes);
    for (const char* mac : macs)
      EXPECT_EQ(CountLines(LastShownLog(watch), std::string(mac) + "): switching SNMP off... OK!"), 1u) << watch.Seen();
    EXPECT_EQ(ApplyLog(frame, firstApply), "") << "a later showing starts with an empty log";
    EXPECT_TRUE(closeTried) << watch.Seen();
    EXPECT_TRUE(watch.SawShown(offDone + "\nThe wizard can be closed in a moment.")) << watch.Seen();
    EXPECT_FALSE(watch.SawShown(theApp.Text("IDS_STR_BUSY_CLOSE_AFTER_PASS").GetString())) << watch.Seen();
    ExpectSnmp(macs, "0");
    ExpectAllOff();
  }
};

TEST_F(Leaving, EveryWayOutAfterAFirstRunSwitchesSnmpOffInSight) {
  CWizardFrame* create = Frame(CMainDlg::kCreateFlow);
  {
    SCOPED_TRACE("step: create North to Finish");
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun("North", Three(kNorth)));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(create, kCreateFirstApply, kCreateWireless));
    ASSERT_NO_FATAL_FAILURE(OnToFinish(create, kCreateWireless, kCreateSecondApply, kCreateDone));
    ExpectSnmp(Three(kNorth), "0");
  }
  {
    SCOPED_TRACE("step: create South, a later showing, Cancel on the wireless page");
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun("South", Three(kSouth)));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(create, kCreateFirstApply, kCreateWireless));
    LeaveAfterTheFirstRun(create, kCreateFirstApply, Three(kSouth), [&] { ClickOn(create->m_btnCancel); });
    EXPECT_FALSE(create->IsWindowVisible());
  }
  CWizardFrame* modify = Frame(CMainDlg::kModifyFlow);
  {
    SCOPED_TRACE("step: modify North to Finish");
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North"));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(modify, kModifyFirstApply, kModifyWireless));
    ASSERT_NO_FATAL_FAILURE(OnToFinish(modify, kModifyWireless, kModifySecondApply, kModifyDone));
    ExpectSnmp(Three(kNorth), "0");
  }
  {
    SCOPED_TRACE("step: modify North again, Cancel on the wireless page");
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North"));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(modify, kModifyFirstApply, kModifyWireless));
    LeaveAfterTheFirstRun(modify, kModifyFirstApply, Three(kNorth), [&] { ClickOn(modify->m_btnCancel); });
    EXPECT_FALSE(modify->IsWindowVisible());
  }
  {
    SCOPED_TRACE("step: after a first run, the Status button");
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North"));
    LeaveAfterTheFirstRun(modify, kModifyFirstApply, Three(kNorth), [&] { ClickOn(dialog_->m_btnStatus); });
    EXPECT_FALSE(modify->IsWindowVisible());
    EXPECT_TRUE(Frame(CMainDlg::kStatusFlow)->IsWindowVisible());
    ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(Frame(CMainDlg::kStatusFlow)->Page(kStatusScan))));
  }
  {
    SCOPED_TRACE("step: after a first run, Exit");
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North"));
    LeaveAfterTheFirstRun(modify, kModifyFirstApply, Three(kNorth), [&] { ClickOn(dialog_->m_btnExit); });
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
    modify = Frame(CMainDlg::kModifyFlow);
    create = Frame(CMainDlg::kCreateFlow);
  }
  {
    SCOPED_TRACE("step: after a first run, the close box");
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North"));
    LeaveAfterTheFirstRun(modify, kModifyFirstApply, Three(kNorth),
                          [&] {
                            dialog_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                            testkit::PumpPending();  // the close comes back as Cancel, posted
                          });
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
    create = Frame(CMainDlg::kCreateFlow);
  }
  {
    SCOPED_TRACE("step: create West, whose device keeps SNMP on: the box and the last line name it");
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun("West", {kStubborn}));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(create, kCreateFirstApply, kCreateWireless));
    ScreenWatch watch(create, kCreateFirstApply);
    bool busyAtTheBox = true, refusedAtTheBox = false;
    std::string logAtTheBox;
    operator_->onBox = [&] {
      busyAtTheBox = create->IsBusy() != FALSE;
      watch.Look();
      // A close under the box is refused until the box is answered.
      refusedAtTheBox = dialog_->IsBusy() != FALSE;
      dialog_->SendMessage(WM_CLOSE);
      logAtTheBox = ApplyLog(create, kCreateFirstApply);
    };
    operator_->boxes.clear();
    ClickOn(create->m_btnCancel);
    operator_->onBox = nullptr;
    EXPECT_TRUE(watch.SawShown("SNMP is still on at 1 access point(s), which refused to switch it off: 000D88F00007."))
        << watch.Seen();
    EXPECT_TRUE(refusedAtTheBox);
    EXPECT_EQ(LastLine(logAtTheBox), "The wizard can be closed once the message is answered.") << logAtTheBox;
    EXPECT_EQ(CountLines(logAtTheBox, std::string(kStubborn) + "): switching SNMP off... Failed!"), 1u) << logAtTheBox;
    EXPECT_EQ(operator_->boxes,
              std::vector<std::string>{
                  "SNMP could not be switched off at these access points:\n10.250.0.47 (00:0D:88:F0:00:07): refused, "
                  "so SNMP is on\nSwitch it off there, for example with another run of the wizard."});
    EXPECT_FALSE(busyAtTheBox) << "the box waits for the operator outside the pass's wait";
    EXPECT_FALSE(create->IsWindowVisible()) << "the flow closes once the box is answered";
    ExpectAllOff(true);
  }
}

}  // namespace
