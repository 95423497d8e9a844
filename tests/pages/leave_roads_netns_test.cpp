// The roads on which a showing of a flow used to leave a device with SNMP on
// while the screen said nothing, or the opposite, each followed by the ways
// out that apply. The main dialog runs in this process against simulated
// access points in a private network; after every step the simulator's
// state must agree with what the screen said: a device the screen calls off
// is off, every device left on was named (in the box after the pass, or on
// the completion page), and no prompt opened while a pass ran. Every road
// but the refusal one must end clean: SNMP off at every device, read from
// the simulator, and no device named.
//
//   back:     modify North, first run, Back from the wireless page, open
//             South, first run; then Cancel, Exit, or on to Finish;
//   rename:   create a group of two, first run, Back, renamed after the scan,
//             a group of another device, first run; then Cancel, or another
//             flow's button;
//   silent:   a member whose SNMP-on Set took effect while its link went
//             down, so that its read says Failed: a Slave, a Master, a lone
//             Master; then Cancel;
//   password: modify with a new group password, a member whose login proof
//             was lost (it holds the new password), or whose login never
//             arrived (it refuses the new one); then Exit, another flow's
//             button, the close box;
//   refusal:  create to the completion page with a Slave, or a Master, that
//             keeps SNMP on; its texts name it.
//
// And in a lab of its own, the switch-off lost: modify a group whose
// Slave's switch-off Set is lost whole (every copy, on the way in; its
// reads are answered) once or every time, or whose Slave refuses it; then
// Cancel, or on to Finish. A lost switch-off is asked again after the
// others, and the words never call it a refusal.
//
// The device passwords and the groups' old and new passwords all differ.
// The modify roads, the create roads and the lost switch-offs each run in a
// process of their own (CTest cases leave_roads_modify, leave_roads_create
// and leave_roads_lost_switch_off), each with its lab.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AlQUAVClient.h"
#include "CMainDlg.h"
#include "CWizardApp.h"
#include "CompletionPages.h"
#include "FormatLangText.h"
#include "InProcessFlows.h"
#include "InProcessLab.h"
#include "SplitLines.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardFlows.h"

CWizardApp theApp;

