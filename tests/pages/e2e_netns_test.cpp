// The program's three flows end to end: the main dialog runs in this process
// as the program runs it (language file and skin beside the program), the
// pages are driven with injected input (typing, clicks, drags) and the
// dialogs are answered as an operator answers them, against simulated access
// points (tools/apsim, QUAV and SNMP) in a private network namespace.
//
//   create: four unconfigured devices; three become the group "Atrium" with a
//           Master, a Backup Master and a Slave on planned addresses, and a
//           WPA2-Personal SSID;
//   modify: "Atrium" becomes "Foyer" with another password, its Slave leaves
//           through the Delete image, the fourth device joins, and the
//           security changes to WEP;
//   status: the members of "Foyer" with their roles and addresses.
//
// The flows build on each other: they are one test, in named steps, with a
// lab of its own. After each, the simulator's state file shows every
// device's group state and login, and the Master's wireless settings.
//
// With TRELLIAN_E2E_XVFB=1 (and without TRELLIAN_DISPLAY=headless) the
// program starts a private Xvfb, shows its windows there and saves the screen
// after each page of the create flow has painted, as
// <build>/screens/create/NN-<page>.png.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ApsimHarness.h"
#include "CApplyPage.h"
#include "CDeviceRecord.h"
#include "CMainDlg.h"
#include "CMemberPage.h"
#include "CModifyMembersPage.h"
#include "CStatusListPage.h"
#include "CWepKeyDlg.h"
#include "CWirelessPage.h"
#include "CWizardApp.h"
#include "CWizardFrame.h"
#include "CWpaPersonalDlg.h"
#include "DialogPagesRes.h"
#include "Display.h"
#include "E2eFlows.h"
#include "GroupNamePage.h"
#include "InProcessFlows.h"
#include "InProcessLab.h"
#include "ListCellData.h"
#include "MainDialogUnderTest.h"
#include "MemberPageFixture.h"
#include "ScanPages.h"
#include "SecurityRes.h"
#include "SnmpSession.h"
#include "TempDir.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardFlows.h"
#include "WizardRes.h"
#include "X11Display.h"
#include "Xvfb.h"

namespace fs = std::filesystem;

CWizardApp theApp;

namespace {

using namespace inproc;

using e2e::kBackup;
using e2e::kClockScale;
using e2e::kMaster;
using e2e::kNewcomer;
using e2e::kScenario;
using e2e::kSlave;

std::string BinaryDir() { return std::getenv("TRELLIAN_BINARY_DIR"); }

class Flows : public LabSuite {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("TRELLIAN_E2E_XVFB")) {
      // The screen the platform's metrics describe, so that the main dialog
      // shows centred as it is placed.
      xvfb_ = new Xvfb("1280x1024x24");
      if (xvfb_->name().empty()) return;
      display_ = PlatformOpenX11Display(xvfb_->name().c_str());
      PlatformSetDisplay(display_);
    }
    OpenLab(kScenario, kClockScale);
  }
  static void TearDownTestSuite() {
    CloseLab();
    if (xvfb_) {
      PlatformSetDisplay(nullptr);
      delete display_;
      display_ = nullptr;
      delete xvfb_;
      xvfb_ = nullptr;
    }
  }
  void SetUp() override {
    ASSERT_TRUE(!xvfb_ || !xvfb_->name().empty()) << "Xvfb did not start";
    ASSERT_NO_FATAL_FAILURE(LabSuite::SetUp());
    operator_->boxes.clear();
  }

  static std::string Log() { return sim_->Log(); }
  static std::map<std::string, std::string> State(const char* mac) { return sim_->State(mac); }

  static e2e::DeviceState Devices() {
    return [](const char* mac) { return State(mac); };
  }

  // After a page has painted: under Xvfb the screen is saved as
  // <build>/screens/<flow>/NN-<page>.png; headless, the main dialog's pixels.
  static void Shot(const std::string& flow, const std::string& page) {
    dialog_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::PumpPending();
    testkit::PumpPending();
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++shots_[flow]);
    const std::string folder = BinaryDir() + "/screens/" + (xvfb_ ? flow : flow + "-headless");
    fs::create_directories(folder);
    const std::string path = folder + "/" + number + page + ".png";
    if (!xvfb_) {
      EXPECT_TRUE(testkit::CaptureWindowPng(dialog_->GetSafeHwnd(), path));
      return;
    }
    // The server draws what the backend sent; give it a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::string command = BuiltProgram("screenshot") + " -display " + xvfb_->name() + " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  // The flows, each a step of the one test.
  static void CreateMakesAGroupOfThreeWithAWpa2Ssid();
  static void ModifyRenamesRemovesAddsAndChangesTheSecurityToWep();
  static void StatusListsTheMembersWithRolesAndAddresses();

  static Xvfb* xvfb_;
  static PlatformDisplayBackend* display_;
  static std::map<std::string, int> shots_;
};

