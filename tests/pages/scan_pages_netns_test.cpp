// The scan pages in the running main dialog against simulated access points,
// inside a private network namespace (tools/netns-run): the create scan finds
// the unconfigured RIZ-4410 devices and the name clash, the modify and status
// scans merge announcements with broadcast answers, and the status list shows
// the members; answers no device could give are set aside and texts that
// break lines are shown on one. The platform clock and the simulator run at the same speed-up,
// so announcements keep their proportion to the 40 s scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApsimHarness.h"
#include "DialogPagesRes.h"
#include "CDeviceRecord.h"
#include "CDiscoveryTask.h"
#include "CMainDlg.h"
#include "CStatusListPage.h"
#include "CWizardApp.h"
#include "CWizardFrame.h"
#include "HostilePeer.h"
#include "MainDialogUnderTest.h"
#include "ScanPages.h"
#include "ScanPagesRes.h"
#include "SplitLines.h"
#include "TempDir.h"
#include "TestKit.h"
#include "WizardFlows.h"
#include "WindowText.h"
#include "WizardRes.h"

namespace fs = std::filesystem;

CWizardApp theApp;

namespace {

const int kClockScale = 10;
const DWORD kScanLimitMs = 600000;  // platform time; the scan takes 40 s, which a busy machine draws out
// While a flood comes in the platform clock crawls, so that the scan's
// listening windows (5 s for the Discover's answers, 20 s for the
// announcements) outlast it however slowly a busy machine takes it in; the
// flood must be in within kFloodLimitMs of platform time.
const double kFloodClockScale = 0.1;
const DWORD kFloodLimitMs = 4000;

// Three factory-fresh access points, one of another model, the groups "Lobby"
// (three members, one located "-") and "Roof" (two), and "Ghost", whose one
// member announces itself but answers no request.
const char kScenario[] = R"(
[device]
mac = 000D88A00011
ip = 10.250.0.11
location = Hall
[device]
mac = 000D88A00012
ip = 10.250.0.12
[device]
mac = 000D88A00013
ip = 10.250.0.13
[device]
mac = 000D88A00014
ip = 10.250.0.14
model = RIZ-4400
[device]
mac = 000D88A00021
ip = 10.250.0.21
location = Lobby desk
announce = 1
announce_ms = 2000
role = 1
group_name = Lobby
group_status = 1
[device]
mac = 000D88A00022
ip = 10.250.0.22
location = -
announce = 1
announce_ms = 2000
role = 2
group_name = Lobby
group_status = 1
[device]
mac = 000D88A00023
ip = 10.250.0.23
location = Stairs
announce = 1
announce_ms = 2000
role = 3
group_name = Lobby
group_status = 1
[device]
mac = 000D88A00031
ip = 10.250.0.31
location = North
announce = 1
announce_ms = 2000
role = 1
group_name = Roof
group_status = 1
[device]
mac = 000D88A00032
ip = 10.250.0.32
location = South
announce = 1
announce_ms = 2000
role = 3
group_name = Roof
group_status = 1
snmp_status = 1
[device]
mac = 000D88A00041
ip = 10.250.0.41
announce = 1
announce_ms = 2000
role = 1
group_name = Ghost
group_status = 1
faults = no_answer
)";

std::string BinDir() { return std::string(std::getenv("TRELLIAN_BINARY_DIR")) + "/bin"; }

std::string ShotPath(const std::string& name) {
  fs::create_directories(BinDir() + "/screenshots");
  return BinDir() + "/screenshots/" + name + ".png";
}

std::string Status(CScanPage* page) { return page->StatusText().GetString(); }

std::vector<std::string> SortedMacs(const CPtrList& list) {
  std::vector<std::string> macs;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    macs.push_back(static_cast<CDeviceRecord*>(list.GetNext(pos))->m_strMac.GetString());
  std::sort(macs.begin(), macs.end());
  return macs;
}