namespace {

using namespace inproc;
namespace fs = std::filesystem;

const int kClockScale = 20;
const char kDevicePassword[] = "factory-pw";  // every factory-fresh device's own

struct Device {
  const char* mac;
  const char* ip;
  const char* group = nullptr;  // an existing group's name
  int role = 0;                 // 1 Master, 2 Backup Master, 3 Slave
  const char* password = kDevicePassword;
  const char* faults = nullptr;
  bool snmpOn = false;  // SNMP on with the wizard's communities, as an earlier run left it
};

// The groups that exist when the lab starts, each with its old password.
const char kNorthPassword[] = "north-old", kSouthPassword[] = "south-old";
const char kCellarPassword[] = "cellar-old", kAtticPassword[] = "attic-old", kVaultPassword[] = "vault-old";
const char* const kNorth[] = {"000D88F10001", "000D88F10002", "000D88F10003"};
const char* const kSouth[] = {"000D88F10004", "000D88F10005", "000D88F10006"};

const std::vector<Device> kDevices = {
    {"000D88F10001", "10.250.0.31", "North", 1, kNorthPassword},
    {"000D88F10002", "10.250.0.32", "North", 3, kNorthPassword},
    {"000D88F10003", "10.250.0.33", "North", 3, kNorthPassword},
    {"000D88F10004", "10.250.0.34", "South", 1, kSouthPassword},
    {"000D88F10005", "10.250.0.35", "South", 3, kSouthPassword},
    {"000D88F10006", "10.250.0.36", "South", 3, kSouthPassword},
    // The password roads: the Slave's login proof is lost (its link goes
    // down as the new password is written), or its login never arrives.
    {"000D88F10007", "10.250.0.37", "Cellar", 1, kCellarPassword},
    {"000D88F10008", "10.250.0.38", "Cellar", 3, kCellarPassword, "silent_after_set=usersPassword:40000"},
    {"000D88F10009", "10.250.0.39", "Attic", 1, kAtticPassword},
    {"000D88F1000A", "10.250.0.40", "Attic", 3, kAtticPassword, "silent_after_set=usersPassword:40000"},
    {"000D88F1000B", "10.250.0.41", "Vault", 1, kVaultPassword},
    {"000D88F1000C", "10.250.0.42", "Vault", 3, kVaultPassword, "lose_set=usersPassword:8"},
    // Factory-fresh devices of the create roads.
    {"000D88F20001", "10.250.0.51"},
    {"000D88F20002", "10.250.0.52"},
    {"000D88F20003", "10.250.0.53"},
    {"000D88F20004", "10.250.0.54"},
    {"000D88F20005", "10.250.0.55"},
    {"000D88F20006", "10.250.0.56"},
    // The silent road: the link goes down once SNMP is switched on.
    {"000D88F30001", "10.250.0.61"},
    {"000D88F30002", "10.250.0.62", nullptr, 0, kDevicePassword, "silent_after_set=snmp_status:20000"},
    {"000D88F30003", "10.250.0.63", nullptr, 0, kDevicePassword, "silent_after_set=snmp_status:20000"},
    {"000D88F30004", "10.250.0.64"},
    {"000D88F30005", "10.250.0.65", nullptr, 0, kDevicePassword, "silent_after_set=snmp_status:20000"},
    // The refusal road: SNMP stays on when it is told to go off.
    {"000D88F40001", "10.250.0.71"},
    {"000D88F40002", "10.250.0.72", nullptr, 0, kDevicePassword, "keep_snmp_on"},
    {"000D88F40003", "10.250.0.73", nullptr, 0, kDevicePassword, "keep_snmp_on"},
    {"000D88F40004", "10.250.0.74"},
};

// A member of an existing group shows it over QUAV and over SNMP alike.
std::string Scenario(const std::vector<Device>& devices) {
  std::string text;
  for (const Device& d : devices) {
    text += std::string("[device]\nmac = ") + d.mac + "\nip = " + d.ip + "\npassword = " + d.password + "\n";
    if (d.group) {
      const std::string role = std::to_string(d.role);
      text += std::string("announce = 1\nrole = ") + role + "\ngroup_name = " + d.group +
              "\ngroup_status = 1\ngroup_password = " + d.password + "\ndot11APTrevakStatus = 1\n" +
              "dot11APTrevakModeSelect = " + role + "\ndot11ApTrevakName = " + d.group +
              "\ndot11ApTrevakPassword = " + d.password + "\n";
    }
    if (d.faults) text += std::string("faults = ") + d.faults + "\n";
    if (d.snmpOn) text += "snmp_status = 1\nread_community = quorin\nwrite_community = velmont\n";
  }
  return text;
}

// The lab's MACs a text names, in either form ("000D88F10001",
// "00:0D:88:F1:00:01").
std::set<std::string> NamedMacs(const std::string& text, const std::vector<Device>& lab) {
  std::set<std::string> macs;
  for (const Device& d : lab) {
    const std::string mac = d.mac;
    if (text.find(mac) != std::string::npos || text.find(MacText(d.mac).GetString()) != std::string::npos)
      macs.insert(mac);
  }
  return macs;
}

class Roads : public LabSuite {
 protected:
  static void SetUpTestSuite() { OpenRoads(kDevices); }
  static void TearDownTestSuite() { CloseLab(); }
  static void OpenRoads(const std::vector<Device>& lab) {
    lab_ = lab;
    leftOn_.clear();
    for (const Device& d : lab_)
      if (d.snmpOn) leftOn_.insert(d.mac);
    OpenLab(Scenario(lab_), kClockScale);
    if (operator_) operator_->devicePassword = kDevicePassword;
  }

  static std::set<std::string> DevicesOn() {
    std::set<std::string> on;
    for (const Device& d : lab_)
      if (SnmpOf(d.mac) == "1") on.insert(d.mac);
    return on;
  }

  static void Back(CWizardFrame* frame) { ClickOn(frame->m_btnBack); }

  // ---- the ways out, and what the screen said of them