Xvfb* Flows::xvfb_ = nullptr;
PlatformDisplayBackend* Flows::display_ = nullptr;
std::map<std::string, int> Flows::shots_;

void Flows::CreateMakesAGroupOfThreeWithAWpa2Ssid() {
  Shot("create", "welcome");
  ClickOn(dialog_->m_btnCreate);
  CWizardFrame* frame = Frame(CMainDlg::kCreateFlow);
  ASSERT_TRUE(frame->IsWindowVisible());

  // The group's name and password.
  auto* name = dynamic_cast<CGroupNamePage*>(frame->Page(kCreateGroupName));
  ASSERT_NE(name, nullptr);
  TypeInto(name->m_edtName, e2e::kCreatedName);
  TypeInto(name->m_edtPassword, e2e::kCreatedPassword);
  EXPECT_EQ(WindowText(name->m_edtName), e2e::kCreatedName);
  Shot("create", "group-name");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kCreateScan) << ::testing::PrintToString(operator_->boxes);

  // The scan finds the four factory-fresh devices.
  auto* scan = dynamic_cast<CScanNewApPage*>(frame->Page(kCreateScan));
  ASSERT_NE(scan, nullptr);
  testkit::PumpFor(10000);
  Shot("create", "scanning");
  ASSERT_TRUE(ScanEnds(scan)) << Log();
  EXPECT_EQ(std::string(scan->StatusText()), "4 unconfigured access point(s) found.");
  Shot("create", "scan-done");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kCreateMembers);

  // Three of them dragged into the group, roles chosen, addresses planned.
  auto* members = dynamic_cast<CMemberPage*>(frame->Page(kCreateMembers));
  ASSERT_NE(members, nullptr);
  ASSERT_EQ(members->m_listUnconfigured.GetItemCount(), 4);
  for (const char* mac : {kMaster, kBackup, kSlave}) DragIn(members, mac);
  ASSERT_EQ(members->m_listMembers.GetItemCount(), 3);
  ChooseRole(members, kMaster, "Master");
  ChooseRole(members, kBackup, "Backup Master");
  for (const char* mac : {kMaster, kBackup, kSlave}) TickAutomaticPlan(members, mac);
  ASSERT_TRUE(members->m_ipFrom.IsWindowEnabled());
  TypeAddress(members->m_ipFrom, e2e::kPlanFrom);
  TypeAddress(members->m_ipMask, e2e::kPlanMask);
  TypeAddress(members->m_ipGateway, e2e::kPlanGateway);
  EXPECT_EQ(WindowText(members->m_ipFrom), e2e::kPlanFrom);
  // The list scrolled to the boxes; back to its start, the roles show.
  members->m_listMembers.Scroll(CSize(-1000, 0));
  Shot("create", "members");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kCreateFirstApply) << ::testing::PrintToString(operator_->boxes);

  // The first apply run: addresses, SNMP, the group settings.
  ASSERT_TRUE(ApplyEnds(frame, kCreateFirstApply)) << ApplyLog(frame, kCreateFirstApply) << Log();
  Shot("create", "apply");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kCreateWireless) << ApplyLog(frame, kCreateFirstApply);

  // The wireless settings of the Master: a WPA2-Personal SSID.
  auto* wireless = dynamic_cast<CWirelessPage*>(frame->Page(kCreateWireless));
  ASSERT_NE(wireless, nullptr);
  ASSERT_TRUE(testkit::PumpUntil([&] { return wireless->GetReadState() == CWirelessPage::kRead; }, 20000)) << Log();
  EXPECT_FALSE(WindowText(wireless->m_edSsid).empty());
  TypeInto(wireless->m_edSsid, e2e::kSsid);
  Choose(wireless->m_cbAuth, "WPA-Personal");
  CWpaPersonalDlg* wpa = wireless->m_pWpaPersonalDlg;
  ASSERT_TRUE(wpa->IsWindowVisible());
  Choose(wpa->m_cbWpaMode, 1);  // WPA2
  if (WindowText(wpa->m_edInterval).empty()) TypeInto(wpa->m_edInterval, "3600");
  TypeInto(wpa->m_edKey, e2e::kPassPhrase);
  TypeInto(wpa->m_edKeyConfirm, e2e::kPassPhrase);
  Shot("create", "wireless");
  ASSERT_NO_FATAL_FAILURE(NextFromWireless(frame, kCreateWireless));
  ASSERT_EQ(frame->CurrentIndex(), kCreateSecondApply) << ::testing::PrintToString(operator_->boxes);

  // The second apply run: the members take the settings; the end.
  ASSERT_TRUE(ApplyEnds(frame, kCreateSecondApply)) << ApplyLog(frame, kCreateSecondApply) << Log();
  Shot("create", "apply-wireless");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kCreateDone);
  Shot("create", "done");
  ClickOn(frame->m_btnFinish);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(operator_->boxes.empty()) << ::testing::PrintToString(operator_->boxes);

  EXPECT_EQ(operator_->devicePasswordsAsked, 0) << "factory-fresh devices have no password";
  e2e::ExpectCreated(Devices());
}