std::vector<std::string> SortedGroupNames(CScanPage* page) {
  std::vector<std::string> names;
  for (POSITION pos = page->m_groupNames.GetHeadPosition(); pos;)
    names.push_back(page->m_groupNames.GetNext(pos).GetString());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kFresh = {"000D88A00011", "000D88A00012", "000D88A00013"};
// Ghost announces itself but answers no request: a member the status and
// modify pages cannot show.
const char kGhostNotListed[] = "1 more device(s) answered and are not listed.";
const std::vector<std::string> kMembers = {"000D88A00021", "000D88A00022", "000D88A00023", "000D88A00031",
                                           "000D88A00032"};

class ScanLab : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_STREQ(std::getenv("TRELLIAN_NETNS"), "inside") << "run through tools/netns-run";
    testkit::SetClockScale(ClockScale());
    sim_.reset(new ApsimHarness(dir_, Scenario(), {"--time-scale", std::to_string(ClockScale())}));
    ASSERT_TRUE(sim_->Ready()) << sim_->Errors();
    UseTheBuiltProgramFolder(theApp);
  }
  void TearDown() override {
    dialog_.Close();
    testkit::ResetWindows();
    testkit::SetProgramPath("");
    sim_.reset();
    testkit::SetClockScale(1);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  }

  virtual const char* Scenario() const { return kScenario; }
  virtual int ClockScale() const { return kClockScale; }
  void OpenMainDialog() { ASSERT_TRUE(dialog_.Open()); }
  void Press(int id) { dialog_.Press(id); }
  bool FloodUntilTheScanEnds(HostilePeer& peer, CScanPage* page);
  bool ScanEnds(CScanPage* page) {
    return testkit::PumpUntil([page] { return !page->IsScanning(); }, kScanLimitMs);
  }
  void Shoot(const std::string& name) {
    dialog_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::PumpPending();
    testkit::PumpPending();
    EXPECT_TRUE(testkit::CaptureWindowPng(dialog_->GetSafeHwnd(), ShotPath(name)));
  }
  // The modify flow opened from the main dialog, once its first scan has
  // ended; null when there is no such page or its scan did not end.
  CModifyScanPage* ModifyScan() {
    OpenMainDialog();
    Press(IDC_MAIN_MODIFY);
    auto* scan = dynamic_cast<CModifyScanPage*>(dialog_->Frame(CMainDlg::kModifyFlow)->Page(kModifyScan));
    return scan && ScanEnds(scan) ? scan : nullptr;
  }
  // The create flow's scan, started as the group name page's Next would
  // start it, for a new group of `name`.
  CScanNewApPage* ScanForNewGroup(const char* name) {
    CWizardFrame* frame = dialog_->Frame(CMainDlg::kCreateFlow);
    auto* scan = dynamic_cast<CScanNewApPage*>(frame->Page(kCreateScan));
    if (!scan) return nullptr;
    frame->Page(frame->CurrentIndex())->ShowWindow(SW_HIDE);
    frame->m_nCurrent = kCreateScan;
    scan->m_strGroupName = name;
    scan->OnEnterPage();
    frame->ShowPage(kCreateScan);
    return scan;
  }

  // Pumps with the clock crawling until `takenIn` holds; then the clock runs
  // at the lab's speed again.
  bool TakeInAFlood(const std::function<bool()>& takenIn) {
    testkit::SetClockScale(kFloodClockScale);
    const bool taken = testkit::PumpUntil(takenIn, kFloodLimitMs);
    testkit::SetClockScale(ClockScale());
    return taken;
  }

  TempDir dir_;
  std::unique_ptr<ApsimHarness> sim_;
  // No page of a scan has anything to tell the operator: a box that came
  // anyway (the wizard's own, or a plain one) is noted and answered, so
  // that it shows as a failure and not as a hang.
  std::vector<std::string> boxes_;
  testkit::ModalHandler answer_{[this](HWND box) {
    HWND words = ::GetDlgItem(box, IDC_MSGBOX_TEXT);
    boxes_.push_back(words ? WindowText(words) : testkit::MessageBoxText(box));
    testkit::Answer(box, IDOK);
    testkit::Answer(box, IDC_MSGBOX_SINGLE_OK);
  }};
  MainDialogUnderTest dialog_;
};