  struct Said {
    std::set<std::string> namedOn;  // the devices the screen named as still on
    std::string log;                // the pass's page as last shown
    std::string boxes;              // the boxes shown meanwhile, a line after each
  };
  // Leaves the flow by `leave` after a first run, the first apply page
  // watched: the pass ran in sight and named every device it left on, in
  // its last line and in the box after it, which no busy wizard held. A
  // close tried while the pass shows is refused, and the log says when the
  // wizard can be closed. Unless the road may leave devices on, it ends
  // clean. What the screen said.
  static Said LeaveAndCompare(CWizardFrame* frame, int firstApply, const std::function<void()>& leave,
                              bool mustEndClean = true) {
    const std::set<std::string> onBefore = DevicesOn();
    ScreenWatch watch(frame, firstApply);
    const std::string passStarts = theApp.Text("IDS_STR_SNMP_OFF_AGAIN").GetString();
    bool closeTried = false;
    watch.onChange = [&](const ScreenWatch::Sight& sight) {
      if (closeTried || !sight.shown || sight.log.find(passStarts) == std::string::npos) return;
      closeTried = true;
      dialog_->PostMessage(WM_CLOSE);
    };
    const size_t boxes = operator_->boxes.size();
    const int asked = operator_->devicePasswordsAsked;
    bool busyAtABox = false;
    operator_->onBox = [&] {
      busyAtABox = busyAtABox || frame->IsBusy();
      watch.Look();  // the log as the box came: it is answered before the watch ticks
    };
    leave();
    operator_->onBox = nullptr;
    watch.Look();
    watch.onChange = nullptr;
    EXPECT_TRUE(closeTried) << watch.Seen();
    EXPECT_TRUE(watch.SawShown(theApp.Text("IDS_STR_BUSY_CLOSE_AFTER_PASS").GetString())) << watch.Seen();
    EXPECT_EQ(operator_->devicePasswordsAsked, asked) << "a password was asked during the pass";
    EXPECT_FALSE(busyAtABox) << "a box opened inside the pass's wait";
    EXPECT_FALSE(watch.seen.empty() || watch.seen.back().shown) << "the flow is left once the pass is over";
    std::string said;
    for (size_t i = boxes; i < operator_->boxes.size(); ++i) said += operator_->boxes[i] + "\n";
    const std::string log = LastShownLog(watch);
    const std::string offEverywhere = theApp.Text("IDS_STR_SNMP_OFF_DONE").GetString();
    // Every device that was on was named by a line of the pass while it showed.
    for (const std::string& mac : onBefore) {
      if (leftOn_.count(mac)) continue;
      EXPECT_TRUE(watch.SawShown(mac + "): switching SNMP off... ")) << mac << "\n" << watch.Seen();
    }
    const std::set<std::string> named = NamedMacs(said, lab_);
    if (mustEndClean) {
      EXPECT_TRUE(named.empty()) << said << log;
      EXPECT_NE(log.find(offEverywhere), std::string::npos) << log;
      ExpectAllOff();
    }
    ExpectStateAsSaid(named);
    return {named, log, said};
  }
  // SNMP is off at every device of the lab, read from the simulator, but at
  // those the refusal road left on.
  static void ExpectAllOff() {
    for (const Device& d : lab_) {
      if (!leftOn_.count(d.mac)) {
        EXPECT_EQ(SnmpOf(d.mac), "0") << d.mac << "\n" << sim_->Log();
      }
    }
  }
  // For every device of the lab: on when the screen named it so (now or in
  // an earlier step), else off.
  static void ExpectStateAsSaid(const std::set<std::string>& named) {
    leftOn_.insert(named.begin(), named.end());
    for (const Device& d : lab_)
      EXPECT_EQ(SnmpOf(d.mac), leftOn_.count(d.mac) ? "1" : "0") << d.mac << "\n" << sim_->Log();
  }
  static void Exit() { ClickOn(dialog_->m_btnExit); }
  static void CloseBox() {
    dialog_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    testkit::PumpPending();  // the close comes back as Cancel, posted
  }
  static void StatusButton() {
    ClickOn(dialog_->m_btnStatus);
    ASSERT_TRUE(Frame(CMainDlg::kStatusFlow)->IsWindowVisible());
    ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(Frame(CMainDlg::kStatusFlow)->Page(kStatusScan))));
  }

  // From the wireless page through the second run to the completion page,
  // the second apply page watched; then Finish. What the completion page
  // said must be what the devices hold.
  static void OnToFinishAndCompare(CWizardFrame* frame, int wireless, int secondApply, int done,
                                   const std::string& shot, bool mustEndClean) {
    const std::set<std::string> onBefore = DevicesOn();
    ScreenWatch watch(frame, secondApply);
    const int asked = operator_->devicePasswordsAsked;
    ASSERT_NO_FATAL_FAILURE(OnToSecondRun(frame, wireless, secondApply, "RoadNet"));
    ASSERT_TRUE(RunEnds(frame, secondApply)) << ApplyLog(frame, secondApply) << sim_->Log();
    EXPECT_EQ(operator_->devicePasswordsAsked, asked) << "a password was asked during the pass";
    for (const std::string& mac : onBefore) {
      if (leftOn_.count(mac)) continue;
      EXPECT_TRUE(watch.SawShown(mac + "): switching SNMP off... ")) << mac << "\n" << watch.Seen();
    }
    lastLog_ = ApplyLog(frame, secondApply);
    Next(frame);
    ASSERT_EQ(frame->CurrentIndex(), done);
    auto* completion = dynamic_cast<CCompletionPage*>(frame->Page(done));
    ASSERT_NE(completion, nullptr);
    const std::string title = WindowText(completion->m_stcTitle);
    const std::string message = WindowText(completion->m_stcMessage);
    const std::string notice = WindowText(completion->m_stcNotice);
    Shot(shot);
    const std::set<std::string> named = NamedMacs(notice, lab_);
    const bool clean = named.empty() && notice == theApp.Text("IDS_STR_NOTICE").GetString();
    EXPECT_EQ(title, std::string(theApp.Text(clean ? "IDS_UI_COMPLETED" : "IDS_UI_COMPLETED_FAILED")));
    ClickOn(frame->m_btnFinish);
    EXPECT_FALSE(frame->IsWindowVisible());
    if (mustEndClean) {
      EXPECT_TRUE(clean) << notice;
      ExpectAllOff();
    }
    ExpectStateAsSaid(named);
    lastCompletion_ = {title, message, notice};
  }
  static void Shot(const std::string& name) {
    dialog_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::PumpPending();
    const std::string folder = std::string(std::getenv("TRELLIAN_BINARY_DIR")) + "/screens/leave-roads";
    fs::create_directories(folder);
    EXPECT_TRUE(testkit::CaptureWindowPng(dialog_->GetSafeHwnd(), folder + "/" + name + ".png"));
  }

  static inline std::vector<Device> lab_;
  // The devices that must have SNMP on: named so by the screen, or on before
  // any flow took them in.
  static inline std::set<std::string> leftOn_;
  static inline std::vector<std::string> lastCompletion_;  // title, message, notice
  static inline std::string lastLog_;                      // the second run's
};