void Flows::ModifyRenamesRemovesAddsAndChangesTheSecurityToWep() {
  operator_->boxes.clear();
  ClickOn(dialog_->m_btnModify);
  CWizardFrame* frame = Frame(CMainDlg::kModifyFlow);
  ASSERT_TRUE(frame->IsWindowVisible());
  auto* scan = dynamic_cast<CModifyScanPage*>(frame->Page(kModifyScan));
  ASSERT_NE(scan, nullptr);
  ASSERT_TRUE(ScanEnds(scan)) << Log();
  EXPECT_EQ(std::string(scan->StatusText()), "1 AP Vezovi group(s) found.");
  Shot("modify", "scan-done");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kModifyMembers);

  // "Atrium" opened with its password, renamed, given another password.
  auto* members = dynamic_cast<CModifyMembersPage*>(frame->Page(kModifyMembers));
  ASSERT_NE(members, nullptr);
  operator_->groupPassword = e2e::kCreatedPassword;
  OpenGroup(members, "Atrium");
  ASSERT_EQ(members->m_listMembers.GetItemCount(), 3) << ::testing::PrintToString(operator_->boxes);
  TypeInto(members->m_editGroupName, e2e::kModifiedName);
  TypeInto(members->m_editGroupPassword, e2e::kModifiedPassword);

  // The Slave leaves through its Delete image; the fourth device joins.
  members_test::PressIcon(members->m_listMembers, MemberRow(members, kSlave), kColDelete);
  EXPECT_EQ(operator_->boxes, std::vector<std::string>{"Remove this access point from the AP Vezovi?"});
  operator_->boxes.clear();
  EXPECT_EQ(MemberRow(members, kSlave), -1);
  EXPECT_GE(UnconfiguredRow(members, kSlave), 0);
  DragIn(members, kNewcomer);
  ASSERT_EQ(members->m_listMembers.GetItemCount(), 3);
  Shot("modify", "members");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kModifyFirstApply) << ::testing::PrintToString(operator_->boxes);

  operator_->devicePassword = e2e::kCreatedPassword;
  ASSERT_TRUE(ApplyEnds(frame, kModifyFirstApply)) << ApplyLog(frame, kModifyFirstApply) << Log();
  Shot("modify", "apply");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kModifyWireless) << ApplyLog(frame, kModifyFirstApply);

  // WEP: open system with a 64-bit ASCII key.
  auto* wireless = dynamic_cast<CWirelessPage*>(frame->Page(kModifyWireless));
  ASSERT_NE(wireless, nullptr);
  ASSERT_TRUE(testkit::PumpUntil([&] { return wireless->GetReadState() == CWirelessPage::kRead; }, 20000)) << Log();
  EXPECT_EQ(WindowText(wireless->m_edSsid), "AtriumNet");
  EXPECT_EQ(WindowText(wireless->m_cbAuth), "WPA-Personal");
  Choose(wireless->m_cbAuth, "Open System");
  CWepKeyDlg* wep = wireless->m_pWepDlg;
  ASSERT_TRUE(wep->IsWindowVisible());
  ClickOn(*wep->GetDlgItem(IDC_WEP_ENABLE));
  Choose(wep->m_cbKeyType, CWepKeyDlg::kAscii);
  Choose(wep->m_cbKeySize, 0);  // 64 bits: five characters
  TypeInto(wep->m_edKey, e2e::kWepKey);
  TypeInto(wep->m_edKeyConfirm, e2e::kWepKey);
  Shot("modify", "wireless");
  ASSERT_NO_FATAL_FAILURE(NextFromWireless(frame, kModifyWireless));
  ASSERT_EQ(frame->CurrentIndex(), kModifySecondApply) << ::testing::PrintToString(operator_->boxes);

  ASSERT_TRUE(ApplyEnds(frame, kModifySecondApply)) << ApplyLog(frame, kModifySecondApply) << Log();
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kModifyDone);
  Shot("modify", "done");
  ClickOn(frame->m_btnFinish);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(operator_->boxes.empty()) << ::testing::PrintToString(operator_->boxes);

  EXPECT_EQ(operator_->devicePasswordsAsked, 0) << "the group's password opens its members";
  e2e::ExpectModified(Devices());
}