TEST_F(ScanLab, CreateScanListsTheUnconfiguredDevicesAndFindsAnExactNameClash) {
  OpenMainDialog();
  Press(IDC_MAIN_CREATE);
  CWizardFrame* frame = dialog_->Frame(CMainDlg::kCreateFlow);
  CScanNewApPage* scan = ScanForNewGroup("Roof");
  ASSERT_NE(scan, nullptr);

  // Busy: the frame's and the main dialog's buttons are disabled (the dialog
  // itself still takes a close, to refuse it) and show the wait cursor.
  EXPECT_TRUE(scan->IsScanning());
  EXPECT_FALSE(frame->m_btnNext.IsWindowEnabled());
  EXPECT_FALSE(dialog_->m_btnModify.IsWindowEnabled());
  EXPECT_FALSE(dialog_->m_btnExit.IsWindowEnabled());
  EXPECT_TRUE(dialog_->ShowsWaitCursor());
  testkit::PumpFor(20000);
  Shoot("lab_create_scanning");
  EXPECT_TRUE(scan->IsScanning());

  ASSERT_TRUE(ScanEnds(scan)) << sim_->Log();
  EXPECT_TRUE(frame->m_btnNext.IsWindowEnabled());
  EXPECT_TRUE(dialog_->m_btnModify.IsWindowEnabled());
  EXPECT_FALSE(dialog_->ShowsWaitCursor());
  EXPECT_EQ(Status(scan), "An AP Vezovi with this name already exists. Please go back and choose another name.");
  EXPECT_EQ(SortedMacs(scan->m_deviceList), kFresh) << sim_->Log();
  EXPECT_TRUE(scan->m_groupList.IsEmpty());
  Shoot("lab_create_exists");
  frame->OnNext();
  EXPECT_EQ(frame->CurrentIndex(), kCreateGroupName) << "back to the group name";

  // A name that differs in case only is free.
  scan = ScanForNewGroup("roof");
  ASSERT_TRUE(ScanEnds(scan)) << sim_->Log();
  EXPECT_EQ(Status(scan), "3 unconfigured access point(s) found.");
  EXPECT_EQ(SortedMacs(scan->m_deviceList), kFresh);
  const CDeviceRecord* hall = nullptr;
  for (POSITION pos = scan->m_deviceList.GetHeadPosition(); pos;) {
    auto* r = static_cast<CDeviceRecord*>(scan->m_deviceList.GetNext(pos));
    if (r->m_strMac == "000D88A00011") hall = r;
  }
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->m_strIp, "10.250.0.11");
  EXPECT_EQ(hall->m_strLocation, "Hall");
  EXPECT_EQ(hall->m_strModel, "RIZ-4410");
  Shoot("lab_create_found");
  frame->OnNext();
  ASSERT_EQ(frame->CurrentIndex(), kCreateMembers);
  EXPECT_EQ(SortedMacs(frame->Page(kCreateMembers)->m_deviceList), kFresh);
}