// ---------------------------------------------------------------- modify roads

// Back from the wireless page to another group: the first group's devices
// are switched off with the second's, whichever end the showing comes to.
TEST_F(Roads, ModifyBackToAnotherGroup) {
  const struct {
    const char* way;
    std::function<void(CWizardFrame*)> leave;  // null: on to Finish
  } ways[] = {
      {"Cancel", [](CWizardFrame* frame) { ClickOn(frame->m_btnCancel); }},
      {"Exit", [](CWizardFrame*) { Exit(); }},
      {"Finish", nullptr},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(std::string("way out: ") + w.way);
    CWizardFrame* frame = Frame(CMainDlg::kModifyFlow);
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North", kNorthPassword));
    for (const char* mac : kNorth) EXPECT_EQ(SnmpOf(mac), "1") << mac;
    ASSERT_NO_FATAL_FAILURE(OnToWireless(frame, kModifyFirstApply, kModifyWireless));
    Back(frame);
    ASSERT_EQ(frame->CurrentIndex(), kModifyScan);
    ASSERT_NO_FATAL_FAILURE(OpenAndRun(frame, "South", kSouthPassword, nullptr));
    for (const char* mac : kSouth) EXPECT_EQ(SnmpOf(mac), "1") << mac;
    if (w.leave) {
      LeaveAndCompare(frame, kModifyFirstApply, [&] { w.leave(frame); });
      if (std::string(w.way) == "Exit") {
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
      }
    } else {
      ASSERT_NO_FATAL_FAILURE(OnToWireless(frame, kModifyFirstApply, kModifyWireless));
      ASSERT_NO_FATAL_FAILURE(
          OnToFinishAndCompare(frame, kModifyWireless, kModifySecondApply, kModifyDone, "modify-back-finish", true));
      EXPECT_EQ(lastCompletion_[1], theApp.Text("IDS_UI_MODIFY_SU").GetString());
    }
    EXPECT_FALSE(Frame(CMainDlg::kModifyFlow)->IsWindowVisible());
  }
}