void Flows::StatusListsTheMembersWithRolesAndAddresses() {
  operator_->boxes.clear();
  ClickOn(dialog_->m_btnStatus);
  CWizardFrame* frame = Frame(CMainDlg::kStatusFlow);
  ASSERT_TRUE(frame->IsWindowVisible());
  auto* scan = dynamic_cast<CStatusScanPage*>(frame->Page(kStatusScan));
  ASSERT_NE(scan, nullptr);
  ASSERT_TRUE(ScanEnds(scan)) << Log();
  EXPECT_EQ(std::string(scan->StatusText()), "1 AP Vezovi group(s) found.");
  Next(frame);
  ASSERT_EQ(frame->CurrentIndex(), kStatusList);
  auto* list = dynamic_cast<CStatusListPage*>(frame->Page(kStatusList));
  ASSERT_NE(list, nullptr);
  Shot("status", "list");

  std::map<std::string, std::vector<std::string>> rows;
  for (int row = 0; row < list->m_list.GetItemCount(); ++row) {
    std::vector<std::string> cells;
    for (int column : {0, 1, 2, 4}) cells.emplace_back(list->m_list.GetItemText(row, column));
    rows[std::string(list->m_list.GetItemText(row, 3))] = cells;
  }
  EXPECT_EQ(rows, e2e::ExpectedStatusRows(Devices()));
  e2e::ExpectModifiedGroup(Devices());
  ClickOn(frame->m_btnFinish);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(operator_->boxes.empty()) << ::testing::PrintToString(operator_->boxes);
}

// Each flow starts from the devices the one before left.
TEST_F(Flows, CreateThenModifyThenStatus) {
  {
    SCOPED_TRACE("step: create");
    ASSERT_NO_FATAL_FAILURE(CreateMakesAGroupOfThreeWithAWpa2Ssid());
  }
  {
    SCOPED_TRACE("step: modify");
    ASSERT_NO_FATAL_FAILURE(ModifyRenamesRemovesAddsAndChangesTheSecurityToWep());
  }
  SCOPED_TRACE("step: status");
  StatusListsTheMembersWithRolesAndAddresses();
}

}  // namespace