TEST_F(ScanLab, StatusScanCountsTheGroupsThatAnsweredAndListsTheirMembers) {
  OpenMainDialog();
  Press(IDC_MAIN_STATUS);
  CWizardFrame* frame = dialog_->Frame(CMainDlg::kStatusFlow);
  auto* scan = dynamic_cast<CStatusScanPage*>(frame->Page(kStatusScan));
  ASSERT_NE(scan, nullptr);
  EXPECT_TRUE(scan->IsScanning());
  EXPECT_TRUE(dialog_->ShowsWaitCursor());
  ASSERT_TRUE(ScanEnds(scan)) << sim_->Log();

  // Ghost only announced itself: no group found, and a device not shown.
  EXPECT_EQ(Status(scan), "2 AP Vezovi group(s) found.\n" + std::string(kGhostNotListed)) << sim_->Log();
  EXPECT_EQ(SortedMacs(scan->m_groupList), kMembers);
  Shoot("lab_status_found");

  frame->OnNext();
  ASSERT_EQ(frame->CurrentIndex(), kStatusList);
  auto* list = dynamic_cast<CStatusListPage*>(frame->Page(kStatusList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_list.GetItemCount(), 5);
  bool dashSeen = false;
  for (int row = 0; row < 5; ++row) {
    if (list->m_list.GetItemText(row, 3) != "000D88A00022") continue;
    dashSeen = true;
    EXPECT_EQ(list->m_list.GetItemText(row, 0), "Lobby");
    EXPECT_EQ(list->m_list.GetItemText(row, 1), "Backup Master");
    EXPECT_EQ(list->m_list.GetItemText(row, 2), "10.250.0.22");
    EXPECT_EQ(list->m_list.GetItemText(row, 4), "-");
  }
  EXPECT_TRUE(dashSeen) << "the member located \"-\" is listed";
  EXPECT_TRUE(frame->m_btnFinish.IsWindowVisible());
  Shoot("lab_status_list");
}

TEST_F(ScanLab, ModifyScanMergesAndEnteringAgainStartsANewScan) {
  CModifyScanPage* scan = ModifyScan();
  ASSERT_NE(scan, nullptr) << sim_->Log();
  CWizardFrame* frame = dialog_->Frame(CMainDlg::kModifyFlow);
  EXPECT_EQ(Status(scan), "2 AP Vezovi group(s) found.\n" + std::string(kGhostNotListed)) << sim_->Log();
  EXPECT_EQ(SortedMacs(scan->m_groupList), kMembers);
  EXPECT_EQ(SortedMacs(scan->m_deviceList), kFresh);
  for (POSITION pos = scan->m_groupList.GetHeadPosition(); pos;) {
    auto* r = static_cast<CDeviceRecord*>(scan->m_groupList.GetNext(pos));
    EXPECT_EQ(r->m_nConfirmed, 1) << r->m_strMac;
    if (r->m_strMac == "000D88A00032") {
      EXPECT_EQ(r->m_strSnmpStatus, "1");
      EXPECT_EQ(r->m_strRole, "Slave");
      EXPECT_EQ(r->m_strLocation, "South");
    }
  }
  Shoot("lab_modify_found");

  // Cancel, then the flow again: a new 40 s scan; the old group records are kept.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_CANCEL, BN_CLICKED), 0);
  Press(IDC_MAIN_MODIFY);
  EXPECT_TRUE(scan->IsScanning());
  EXPECT_EQ(Status(scan), "");
  EXPECT_EQ(scan->Ticks(), 0);
  EXPECT_TRUE(scan->m_groupList.IsEmpty());
  EXPECT_EQ(scan->m_keptGroupRecords.GetCount(), 5);
  EXPECT_FALSE(dialog_->m_btnCreate.IsWindowEnabled());
  ASSERT_TRUE(ScanEnds(scan));
  EXPECT_EQ(Status(scan), "2 AP Vezovi group(s) found.\n" + std::string(kGhostNotListed));
}

// What cannot be addressed safely, and a device that refused the search,
// are set aside and named in the page's result, each in its own words, where
// the person sees it; every other host is listed, whatever the last part of
// its address.
TEST_F(ScanLab, AnswersNoDeviceCouldGiveAreSetAsideAndTextsShowOnOneLine) {
  HostilePeer peer;
  ASSERT_TRUE(peer.bound());
  CModifyScanPage* scan = ModifyScan();
  ASSERT_NE(scan, nullptr) << sim_->Log();

  // The simulated devices are all there, beside the peer's sound records.
  std::vector<std::string> members = kMembers, fresh = kFresh;
  members.push_back("0A0B0C0D0E01");
  fresh.push_back("0A0B0C0D0E02");
  fresh.push_back("0A0B0C0D0E08");  // 10.1.0.255/255.255.0.0
  fresh.push_back("0A0B0C0D0E09");  // 10.1.1.0/255.255.0.0
  EXPECT_EQ(SortedMacs(scan->m_groupList), members);
  EXPECT_EQ(SortedMacs(scan->m_deviceList), fresh);
  for (POSITION pos = scan->m_deviceList.GetHeadPosition(); pos;) {
    auto* r = static_cast<CDeviceRecord*>(scan->m_deviceList.GetNext(pos));
    if (r->m_strMac == "0A0B0C0D0E02") {
      EXPECT_EQ(r->m_strLocation, "Hall way");
    }
  }
  EXPECT_EQ(SortedGroupNames(scan), (std::vector<std::string>{"Lobby", "Lobby  Evil", "Roof"}));
  // The peer answers the Discover and its resend alike: each once, in the
  // order it sends them.
  EXPECT_EQ(Status(scan),
            "3 AP Vezovi group(s) found.\n" + std::string(kGhostNotListed) +
                "\n"
                "5 answer(s) set aside:\n"
            "ZZZZZZZZZZZZ: no device's MAC\n"
            "0A0B0C0D0E03: 255.255.255.255 is no host address\n"
            "0A0B0C0D0E05: refused the search (Not Done!)\n"
            "0A0B0C0D0E06: netmask 255.0.255.0 is no netmask\n"
            "0A0B0C0D0E07: 10.250.0.127 is no host under 255.255.255.128");
  Shoot("lab_set_aside");
}

const int kFloodMacs = 20000;
const int kFloodAhead = 100;  // well below what the program's socket holds
const int kPeerSetAside = 5;  // the hostile peer's own records that are set aside

// The peer floods while the page scans, no faster than the page takes the
// announcements in; true when the scan ended after the whole flood was in.
bool ScanLab::FloodUntilTheScanEnds(HostilePeer& peer, CScanPage* page) {
  peer.Flood(kFloodMacs, kFloodAhead);
  const bool flooded = TakeInAFlood([&] {
    peer.Received(page->SetAside().Count());
    return page->SetAside().Count() >= kFloodMacs + kPeerSetAside;
  });
  return flooded && ScanEnds(page);
}

// How many lines of its font the page's result box holds.
int BoxLines(CScanPage* page, int id) {
  CWnd* box = page->GetDlgItem(id);
  CRect client;
  box->GetClientRect(&client);
  CClientDC dc(box);
  CFont* old = dc.SelectObject(box->GetFont());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  return client.Height() / metrics.tmHeight;
}

// A flood of bogus announcements, each of another MAC: the result names how
// many answers were set aside, lists as many as its box shows and counts the
// others, and the log has a line per MAC; the next scan starts afresh.
TEST_F(ScanLab, AFloodOfBogusMacsIsCountedInAResultOfAFewLines) {
  HostilePeer peer;
  ASSERT_TRUE(peer.bound());
  OpenMainDialog();
  testing::internal::CaptureStderr();
  Press(IDC_MAIN_MODIFY);
  auto* scan = dynamic_cast<CModifyScanPage*>(dialog_->Frame(CMainDlg::kModifyFlow)->Page(kModifyScan));
  ASSERT_NE(scan, nullptr);
  const bool flooded = FloodUntilTheScanEnds(peer, scan);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(flooded);

  const int count = kFloodMacs + kPeerSetAside;
  const std::vector<std::string> lines = SplitLines(Status(scan));
  ASSERT_GE(lines.size(), 5u) << Status(scan);
  EXPECT_EQ(lines[0], "3 AP Vezovi group(s) found.");
  EXPECT_EQ(lines[1], kGhostNotListed);
  EXPECT_EQ(lines[2], std::to_string(count) + " answer(s) set aside:");
  const int shown = int(lines.size()) - 4;
  EXPECT_EQ(lines.back(), "and " + std::to_string(count - shown) + " more");
  for (int i = 3; i < 3 + shown; ++i)
    EXPECT_TRUE(lines[i].rfind("ZZ", 0) == 0 || lines[i].rfind("0A0B0C0D0E0", 0) == 0) << lines[i];
  // The lines fill the box, none of them wrapped.
  EXPECT_EQ(int(lines.size()), BoxLines(scan, IDC_MODIFY_SCAN_STATUS));

  // A line on standard error per MAC, though the peer's own came twice.
  int logged = 0;
  for (const std::string& line : SplitLines(log)) logged += line.rfind("Trellian: discovery: set aside ", 0) == 0;
  EXPECT_EQ(logged, count);
  Shoot("lab_set_aside_flood");

  // The next scan, without a flood, names the peer's own only.
  CWizardFrame* frame = dialog_->Frame(CMainDlg::kModifyFlow);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_CANCEL, BN_CLICKED), 0);
  Press(IDC_MAIN_MODIFY);
  ASSERT_TRUE(ScanEnds(scan));
  EXPECT_EQ(SplitLines(Status(scan)).size(), 3u + kPeerSetAside) << Status(scan);
  EXPECT_EQ(scan->SetAside().Count(), kPeerSetAside);
}