// A new group password, and a member that holds it although its login step
// failed (its proof was lost), or refuses it (its login never arrived): the
// pass keys each device with what it holds, trying the record's passwords
// in turn, without asking anyone.
TEST_F(Roads, ModifyWithANewPasswordAndALostLogin) {
  const struct {
    const char* way;
    const char* group;
    const char* oldPassword;
    const char* newPassword;
    const char* slave;
    bool holdsTheNewOne;
    std::function<void()> leave;
  } ways[] = {
      {"Exit", "Cellar", kCellarPassword, "cellar-new", "000D88F10008", true, [] { Exit(); }},
      {"another flow's button", "Attic", kAtticPassword, "attic-new", "000D88F1000A", true,
       [] { StatusButton(); }},
      {"the close box", "Vault", kVaultPassword, "vault-new", "000D88F1000C", false, [] { CloseBox(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(std::string("way out: ") + w.way);
    CWizardFrame* frame = Frame(CMainDlg::kModifyFlow);
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun(w.group, w.oldPassword, w.newPassword));
    const std::string log = ApplyLog(frame, kModifyFirstApply);
    EXPECT_NE(log.find(": writing the user name and password... Failed!"), std::string::npos) << log;
    EXPECT_EQ(sim_->State(w.slave)["password"], w.holdsTheNewOne ? w.newPassword : w.oldPassword);
    EXPECT_EQ(SnmpOf(w.slave), "1");
    LeaveAndCompare(frame, kModifyFirstApply, w.leave);
    if (std::string(w.way) != "another flow's button") {
      ASSERT_NO_FATAL_FAILURE(ExpectEndedAndOpenAgain());
    }
  }
}

// ---------------------------------------------------------------- create roads

// Back from the wireless page; the scan finds the name taken by the group
// just made and sends the operator to rename it; the renamed group's run,
// then the way out switches off both groups' devices.
TEST_F(Roads, CreateBackAndRename) {
  const struct {
    const char* way;
    const char* first;
    const char* second;
    std::vector<const char*> firstMacs;
    const char* secondMac;
    std::function<void(CWizardFrame*)> leave;
  } ways[] = {
      {"Cancel", "East", "West", {"000D88F20001", "000D88F20002"}, "000D88F20003",
       [](CWizardFrame* frame) { ClickOn(frame->m_btnCancel); }},
      {"another flow's button", "Gulf", "Harbor", {"000D88F20004", "000D88F20005"}, "000D88F20006",
       [](CWizardFrame*) { ClickOn(dialog_->m_btnModify); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(std::string("way out: ") + w.way);
    CWizardFrame* frame = Frame(CMainDlg::kCreateFlow);
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun(w.first, "first-group-pw", w.firstMacs));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(frame, kCreateFirstApply, kCreateWireless));
    Back(frame);
    ASSERT_EQ(frame->CurrentIndex(), kCreateScan);
    ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(frame->Page(kCreateScan)))) << sim_->Log();
    Next(frame);  // the name is taken: back to it
    ASSERT_NO_FATAL_FAILURE(NameTheGroup(frame, w.second, "second-group-pw"));
    ASSERT_NO_FATAL_FAILURE(MembersAndFirstRun(frame, {w.secondMac}));
    LeaveAndCompare(frame, kCreateFirstApply, [&] { w.leave(frame); });
    EXPECT_FALSE(frame->IsWindowVisible());
    if (Frame(CMainDlg::kModifyFlow)->IsWindowVisible()) {
      ASSERT_TRUE(ScanEnds(dynamic_cast<CScanPage*>(Frame(CMainDlg::kModifyFlow)->Page(kModifyScan))));
      ClickOn(Frame(CMainDlg::kModifyFlow)->m_btnCancel);
    }
  }
}

// A member whose SNMP-on Set took effect while its link went down: its read
// says Failed, yet SNMP is on there, and the way out switches it off.
TEST_F(Roads, CreateWithAMemberSilentAfterSnmpOn) {
  const struct {
    const char* who;
    const char* name;
    std::vector<const char*> macs;  // the Master first
    const char* silent;
  } cases[] = {
      {"a Slave", "Delta", {"000D88F30001", "000D88F30002"}, "000D88F30002"},
      {"the Master", "Echo", {"000D88F30003", "000D88F30004"}, "000D88F30003"},
      {"a lone Master", "Foxtrot", {"000D88F30005"}, "000D88F30005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    CWizardFrame* frame = Frame(CMainDlg::kCreateFlow);
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun(c.name, "silent-group-pw", c.macs));
    const std::string log = ApplyLog(frame, kCreateFirstApply);
    EXPECT_NE(log.find(std::string(c.silent) + "): reading the SNMP settings... Failed!"), std::string::npos) << log;
    EXPECT_EQ(SnmpOf(c.silent), "1");
    LeaveAndCompare(frame, kCreateFirstApply, [&] { ClickOn(frame->m_btnCancel); });
    EXPECT_FALSE(frame->IsWindowVisible());
  }
}