// The create page's result line takes two lines of its box; the flood's
// lines still end inside it.
TEST_F(ScanLab, AFloodUnderAWrappedResultLineStillEndsWithItsCount) {
  HostilePeer peer;
  ASSERT_TRUE(peer.bound());
  OpenMainDialog();
  Press(IDC_MAIN_CREATE);
  CScanNewApPage* scan = ScanForNewGroup("Roof");
  ASSERT_NE(scan, nullptr);
  ASSERT_TRUE(FloodUntilTheScanEnds(peer, scan));
  const int count = kFloodMacs + kPeerSetAside;
  const std::vector<std::string> lines = SplitLines(Status(scan));
  ASSERT_GE(lines.size(), 4u) << Status(scan);
  EXPECT_EQ(lines[0], "An AP Vezovi with this name already exists. Please go back and choose another name.");
  EXPECT_EQ(lines[1], std::to_string(count) + " answer(s) set aside:");
  EXPECT_EQ(lines.back(), "and " + std::to_string(count - (int(lines.size()) - 3)) + " more");
  // The first line takes two of the box's.
  EXPECT_EQ(int(lines.size()) + 1, BoxLines(scan, IDC_SCAN_NEW_STATUS));
  Shoot("lab_set_aside_flood_create");
}

std::string MoreNotListed(int n) { return std::to_string(n) + " more device(s) answered and are not listed."; }

// Whether the page has heard each of the first n forged devices; `next`
// keeps the count already seen from one call to the next.
bool HeardForged(CScanPage* page, int n, int& next) {
  while (next < n && page->Heard(HostilePeer::ForgedMac(next).c_str())) ++next;
  return next == n;
}

// How many forged devices have a record in `list`.
int ForgedIn(const CPtrList& list) {
  const std::string prefix = HostilePeer::ForgedMac(0).substr(0, 6);
  int forged = 0;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    forged += static_cast<CDeviceRecord*>(list.GetNext(pos))->m_strMac.Left(6) == prefix.c_str();
  return forged;
}

// A flood of devices that pass every check, more than a list takes, once
// the lab's own devices are listed: the list stops at its bound, no box
// opens and the scan ends. The create scan's list takes the devices that
// answer the Discover, the status scan's the group members that announce
// themselves. The result counts, once each, the forged devices it does not
// show: on the create page those that found its list full, on the status
// and modify pages every one (none answered the Discover: no member they can
// show), with Ghost beside them.
TEST_F(ScanLab, AFloodOfForgedDevicesStopsAListAtItsBoundAndIsCounted) {
  const int kForged = kMostScannedDevices + 300;
  const struct {
    int flow;
    int button;  // the main window's button that shows the flow
    int scan;    // the flow's scan page
    int lab;     // the lab's and the peer's own devices that join the same list
    const char* shot;
  } cases[] = {
      {CMainDlg::kCreateFlow, IDC_MAIN_CREATE, kCreateScan, int(kFresh.size() + kMembers.size()) + 4,
       "lab_forged_flood_create"},
      {CMainDlg::kStatusFlow, IDC_MAIN_STATUS, kStatusScan, int(kMembers.size()) + 2, "lab_forged_flood_status"},
      {CMainDlg::kModifyFlow, IDC_MAIN_MODIFY, kModifyScan, int(kMembers.size()) + 2, "lab_forged_flood_modify"},
  };
  HostilePeer peer;
  ASSERT_TRUE(peer.bound());
  OpenMainDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    const bool create = c.flow == CMainDlg::kCreateFlow;
    CWizardFrame* frame = dialog_->Frame(c.flow);
    Press(c.button);
    CScanPage* scan = create ? ScanForNewGroup("Forged") : dynamic_cast<CScanPage*>(frame->Page(c.scan));
    ASSERT_NE(scan, nullptr);
    const CPtrList& list = create ? scan->m_deviceList : scan->m_groupList;
    ASSERT_TRUE(TakeInAFlood([&] { return list.GetCount() == c.lab; })) << list.GetCount() << " listed";
    peer.Forge(kForged, !create, create);
    int heard = 0;
    ASSERT_TRUE(TakeInAFlood([&] { return HeardForged(scan, kForged, heard); })) << heard << " forged heard";
    EXPECT_EQ(list.GetCount(), kMostScannedDevices);
    ASSERT_TRUE(ScanEnds(scan));

    // The peer's own answers that are set aside follow these lines.
    const std::vector<std::string> lines = SplitLines(Status(scan));
    ASSERT_GE(lines.size(), 3u) << Status(scan);
    const int forgedShown = ForgedIn(list);
    std::printf("[ flood    ] %s: %d forged devices sent, %d shown; the result begins: %s | %s\n", c.shot, kForged,
                forgedShown, lines[0].c_str(), lines[1].c_str());
    // The lab's group members are no candidates; the forged devices belong
    // to no group that answered the broadcast. A device that answered the
    // create scan's Discover may be missing from its full list; the status
    // and modify scans' lists lost only announcers that answered nothing.
    if (create) {
      EXPECT_EQ(forgedShown, kMostScannedDevices - c.lab);
      EXPECT_EQ(lines[0],
                std::to_string(kMostScannedDevices - int(kMembers.size()) - 1) + " unconfigured access point(s) found.");
      EXPECT_EQ(lines[1], "The list may be incomplete: more devices answered than fit.");
      EXPECT_EQ(lines[2], MoreNotListed(kForged - forgedShown));
    } else {
      EXPECT_EQ(forgedShown, 0);
      EXPECT_EQ(lines[0], "3 AP Vezovi group(s) found.");
      EXPECT_EQ(lines[1], MoreNotListed(kForged + 1));
    }
    EXPECT_EQ(scan->MayBeIncomplete(), create);
    Shoot(c.shot);
    peer.Forge(0, false, false);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_CANCEL, BN_CLICKED), 0);
  }
}

// Two factory-fresh access points and the group "North", whose members
// announce themselves seldom beside the time a flood takes to fill a list:
// every 22-28 s of the lab's time, more than 2 s of real time.
const char kNorthScenario[] = R"(
[device]
mac = 000D88A00011
ip = 10.250.0.11
[device]
mac = 000D88A00012
ip = 10.250.0.12
[device]
mac = 000D88A00051
ip = 10.250.0.51
announce = 1
announce_ms = 25000
role = 1
group_name = North
group_status = 1
[device]
mac = 000D88A00052
ip = 10.250.0.52
announce = 1
announce_ms = 22000
role = 3
group_name = North
group_status = 1
[device]
mac = 000D88A00053
ip = 10.250.0.53
announce = 1
announce_ms = 28000
role = 3
group_name = North
group_status = 1
)";

class NorthLab : public ScanLab {
 protected:
  const char* Scenario() const override { return kNorthScenario; }
};