// A member that keeps SNMP on in the second run: the completion page says
// that the group was set up with failures and names it, without the notice
// that SNMP was turned off.
TEST_F(Roads, CreateToTheCompletionPageWithAMemberLeftOn) {
  const struct {
    const char* who;
    const char* name;
    std::vector<const char*> macs;
    const char* stubborn;
    const char* ip;
  } cases[] = {
      {"slave", "India", {"000D88F40001", "000D88F40002"}, "000D88F40002", "10.250.0.72"},
      {"master", "Juliet", {"000D88F40003", "000D88F40004"}, "000D88F40003", "10.250.0.73"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    CWizardFrame* frame = Frame(CMainDlg::kCreateFlow);
    ASSERT_NO_FATAL_FAILURE(CreateFirstRun(c.name, "refusal-group-pw", c.macs));
    ASSERT_NO_FATAL_FAILURE(OnToWireless(frame, kCreateFirstApply, kCreateWireless));
    ASSERT_NO_FATAL_FAILURE(OnToFinishAndCompare(frame, kCreateWireless, kCreateSecondApply, kCreateDone,
                                                 std::string("create-left-on-") + c.who, false));
    EXPECT_EQ(lastCompletion_[0], "Completed with failures");
    EXPECT_EQ(lastCompletion_[1], "The AP Vezovi has been created, but not every step succeeded.");
    EXPECT_EQ(lastCompletion_[2], std::string("These refused to switch SNMP off, so it is still on there:\n") + c.ip +
                                      " (" + MacText(c.stubborn).GetString() + ")");
    EXPECT_EQ(SnmpOf(c.stubborn), "1");
  }
}

// ---------------------------------------------------------------- the switch-off lost

// A group of two per case; the Slave has SNMP on with the wizard's
// communities before the flow (an earlier run left it so), so that the first
// Set that writes its SNMP status is the switch-off.
const char kLostPassword[] = "lost-old";
// The switch-off is taken and every answer to it lost; SNMP off leaves the
// device with communities of its own.
const char kTakenAnswersLostOffResets[] = "drop_set=snmp_status:4, off_resets_communities";
const std::vector<Device> kLostLab = {
    {"000D88F50001", "10.250.0.81", "OnceC", 1, kLostPassword},
    {"000D88F50002", "10.250.0.82", "OnceC", 3, kLostPassword, "lose_set=snmp_status:4", true},
    {"000D88F50003", "10.250.0.83", "AlwaysC", 1, kLostPassword},
    {"000D88F50004", "10.250.0.84", "AlwaysC", 3, kLostPassword, "lose_set=snmp_status:1000", true},
    {"000D88F50005", "10.250.0.85", "RefusesC", 1, kLostPassword},
    {"000D88F50006", "10.250.0.86", "RefusesC", 3, kLostPassword, "keep_snmp_on", true},
    {"000D88F50007", "10.250.0.87", "OnceF", 1, kLostPassword},
    {"000D88F50008", "10.250.0.88", "OnceF", 3, kLostPassword, "lose_set=snmp_status:4", true},
    {"000D88F50009", "10.250.0.89", "AlwaysF", 1, kLostPassword},
    {"000D88F5000A", "10.250.0.90", "AlwaysF", 3, kLostPassword, "lose_set=snmp_status:1000", true},
    {"000D88F5000B", "10.250.0.91", "RefusesF", 1, kLostPassword},
    {"000D88F5000C", "10.250.0.92", "RefusesF", 3, kLostPassword, "keep_snmp_on", true},
    {"000D88F5000D", "10.250.0.93", "ResetsC", 1, kLostPassword},
    {"000D88F5000E", "10.250.0.94", "ResetsC", 3, kLostPassword, kTakenAnswersLostOffResets, true},
    {"000D88F5000F", "10.250.0.95", "ResetsF", 1, kLostPassword},
    {"000D88F50010", "10.250.0.96", "ResetsF", 3, kLostPassword, kTakenAnswersLostOffResets, true},
};

class LostSwitchOff : public Roads {
 protected:
  static void SetUpTestSuite() { OpenRoads(kLostLab); }
  static void TearDownTestSuite() { CloseLab(); }

  // The simulator's lines about `mac` that hold `text`.
  static size_t SimLines(const std::string& mac, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : SplitLines(sim_->Log()))
      if (line.find(mac) != std::string::npos && line.find(text) != std::string::npos) ++n;
    return n;
  }
};