// Whether every one of `macs` has a record in `list`.
bool ListsAll(const CPtrList& list, const std::vector<std::string>& macs) {
  size_t found = 0;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const std::string mac = static_cast<CDeviceRecord*>(list.GetNext(pos))->m_strMac.GetString();
    found += std::count(macs.begin(), macs.end(), mac);
  }
  return found == macs.size();
}

// A flood of forged announcements only (distinct MACs, host addresses, model
// RIZ-4410, each Master of a group of its own), more than the group list
// takes, from the moment the scan's Discover goes out or from 600 ms into the
// scan, in each flow. The forged devices answer no Discover: North's members,
// which did, take their places among the announcers when they announce
// again, however full the list is by then. Status and modify list them, and
// count every forged device as one that answered and is not shown, whenever
// it was dropped; create offers none of them, finds the name "North" taken,
// and counts none (each forged device is a member of a group of its own,
// which the create page does not look for). No flow says that a device that
// answered may be missing.
TEST_F(NorthLab, AFloodOfForgedAnnouncementsCostsNoMemberItsPlace) {
  const int kForged = 10000;
  const std::vector<std::string> north = {"000D88A00051", "000D88A00052", "000D88A00053"};
  std::vector<std::string> members = north;
  members.push_back("0A0B0C0D0E01");
  const std::vector<std::string> fresh = {"000D88A00011", "000D88A00012", "0A0B0C0D0E02", "0A0B0C0D0E08",
                                          "0A0B0C0D0E09"};
  enum Flow { kCreate, kStatus, kModify };
  const int flows[] = {CMainDlg::kCreateFlow, CMainDlg::kStatusFlow, CMainDlg::kModifyFlow};
  const int buttons[] = {IDC_MAIN_CREATE, IDC_MAIN_STATUS, IDC_MAIN_MODIFY};
  const int pages[] = {kCreateScan, kStatusScan, kModifyScan};
  const struct {
    Flow flow;
    bool atDiscover;  // else from 600 ms
    const char* shot;
  } cases[] = {
      {kCreate, true, "lab_announce_flood_create"}, {kCreate, false, "lab_announce_flood_create_late"},
      {kStatus, true, "lab_announce_flood_status"}, {kStatus, false, "lab_announce_flood_status_late"},
      {kModify, true, "lab_announce_flood_modify"}, {kModify, false, "lab_announce_flood_modify_late"},
  };
  HostilePeer peer;
  ASSERT_TRUE(peer.bound());
  OpenMainDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    CWizardFrame* frame = dialog_->Frame(flows[c.flow]);
    // The status and modify scans start with their flow, the create scan
    // once the name is given.
    if (c.atDiscover && c.flow != kCreate) peer.ForgeOnDiscover(kForged);
    Press(buttons[c.flow]);
    if (c.atDiscover && c.flow == kCreate) peer.ForgeOnDiscover(kForged);
    CScanPage* scan =
        c.flow == kCreate ? ScanForNewGroup("North") : dynamic_cast<CScanPage*>(frame->Page(pages[c.flow]));
    ASSERT_NE(scan, nullptr);
    if (!c.atDiscover) {
      testkit::PumpFor(600);
      peer.Forge(kForged, true, false);
    }
    // The whole flood is in, and North's members announced since.
    int heard = 0;
    ASSERT_TRUE(TakeInAFlood([&] { return HeardForged(scan, kForged, heard) && ListsAll(scan->m_groupList, north); }))
        << heard << " forged heard, " << peer.ForgedAnnounced() << " sent, North listed: "
        << ListsAll(scan->m_groupList, north);
    EXPECT_EQ(scan->m_groupList.GetCount(), kMostScannedDevices);
    ASSERT_TRUE(ScanEnds(scan));

    // The peer's own answers that are set aside follow the two lines.
    const std::vector<std::string> lines = SplitLines(Status(scan));
    ASSERT_GE(lines.size(), 2u) << Status(scan);
    EXPECT_EQ(lines[0], c.flow == kCreate ? "An AP Vezovi with this name already exists. Please go back and choose "
                                            "another name."
                                          : "2 AP Vezovi group(s) found.");
    EXPECT_EQ(lines[1], c.flow == kCreate ? std::to_string(kPeerSetAside) + " answer(s) set aside:"
                                          : MoreNotListed(kForged));
    EXPECT_FALSE(scan->MayBeIncomplete());
    // No member is offered as a device to configure.
    EXPECT_EQ(SortedMacs(scan->m_deviceList), fresh);
    if (c.flow != kCreate) {
      EXPECT_EQ(SortedMacs(scan->m_groupList), members);
      EXPECT_EQ(SortedGroupNames(scan), (std::vector<std::string>{"Lobby  Evil", "North"}));
    }
    Shoot(c.shot);
    peer.Forge(0, false, false);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_CANCEL, BN_CLICKED), 0);
  }
}

// Three members of the group "Lobby", and no device besides.
const char kGroupOnlyScenario[] = R"(
[device]
mac = 000D88A00021
ip = 10.250.0.21
announce = 1
announce_ms = 2000
role = 1
group_name = Lobby
group_status = 1
[device]
mac = 000D88A00022
ip = 10.250.0.22
announce = 1
announce_ms = 2000
role = 3
group_name = Lobby
group_status = 1
[device]
mac = 000D88A00023
ip = 10.250.0.23
announce = 1
announce_ms = 2000
role = 3
group_name = Lobby
group_status = 1
)";

// Scans of labs that hold none of a flow's kind: only the result is looked
// at, so the lab's time runs faster.
class ResultLab : public ScanLab {
 protected:
  int ClockScale() const override { return 2 * kClockScale; }
  // The flow's scan from the main dialog, ended; the create scan is for a
  // new group "Atrium".
  CScanPage* ScanOf(int flow) {
    const int buttons[] = {IDC_MAIN_CREATE, IDC_MAIN_MODIFY, IDC_MAIN_STATUS};
    const int pages[] = {kCreateScan, kModifyScan, kStatusScan};
    Press(buttons[flow]);
    CScanPage* scan = flow == CMainDlg::kCreateFlow ? ScanForNewGroup("Atrium")
                                                    : dynamic_cast<CScanPage*>(dialog_->Frame(flow)->Page(pages[flow]));
    return scan && ScanEnds(scan) ? scan : nullptr;
  }
  void Cancel(int flow) {
    dialog_->Frame(flow)->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_CANCEL, BN_CLICKED), 0);
  }
};

class FreshLab : public ResultLab {
 protected:
  const char* Scenario() const override { return kFreshLabScenario; }
};
class GroupOnlyLab : public ResultLab {
 protected:
  const char* Scenario() const override { return kGroupOnlyScenario; }
};

// Devices answered, none of which is a member of a group: the status and
// modify scans say so and how many answered, not that no access point was
// found (which stays for a scan that nothing answered).
TEST_F(FreshLab, ScansForGroupsSayHowManyAccessPointsAnswered) {
  OpenMainDialog();
  const struct {
    const char* name;
    int flow;
    const char* line;
  } cases[] = {
      {"status", CMainDlg::kStatusFlow, "No AP Vezovi group was found. 3 access point(s) answered."},
      {"modify", CMainDlg::kModifyFlow, "No AP Vezovi group was found. 3 access point(s) answered."},
      {"create", CMainDlg::kCreateFlow, "3 unconfigured access point(s) found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScanPage* scan = ScanOf(c.flow);
    ASSERT_NE(scan, nullptr) << sim_->Log();
    EXPECT_EQ(Status(scan), c.line) << sim_->Log();
    Shoot(std::string("lab_fresh_") + c.name);
    Cancel(c.flow);
  }
}

// Every device that answered belongs to a group: the create scan says that
// it found no unconfigured access point, and how many answered.
TEST_F(GroupOnlyLab, TheCreateScanSaysHowManyAccessPointsAnswered) {
  OpenMainDialog();
  CScanPage* scan = ScanOf(CMainDlg::kCreateFlow);
  ASSERT_NE(scan, nullptr) << sim_->Log();
  EXPECT_EQ(Status(scan), "No unconfigured access point was found. 3 access point(s) answered.") << sim_->Log();
  EXPECT_TRUE(scan->m_deviceList.IsEmpty());
  Shoot("lab_group_only_create");
}

// A page that goes while its scan still runs: the tasks report nothing more
// to it (AddressSanitizer would see a report reach the freed page).
TEST_F(ScanLab, PageDestroyedWhileScanningIsForgottenByTheTasks) {
  CDiscoveryTask listen(CDiscoveryTask::kListen);
  CDiscoveryTask broadcast(CDiscoveryTask::kBroadcast);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr));
  auto* page = new CStatusScanPage;
  ASSERT_TRUE(page->Create(IDD_PAGE_STATUS_SCAN, &host));
  page->m_pDiscoveryA = &listen;
  page->m_pDiscoveryB = &broadcast;
  page->OnEnterPage();
  ASSERT_TRUE(testkit::PumpUntil([page] { return page->m_deviceList.GetCount() >= 3; }, 10000)) << sim_->Log();
  page->DestroyWindow();
  delete page;
  EXPECT_TRUE(testkit::PumpUntil([&] { return listen.IsDone() && broadcast.IsDone(); }, kScanLimitMs));
  host.DestroyWindow();
}

}  // namespace