// A modify flow's first run, then Cancel or on to Finish, the Slave's
// switch-off Set lost whole once, every time, or refused, or taken with
// every answer lost by a Slave that then shows communities of its own. Lost
// once: it is asked again after the others and ends off, and the words say
// SNMP is off everywhere. Lost every time: asked again, still on, and the
// words say that SNMP could not be switched off for want of an answer to the
// switch-off, never that it refused. A real refusal is still called one, and
// is not asked again. Taken, its answers lost: the read-back shows SNMP off,
// which settles it whatever the communities, and the words say SNMP is off.
// The simulator holds what the screen said.
TEST_F(LostSwitchOff, IsAskedAgainAndNeverCalledARefusal) {
  const std::string kBoxHead = "SNMP could not be switched off at these access points:\n";
  const std::string kAdvice = "\nSwitch it off there, for example with another run of the wizard.";
  const std::string kAgain = "no answer; asked again after the others";
  const int kCopies = 1 + QUAV_RESENDS;  // a Set's datagrams
  const std::string kOffLost = theApp.Text("IDS_STR_OFF_LOST").GetString();
  const struct {
    const char* what;
    bool finish;  // on to Finish, else Cancel after the first run
    const char* group;
    const char* slave;
    const char* ip;
    const char* slaveAfter;  // its SNMP status, in the simulator
    int lostCopies;          // copies of the switch-off lost on the way in
    bool refuses;            // it answers the switch-off "not done"
    std::vector<std::string> lines;  // in the pass's log, in this order, ending with its last line
    std::string words;               // the box after a Cancel, the completion page's notice after Finish
    const char* readCommunity = kDefaultReadCommunity;  // the Slave's, in the simulator
  } cases[] = {
      {"lost once, Cancel", false, "OnceC", "000D88F50002", "10.250.0.82", "0", kCopies, false,
       {"10.250.0.82 (000D88F50002): switching SNMP off... " + kAgain,
        "10.250.0.82 (000D88F50002): switching SNMP off... OK!", "SNMP is off again on every access point."},
       ""},
      {"lost every time, Cancel", false, "AlwaysC", "000D88F50004", "10.250.0.84", "1", 2 * kCopies, false,
       {"10.250.0.84 (000D88F50004): switching SNMP off... " + kAgain,
        "10.250.0.84 (000D88F50004): switching SNMP off... No answer!",
        "SNMP could not be switched off at 1 access point(s), which did not answer the switch-off; it is still on "
        "there: 000D88F50004."},
       kBoxHead + "10.250.0.84 (00:0D:88:F5:00:04): switch-off unanswered, SNMP is on" + kAdvice},
      {"refused, Cancel", false, "RefusesC", "000D88F50006", "10.250.0.86", "1", 0, true,
       {"10.250.0.86 (000D88F50006): switching SNMP off... Failed!",
        "SNMP is still on at 1 access point(s), which refused to switch it off: 000D88F50006."},
       kBoxHead + "10.250.0.86 (00:0D:88:F5:00:06): refused, so SNMP is on" + kAdvice},
      {"lost once, Finish", true, "OnceF", "000D88F50008", "10.250.0.88", "0", kCopies, false,
       {"10.250.0.88 (000D88F50008): switching SNMP off... " + kAgain,
        "10.250.0.88 (000D88F50008): switching SNMP off... OK!", "All steps are done."},
       theApp.Text("IDS_STR_NOTICE").GetString()},
      {"lost every time, Finish", true, "AlwaysF", "000D88F5000A", "10.250.0.90", "1", 2 * kCopies, false,
       {"10.250.0.90 (000D88F5000A): switching SNMP off... " + kAgain,
        "10.250.0.90 (000D88F5000A): switching SNMP off... No answer!",
        "SNMP could not be switched off at 1 access point(s), which did not answer the switch-off; it is still on "
        "there: 000D88F5000A.",
        "10.250.0.90 (000D88F5000A) failed.", "The steps are done; 1 access point(s) failed: 000D88F5000A."},
       "These did not answer the switch-off, so SNMP is still on there:\n10.250.0.90 (00:0D:88:F5:00:0A)"},
      {"refused, Finish", true, "RefusesF", "000D88F5000C", "10.250.0.92", "1", 0, true,
       {"10.250.0.92 (000D88F5000C): switching SNMP off... Failed!",
        "SNMP is still on at 1 access point(s), which refused to switch it off: 000D88F5000C.",
        "10.250.0.92 (000D88F5000C) failed.", "The steps are done; 1 access point(s) failed: 000D88F5000C."},
       "These refused to switch SNMP off, so it is still on there:\n10.250.0.92 (00:0D:88:F5:00:0C)"},
      {"taken, answers lost, other communities, Cancel", false, "ResetsC", "000D88F5000E", "10.250.0.94", "0", 0,
       false,
       {"10.250.0.94 (000D88F5000E): switching SNMP off... " + kOffLost, "SNMP is off again on every access point."},
       "", "public"},
      {"taken, answers lost, other communities, Finish", true, "ResetsF", "000D88F50010", "10.250.0.96", "0", 0,
       false, {"10.250.0.96 (000D88F50010): switching SNMP off... " + kOffLost, "All steps are done."},
       theApp.Text("IDS_STR_NOTICE").GetString(), "public"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWizardFrame* frame = Frame(CMainDlg::kModifyFlow);
    for (const Device& d : lab_)
      if (d.group && std::string(d.group) == c.group) leftOn_.erase(d.mac);  // from now on the screen tells
    ASSERT_NO_FATAL_FAILURE(ModifyFirstRun(c.group, kLostPassword));
    EXPECT_EQ(SnmpOf(c.slave), "1");
    EXPECT_EQ(SimLines(c.slave, "snmp_status"), 0u) << "the first run wrote the Slave's SNMP status";
    std::string log, words;
    if (c.finish) {
      ASSERT_NO_FATAL_FAILURE(OnToWireless(frame, kModifyFirstApply, kModifyWireless));
      ASSERT_NO_FATAL_FAILURE(OnToFinishAndCompare(frame, kModifyWireless, kModifySecondApply, kModifyDone,
                                                   std::string("modify-switch-off-") + c.group, false));
      log = lastLog_;
      words = lastCompletion_[2];
      EXPECT_EQ(lastCompletion_[1], theApp.Text(c.words == theApp.Text("IDS_STR_NOTICE").GetString()
                                                    ? "IDS_UI_MODIFY_SU"
                                                    : "IDS_UI_MODIFY_FAILED")
                                        .GetString());
    } else {
      const Said said = LeaveAndCompare(frame, kModifyFirstApply, [&] { ClickOn(frame->m_btnCancel); }, false);
      log = said.log;
      words = said.boxes.empty() ? "" : said.boxes.substr(0, said.boxes.size() - 1);  // the line after it
    }
    EXPECT_FALSE(frame->IsWindowVisible());
    const std::vector<std::string> lines = SplitLines(log);
    auto at = lines.begin();
    for (const std::string& line : c.lines) {
      at = std::find(at, lines.end(), line);
      EXPECT_NE(at, lines.end()) << line << "\n" << log;
    }
    EXPECT_EQ(LastLine(log), c.lines.back()) << log;
    EXPECT_EQ(words, c.words);
    if (!c.refuses) {
      EXPECT_EQ(log.find("refused"), std::string::npos) << log;
      EXPECT_EQ(log.find("Failed!"), std::string::npos) << log;
      EXPECT_EQ(words.find("refused"), std::string::npos) << words;
    } else {
      EXPECT_EQ(log.find(kAgain), std::string::npos) << "a refusal was asked again\n" << log;
    }
    // What reached the Slave, and what it holds: as the screen said.
    const bool off = c.slaveAfter == std::string("0");
    EXPECT_EQ(SimLines(c.slave, "lose set of snmp_status"), size_t(c.lostCopies)) << sim_->Log();
    EXPECT_EQ(SimLines(c.slave, "keeps SNMP on") > 0, c.refuses) << sim_->Log();
    EXPECT_EQ(SimLines(c.slave, "snmp_status = 0") > 0, off) << sim_->Log();
    EXPECT_EQ(SnmpOf(c.slave), c.slaveAfter);
    EXPECT_EQ(sim_->State(c.slave)["read_community"], c.readCommunity);
    EXPECT_EQ(NamedMacs(words, lab_).count(c.slave), off ? 0u : 1u) << words;
  }
}

}  // namespace
