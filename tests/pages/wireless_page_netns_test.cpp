// The wireless settings pages against one simulated Master: what the page
// shows after reading the device (authentication kinds, multiple SSIDs,
// bands and channels, Auto Channel Scan), what Next writes and what it leaves
// alone (unchanged ports and keys, the fixed pass phrase with periodic key
// change, the channel under Auto Channel Scan), looked at once every Set of
// that Next has been answered; the page while it reads and while it writes,
// and the failures that leave the page usable. Runs inside a private
// network namespace (tools/netns-run).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApsimHarness.h"
#include "CRadiusSecurityDlg.h"
#include "CVHException.h"
#include "CWepKeyDlg.h"
#include "CWirelessPage.h"
#include "CWizardApp.h"
#include "CWpaPersonalDlg.h"
#include "FormatLangText.h"
#include "RTSkin.h"
#include "SecurityRes.h"
#include "SecurityTestKit.h"
#include "SnmpControlVarList.h"
#include "SnmpSession.h"
#include "TempDir.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardFlows.h"
#include "WizardRes.h"
#include "WizardUi.h"

namespace fs = std::filesystem;

CWizardApp theApp;

namespace {

const char kMac[] = "000D88D00001";
const char kIp[] = "10.250.0.51";
const int kTimeScale = 10;
// A wait for what must come, in platform time: only a hang reaches it, also
// on a loaded machine.
const DWORD kHangMs = 300000;

std::string Device(const std::string& extra) {
  return std::string("[device]\nmac = ") + kMac + "\nip = " + kIp + "\nsnmp_status = 1\n" + extra;
}

// Holds the page as its frame does, and notes where the page asked the flow
// to go on once Next's writes were answered.
class FrameStandIn : public CRTDialog {
 public:
  int goneTo = CWizardPage::kStayOnPage;

 protected:
  LRESULT OnGoOn(WPARAM target, LPARAM) {
    goneTo = static_cast<int>(target);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FrameStandIn, CRTDialog)
  ON_REGISTERED_MESSAGE(WM_WIZARD_GO_ON, OnGoOn)
END_MESSAGE_MAP()

std::vector<std::string> ItemsOf(CComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    items.push_back(std::string(text));
  }
  return items;
}

class WirelessPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static TempDir dir;
    UseLanguageFolder(dir, theApp);
  }

  void SetUp() override {
    ASSERT_STREQ(std::getenv("TRELLIAN_NETNS"), "inside") << "run through tools/netns-run";
    testkit::SetClockScale(kTimeScale);
    // The session's event window goes with the test's windows, so each test has its own.
    fs::create_directories(dir.path() + "/session");
    ASSERT_TRUE(SnmpSessionInit((dir.path() + "/session").c_str(), ""));
    RecordSkinMessages(messages);
    ASSERT_TRUE(OpenEmptyHost(host, 480, 360));
  }
  void TearDown() override {
    if (page) {
      page->DestroyWindow();
      delete page;
    }
    host.DestroyWindow();
    RegisterSkinMessage(nullptr);
    SnmpSessionExit();
    testkit::ResetWindows();
    testkit::SetClockScale(1);
  }

  // Starts the Master with `extra` scenario lines and opens the page on it.
  void Open(const std::string& extra, bool modify = false, bool waitForRead = true) {
    ASSERT_NO_FATAL_FAILURE(StartDevices(Device(extra)));
    ASSERT_NO_FATAL_FAILURE(OpenPage(modify, waitForRead));
  }
  void StartDevices(const std::string& scenario) {
    sim.reset();  // one Master at a time on the address
    sim = std::make_unique<ApsimHarness>(dir, scenario, std::vector<std::string>{"--time-scale", "10"});
    ASSERT_TRUE(sim->Ready()) << sim->Log() << sim->Errors();
  }
  void OpenPage(bool modify, bool waitForRead = true) {
    page = modify ? new CModifyWirelessPage : new CWirelessPage;
    ASSERT_TRUE(page->Create(modify ? IDD_PAGE_MODIFY_WIRELESS : IDD_PAGE_WIRELESS, &host));
    page->SetWindowPos(nullptr, 0, 0, 468, 344, SWP_NOZORDER | SWP_SHOWWINDOW);
    page->m_strReadCommunity = "public";
    page->m_strWriteCommunity = "private";
    Enter(kIp);
    if (waitForRead) {
      ASSERT_TRUE(WaitForRead()) << sim->Log();
    }
  }
  // Enters the page, as its frame does, with `ip` as the flow's target.
  void Enter(const char* ip) {
    page->m_strAgentIp = ip;
    page->OnEnterPage();
  }
  void ClosePage() {
    page->DestroyWindow();
    delete page;
    page = nullptr;
  }
  // The band read has come back and every read after it too.
  bool WaitForRead() {
    return testkit::PumpUntil([this] { return page->GetReadState() == CWirelessPage::kRead; }, kHangMs);
  }
  bool Loaded() { return !WindowText(page->m_edSsid).empty(); }

  // The device's value as the simulator last wrote it down: before it
  // answers a Set, so once the page has its answer the state shows it.
  std::string DeviceValue(const std::string& name) { return sim->State(kMac)[name]; }
  // Next as the frame presses it: the page stays while its Sets go out and
  // moves on (where it asks the frame to go) once all were answered; what
  // the Master holds is read after that, so a Set that should not have gone
  // out has had its time to arrive. `sets` gets the objects written.
  int Next(std::vector<std::string>* sets = nullptr) {
    host.goneTo = CWizardPage::kStayOnPage;
    const size_t logFrom = sim->Log().size();
    const int answer = page->OnNextPage();
    EXPECT_EQ(answer, CWizardPage::kStayOnPage) << "the page moved on before its Sets were answered";
    EXPECT_TRUE(testkit::PumpUntil([this] { return page->GetWriteState() != CWirelessPage::kWriting; }, kHangMs));
    testkit::PumpPending();
    if (sets) *sets = Written(sim->Log().substr(logFrom));
    return host.goneTo;
  }
  // The objects the Master took Sets of, in a part of its log, without
  // their table rows ("dot11WepKey", not "dot11WepKey.1").
  static std::vector<std::string> Written(const std::string& log) {
    std::vector<std::string> names;
    const std::string mark = std::string("snmp set ") + kMac + " ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
      const size_t from = at + mark.size();
      names.push_back(log.substr(from, log.find_first_of(" .", from) - from));
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  static bool ReadOnly(CEdit& edit) { return (edit.GetStyle() & ES_READONLY) != 0; }
  void ChooseAuth(const char* text) {
    int index = page->m_cbAuth.FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text;
    page->m_cbAuth.SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WL_AUTH, CBN_SELCHANGE), (LPARAM)page->m_cbAuth.m_hWnd);
  }
  // The program's skin, as the pictures show the page to the operator.
  static void UseProgramSkin() {
    static CRTSkin skin;  // the skinned classes keep its images
    skin.LoadSkin((SourceDir() + "/res/Skin/vAdev/skin.ini").c_str());
    skin.EnableSkin(1);
  }
  // The page as it is painted now, in wireless-screens/<name>.png.
  void Picture(const std::string& name) {
    fs::create_directories("wireless-screens");
    testkit::PumpPending();
    EXPECT_TRUE(testkit::CaptureWindowPng(page->m_hWnd, "wireless-screens/" + name + ".png"));
  }
  // What Next says after a read that failed, and while the reads go on.
  static std::string NotRead(const char* ip = kIp) {
    return std::string(FormatLangText(theApp.Text("IDS_MSG_WL_NOT_READ"), {ip}));
  }
  static std::string StillReading(const char* ip = kIp) {
    return std::string(FormatLangText(theApp.Text("IDS_MSG_WL_STILL_READING"), {ip}));
  }
  // The SNMP reads the simulator has received so far (a line each,
  // answered or not; a lost answer has a line of its own besides).
  size_t SnmpRequests() {
    const std::string log = sim->Log();
    size_t n = 0;
    for (const char* kind : {"snmp get at", "snmp getnext at", "snmp silent", "snmp error"})
      for (size_t at = log.find(kind); at != std::string::npos; at = log.find(kind, at + 1)) ++n;
    return n;
  }
  // Types into an edit as the operator does, so that it counts as changed.
  void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SetModify(TRUE);
  }

  TempDir dir;
  std::unique_ptr<ApsimHarness> sim;
  FrameStandIn host;
  CWirelessPage* page = nullptr;
  std::vector<std::string> messages;
};

TEST_F(WirelessPageTest, ShowsWhatTheDeviceHolds) {
  const struct {
    const char* name;
    std::string scenario;
    const char* auth;          // the item shown
    int wpaMode;               // both WPA dialogs
    int authItems;
    std::vector<std::string> channels;
    const char* channel;
    bool channelEnabled;
    int shown;                 // which security dialog: 0 WEP, 1 WPA-Personal, 2 WPA-Enterprise, 3 802.1X
  } cases[] = {
      {"WPA2-Personal", "dot11Authentication = 6\ndot11AutoChannelScan = 0\ndot11Channel = 3\n", "WPA-Personal", 1, 5,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "3", true, 1},
      {"WPA-Auto-Enterprise", "dot11Authentication = 9\ndot11AutoChannelScan = 0\n", "WPA-Enterprise", 0, 5,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "6", true, 2},
      {"WPA-Personal, multiple SSIDs", "dot11Authentication = 4\ndot11Mssid = 1\ndot11AutoChannelScan = 0\n",
       "WPA-Personal", 2, 4, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "6", true, 1},
      {"5 GHz", "dot11Band = 1\ndot11Channel = 40\ndot11AutoChannelScan = 0\n", "Open System", 0, 5,
       {"36", "40", "44", "48"}, "40", true, 0},
      {"Auto Channel Scan", "dot11AutoChannelScan = 1\ndot11Channel = 2\n", "Open System", 0, 5,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "6", false, 0},
      {"802.1x", "dot11Authentication = 10\n", "802.1x", 0, 5,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "6", false, 3},
      {"Shared Key", "dot11Authentication = 2\ndot11Encryption = 0\n", "Shared Key", 0, 5,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "6", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.scenario);
    EXPECT_EQ(WindowText(page->m_edSsid), "RIZ-4410");
    EXPECT_EQ(WindowText(page->m_cbAuth), c.auth);
    EXPECT_EQ(page->m_cbAuth.GetCount(), c.authItems);
    if (c.authItems == 4) {
      EXPECT_EQ(page->m_cbAuth.FindStringExact(-1, "Shared Key"), CB_ERR);
    }
    EXPECT_EQ(page->m_pWpaPersonalDlg->m_cbWpaMode.GetCurSel(), c.wpaMode);
    EXPECT_EQ(page->m_pWpaEnterpriseDlg->m_cbWpaMode.GetCurSel(), c.wpaMode);
    EXPECT_EQ(ItemsOf(page->m_cbChannel), c.channels);
    EXPECT_EQ(WindowText(page->m_cbChannel), c.channel);
    EXPECT_EQ(page->m_cbChannel.IsWindowEnabled() != FALSE, c.channelEnabled);
    CDialog* dialogs[] = {page->m_pWepDlg, page->m_pWpaPersonalDlg, page->m_pWpaEnterpriseDlg, page->m_pDot1xDlg};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialogs[i]->IsWindowVisible() != FALSE, i == c.shown) << i;
    EXPECT_EQ(page->m_pCurrentDlg, dialogs[c.shown]);
    // The security area's scroll bar stays hidden: every dialog is shorter than the area.
    EXPECT_FALSE(page->m_securityScroll.IsWindowVisible());
    if (std::string(c.auth) == "Shared Key") {
      EXPECT_FALSE(page->m_pWepDlg->GetDlgItem(IDC_WEP_DISABLE)->IsWindowEnabled());
      EXPECT_EQ(page->m_pWepDlg->m_nEncryption, CWepKeyDlg::kEnable);
    }
    EXPECT_TRUE(messages.empty());
    ClosePage();
  }
}

TEST_F(WirelessPageTest, NextWritesTheAuthenticationOfTheChosenKindAndMode) {
  const struct {
    const char* name;
    const char* auth;
    int mode;
    const char* written;
  } cases[] = {
      {"WPA-Enterprise, WPA", "WPA-Enterprise", 2, "5"},
      {"WPA-Enterprise, Auto", "WPA-Enterprise", 0, "9"},
      {"WPA-Enterprise, WPA2", "WPA-Enterprise", 1, "7"},
      {"WPA-Personal, WPA2", "WPA-Personal", 1, "6"},
      {"WPA-Personal, Auto", "WPA-Personal", 0, "8"},
      {"802.1x", "802.1x", 0, "10"},
  };
  Open("dot11PrimaryRadiusServer = 10.250.0.5\ndot11PrimaryRadiusSecret = radius\n"
       "dot11RadiusKeyUpdateInterval = 3600\ndot11PassPhrase = correct horse\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseAuth(c.auth);
    page->m_pWpaEnterpriseDlg->SetWpaMode(c.mode);
    page->m_pWpaPersonalDlg->SetWpaMode(c.mode);
    EXPECT_EQ(Next(), kCreateSecondApply);
    EXPECT_EQ(DeviceValue("dot11Authentication"), c.written);
  }
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(WirelessPageTest, UnchangedPortsAndKeysAreNotWritten) {
  Open("dot11Authentication = 7\ndot11PrimaryRadiusServer = 10.250.0.5\ndot11PrimaryRadiusSecret = radius\n"
       "dot11PrimaryRadiusPort = 1812\ndot11SecondaryRadiusPort = 1813\n");
  CWpaEnterpriseDlg* eap = page->m_pWpaEnterpriseDlg;
  EXPECT_EQ(WindowText(eap->m_edPrimaryPort), "1812");
  // A text that the operator did not type is not sent.
  eap->m_edPrimaryPort.SetWindowText("1645");
  std::vector<std::string> sets;
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(page->m_pWpaEnterpriseList->m_Request.m_VarList.GetItem(CRadiusSecurityDlg::kPrimaryPortRow)->access,
            SVA_INVALID);
  EXPECT_TRUE(Has(sets, "dot11PrimaryRadiusServer")) << ::testing::PrintToString(sets);
  EXPECT_FALSE(Has(sets, "dot11PrimaryRadiusPort"));
  EXPECT_EQ(DeviceValue("dot11PrimaryRadiusPort"), "1812");
  // Typed, it is.
  Type(eap->m_edPrimaryPort, "1645");
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11PrimaryRadiusPort"), "1645");
  EXPECT_FALSE(Has(sets, "dot11SecondaryRadiusPort"));
  EXPECT_EQ(DeviceValue("dot11SecondaryRadiusPort"), "1813");

  // The WEP key likewise.
  ChooseAuth("Open System");
  CWepKeyDlg* wep = page->m_pWepDlg;
  wep->m_nEncryption = CWepKeyDlg::kEnable;
  wep->UpdateData(FALSE);
  wep->m_cbKeyType.SetCurSel(CWepKeyDlg::kAscii);
  wep->m_cbKeySize.SetCurSel(0);
  wep->m_edKey.SetWindowText("abcde");
  wep->m_edKeyConfirm.SetWindowText("abcde");
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11Encryption"), "1");
  EXPECT_FALSE(Has(sets, "dot11WepKey")) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11WepKey.1"), "");
  Type(wep->m_edKey, "abcde");
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_TRUE(Has(sets, "dot11WepKey")) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11WepKey.1"), "abcde");
  EXPECT_TRUE(messages.empty());
}

TEST_F(WirelessPageTest, PeriodicKeyChangeLeavesTheFixedPassPhrase) {
  Open("dot11Authentication = 6\ndot11PassPhrase = fixed phrase\ndot11AutoRekeyControl = 1\n"
       "dot11AutoRekeyStartTime = 07:05\ndot11AutoRekeyTimeInterval = 24\n");
  CWpaPersonalDlg* wpa = page->m_pWpaPersonalDlg;
  EXPECT_EQ(wpa->m_nKeyMode, CWpaPersonalDlg::kPeriodical);
  EXPECT_EQ(wpa->m_cbHour.GetCurSel(), 7);
  Type(wpa->m_edKey, "another phrase");
  wpa->m_edKeyConfirm.SetWindowText("another phrase");
  wpa->m_cbMinute.SetCurSel(30);
  std::vector<std::string> sets;
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11AutoRekeyStartTime"), "07:30");
  EXPECT_FALSE(Has(sets, "dot11PassPhrase")) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11PassPhrase"), "fixed phrase");

  // Manual: the typed pass phrase goes out, the key change settings stay.
  wpa->CheckRadioButton(IDC_WPAP_MANUAL, IDC_WPAP_PERIODICAL, IDC_WPAP_MANUAL);
  wpa->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WPAP_MANUAL, BN_CLICKED), 0);
  wpa->m_cbMinute.SetCurSel(45);
  Type(wpa->m_edKey, "another phrase");
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11PassPhrase"), "another phrase");
  EXPECT_EQ(DeviceValue("dot11AutoRekeyControl"), "0");
  EXPECT_FALSE(Has(sets, "dot11AutoRekeyStartTime")) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11AutoRekeyStartTime"), "07:30");
}

TEST_F(WirelessPageTest, AutoChannelScanLeavesTheChannel) {
  Open("dot11AutoChannelScan = 0\ndot11Channel = 3\n");
  page->m_cbChannel.SetCurSel(8);  // "9"
  EXPECT_EQ(Next(), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11Channel"), "9");
  page->m_chkAutoChannel.SetCheck(BST_CHECKED);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WL_AUTO_CHANNEL, BN_CLICKED), (LPARAM)page->m_chkAutoChannel.m_hWnd);
  EXPECT_FALSE(page->m_cbChannel.IsWindowEnabled());
  EXPECT_EQ(WindowText(page->m_cbChannel), "6");
  std::vector<std::string> sets;
  EXPECT_EQ(Next(&sets), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11AutoChannelScan"), "1");
  EXPECT_FALSE(Has(sets, "dot11Channel")) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11Channel"), "9");
}

TEST_F(WirelessPageTest, AnInvalidSsidIsRefusedAndNothingIsWritten) {
  Open("dot11Authentication = 1\n");
  const char* bad[] = {" leading", "trailing ", "", "caf\xE9"};
  for (const char* ssid : bad) {
    SCOPED_TRACE(ssid);
    page->m_edSsid.SetWindowText(ssid);
    ChooseAuth("WPA-Personal");
    EXPECT_EQ(Next(), CWizardPage::kStayOnPage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(theApp.Text("IDS_MSG_SSID_INV")));
    EXPECT_EQ(::GetFocus(), page->m_edSsid.m_hWnd);
    messages.clear();
    EXPECT_EQ(DeviceValue("dot11Ssid"), "RIZ-4410");
    EXPECT_EQ(DeviceValue("dot11Authentication"), "1");
  }
}

// What the security dialog refuses keeps the page before anything is
// written: the Master keeps its SSID and authentication too.
TEST_F(WirelessPageTest, ARefusedSecurityDialogKeepsThePageAndWritesNothing) {
  Open("dot11Authentication = 1\n");
  page->m_edSsid.SetWindowText("Lobby");
  ChooseAuth("WPA-Personal");
  page->m_pWpaPersonalDlg->m_edKey.SetWindowText("short");
  page->m_pWpaPersonalDlg->m_edKeyConfirm.SetWindowText("short");
  page->m_pWpaPersonalDlg->m_edInterval.SetWindowText("3600");
  std::vector<std::string> sets;
  EXPECT_EQ(Next(&sets), CWizardPage::kStayOnPage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string(theApp.Text("IDS_MSG_PSK_KEYLEN")));
  EXPECT_TRUE(sets.empty()) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11PassPhrase"), "");
  EXPECT_EQ(DeviceValue("dot11Ssid"), "RIZ-4410");
  EXPECT_EQ(DeviceValue("dot11Authentication"), "1");
  EXPECT_FALSE(ReadOnly(page->m_edSsid));
}

// A Set that cannot leave this machine (here its address is none) is named
// so, with the reason, and never as the Master's refusal; nothing is
// written, and once the address is one Next writes everything.
TEST_F(WirelessPageTest, ASetThatCannotBeSentIsNamedSoAndKeepsThePage) {
  Open("dot11Authentication = 1\n");
  const char kNoAddress[] = "1.2.3.4.5";
  page->SetSnmpTarget(kNoAddress, "public", "private");
  page->m_edSsid.SetWindowText("Lobby");
  std::vector<std::string> sets;
  EXPECT_EQ(Next(&sets), CWizardPage::kStayOnPage);
  EXPECT_EQ(page->GetWriteState(), CWirelessPage::kWriteFailed);
  const CString unsent = theApp.Text("IDS_STR_WL_WEP_KEYS") + "; " + theApp.Text("IDS_STR_WL_WEP_OPTIONS");
  const CString lines = FormatLangText(theApp.Text("IDS_STR_WL_SEND_FAILED"),
                                       {theApp.Text("IDS_STR_WL_SSID_SETTINGS"), VhErrorText(-509)}) +
                        "\n" + FormatLangText(theApp.Text("IDS_STR_WL_NOT_SENT"), {unsent});
  ASSERT_EQ(messages, std::vector<std::string>{
                          std::string(FormatLangText(theApp.Text("IDS_MSG_WL_NOT_WRITTEN"), {kNoAddress, lines}))});
  EXPECT_EQ(messages[0].find("Refused"), std::string::npos) << messages[0];
  EXPECT_TRUE(sets.empty()) << ::testing::PrintToString(sets);
  EXPECT_EQ(DeviceValue("dot11Ssid"), "RIZ-4410");
  EXPECT_FALSE(ReadOnly(page->m_edSsid));

  page->SetSnmpTarget(kIp, "public", "private");
  EXPECT_EQ(Next(), kCreateSecondApply);
  EXPECT_EQ(DeviceValue("dot11Ssid"), "Lobby");
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(WirelessPageTest, AFailedMultipleSsidReadLeavesThePageUsable) {
  Open("faults = snmp_error=dot11Mssid:5\n", false, false);
  // The band read comes back, the multiple-SSID read fails inside its callback.
  EXPECT_FALSE(testkit::PumpUntil([this] { return Loaded(); }, 3000));
  EXPECT_TRUE(::IsWindow(page->m_hWnd));
  EXPECT_EQ(page->m_cbAuth.GetCount(), 5);
  EXPECT_FALSE(ReadOnly(page->m_edSsid));
  page->m_edSsid.SetWindowText("Lobby");
  // Nothing was read, so nothing can be written: the page stays and says why.
  EXPECT_EQ(Next(), CWizardPage::kStayOnPage);
  EXPECT_TRUE(::IsWindow(page->m_hWnd));
  EXPECT_EQ(DeviceValue("dot11Ssid"), "RIZ-4410");
  EXPECT_EQ(messages, std::vector<std::string>{NotRead()});
}

TEST_F(WirelessPageTest, AFailedBandReadIsReportedAndThePageStays) {
  testkit::MessageBoxLog boxes;
  testkit::ModalHandler answer([](HWND box) { testkit::Answer(box, IDOK); });
  Open("faults = snmp_error=dot11Band:5\n", false, false);
  EXPECT_TRUE(testkit::PumpUntil([&] { return !boxes.records.empty(); }, kHangMs));
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_FALSE(Loaded());
  EXPECT_FALSE(ReadOnly(page->m_edSsid));
}

TEST_F(WirelessPageTest, TheModifyPageReadsOnEntryAndLeadsToItsOwnPages) {
  Open("dot11Authentication = 6\n", true);
  EXPECT_EQ(WindowText(page->m_cbAuth), "WPA-Personal");
  EXPECT_EQ(page->OnBackPage(), kModifyScan);
  page->m_pWpaPersonalDlg->m_edInterval.SetWindowText("3600");
  Type(page->m_pWpaPersonalDlg->m_edKey, "correct horse");
  page->m_pWpaPersonalDlg->m_edKeyConfirm.SetWindowText("correct horse");
  EXPECT_EQ(Next(), kModifySecondApply);
  EXPECT_EQ(DeviceValue("dot11PassPhrase"), "correct horse");
}

TEST_F(WirelessPageTest, TheSecurityAreaScrollsTheEnterpriseDialogWithinItsLimits) {
  Open("dot11Authentication = 7\n");
  CRect area;
  page->m_securityArea.GetClientRect(&area);
  EXPECT_EQ(page->m_scrollTotal.cy, area.Height());
  EXPECT_EQ(page->m_scrollPage.cy, 200);
  const int spare = area.Height() - 200;  // what lies below the shown part
  CWnd* title = page->m_pWpaEnterpriseDlg->GetDlgItem(IDC_WPAE_TITLE);
  auto titleTop = [&] {
    CRect r;
    title->GetWindowRect(&r);
    page->m_pWpaEnterpriseDlg->ScreenToClient(&r);
    return r.top;
  };
  const int top = titleTop();
  const struct {
    UINT code;
    int thumb;
    int position;
  } steps[] = {
      {SB_LINEDOWN, 0, 10}, {SB_LINEUP, 0, 0}, {SB_LINEUP, 0, 0}, {SB_PAGEDOWN, 0, spare - 5},
      {SB_THUMBTRACK, 0, 0}, {SB_ENDSCROLL, 0, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "code " << s.code);
    page->OnSecurityScroll(s.code, s.thumb);
    EXPECT_EQ(page->m_scrollPos.cy, s.position);
    EXPECT_EQ(titleTop(), top - s.position);
  }
}

TEST_F(WirelessPageTest, TheCreatePageGoesBackToTheScanPage) {
  UseProgramSkin();
  Open("dot11Authentication = 1\ndot11Encryption = 1\ndot11KeyIndex = 2\ndot11WepKeyEntryMethod.2 = 2\n"
       "dot11WepKey.2 = 0123456789ABCDEF0123456789\n");
  EXPECT_EQ(page->OnBackPage(), kCreateScan);
  Picture("133-open-system");
  ChooseAuth("WPA-Enterprise");
  Picture("133-wpa-enterprise");
  ChooseAuth("WPA-Personal");
  Picture("133-wpa-personal");
  ChooseAuth("802.1x");
  Picture("133-dot1x");
}

// Leaving the page ends its read wherever it stands: nothing more goes to
// the device, no answer fills the page, no failure opens a box, also long
// after the read's own tries would have ended. Entered again, it reads anew.
TEST_F(WirelessPageTest, LeavingThePageEndsItsReadWhereverItStands) {
  testkit::MessageBoxLog boxes;
  testkit::ModalHandler answer([](HWND box) { testkit::Answer(box, IDOK); });
  const struct {
    const char* name;
    const char* faults;   // of the Master
    bool modify;
    DWORD leaveAfterMs;   // of platform time after the entry
    size_t seen;          // the reads the device has received by then
  } cases[] = {
      {"create page, before its read started", "", false, 0, 0},
      {"band read lost, during its first try", "faults = drop_get=dot11Band:1000\n", false, 5000, 1},
      {"band read lost, during its second try", "faults = drop_get=dot11Band:1000\n", true, 12000, 2},
      {"band read's first answer lost, before the resend", "faults = drop_get=dot11Band:1\n", true, 5000, 1},
      {"SSID read lost, after the band and multiple-SSID reads", "faults = drop_get=dot11Ssid:1000\n", false, 5000,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartDevices(Device(c.faults)));
    ASSERT_NO_FATAL_FAILURE(OpenPage(c.modify, false));
    if (c.leaveAfterMs) testkit::PumpFor(c.leaveAfterMs);
    // Left once the device has what was sent, so that nothing is on its way;
    // not a message taken before a leave at once.
    if (c.seen > 0) {
      ASSERT_TRUE(testkit::PumpUntil([&] { return SnmpRequests() >= c.seen; }, kHangMs)) << sim->Log();
    }
    const CString shown = WindowText(page->m_edSsid).c_str();
    const size_t requests = SnmpRequests();
    page->OnLeavePage();
    EXPECT_NE(page->GetReadState(), CWirelessPage::kReading);
    // Past every try of every read the page makes.
    testkit::AdvanceClock(250000);
    testkit::PumpFor(2000);
    EXPECT_EQ(SnmpRequests(), requests) << sim->Log();
    EXPECT_EQ(WindowText(page->m_edSsid), std::string(shown));
    EXPECT_TRUE(boxes.records.empty()) << boxes.records[0].text;
    EXPECT_TRUE(messages.empty());
    ClosePage();
  }
  // Entered again after a leave, the page reads what the device holds.
  ASSERT_NO_FATAL_FAILURE(StartDevices(Device("")));
  ASSERT_NO_FATAL_FAILURE(OpenPage(false, false));
  page->OnLeavePage();
  Enter(kIp);
  ASSERT_TRUE(WaitForRead()) << sim->Log();
  EXPECT_EQ(WindowText(page->m_edSsid), "RIZ-4410");
}

// Next while the reads go on stays, and says so; once they came it writes.
TEST_F(WirelessPageTest, NextWhileTheSettingsAreReadSaysSoAndStays) {
  Open("faults = drop_get=dot11Ssid:1\n", true, false);
  // The band and multiple-SSID reads came; the SSID read's answer is lost.
  ASSERT_TRUE(testkit::PumpUntil([&] { return SnmpRequests() >= 3; }, kHangMs)) << sim->Log();
  EXPECT_EQ(page->GetReadState(), CWirelessPage::kReading);
  // What he typed would be overwritten by the answers still to come.
  EXPECT_TRUE(ReadOnly(page->m_edSsid));
  EXPECT_EQ(Next(), CWizardPage::kStayOnPage);
  EXPECT_EQ(messages, std::vector<std::string>{StillReading()});
  messages.clear();
  testkit::AdvanceClock(100000);  // the SSID read's try ends: it is sent again
  ASSERT_TRUE(WaitForRead()) << sim->Log();
  EXPECT_FALSE(ReadOnly(page->m_edSsid));
  page->m_edSsid.SetWindowText("Lobby");
  EXPECT_EQ(Next(), kModifySecondApply);
  EXPECT_EQ(DeviceValue("dot11Ssid"), "Lobby");
  EXPECT_TRUE(messages.empty());
}

// While Next's Sets go out the page stays, takes no input and a second Next
// sends nothing more: the Master gets the write's four tries, then the box
// names what was not written. Leaving the page ends a write: nothing is
// sent again, no answer or time-out opens a box, the page does not move on.
TEST_F(WirelessPageTest, WhileTheSettingsAreWrittenThePageWaitsAndLeavingEndsThem) {
  testkit::MessageBoxLog boxes;
  testkit::ModalHandler answer([](HWND box) { testkit::Answer(box, IDOK); });
  UseProgramSkin();
  Open("faults = lose_set=dot11Ssid:1000\n");
  page->m_edSsid.SetWindowText("Lobby");
  auto lost = [this] {
    const std::string log = sim->Log();
    size_t n = 0;
    for (size_t at = log.find("snmp lose set"); at != std::string::npos; at = log.find("snmp lose set", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(page->OnNextPage(), CWizardPage::kStayOnPage);
  ASSERT_TRUE(testkit::PumpUntil([&] { return lost() >= 1; }, kHangMs)) << sim->Log();
  EXPECT_EQ(page->GetWriteState(), CWirelessPage::kWriting);
  EXPECT_TRUE(ReadOnly(page->m_edSsid));
  EXPECT_FALSE(page->m_cbAuth.IsWindowEnabled());
  // Read-only, the field paints with a static's colours: still dark text, not the labels' white.
  HDC dc = ::GetDC(page->m_edSsid.m_hWnd);
  page->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(page->m_edSsid.m_hWnd));
  EXPECT_NE(::GetTextColor(dc), RGB(0xFF, 0xFF, 0xFF));
  ::ReleaseDC(page->m_edSsid.m_hWnd, dc);
  Picture("133-while-writing");
  EXPECT_EQ(page->OnNextPage(), CWizardPage::kStayOnPage);
  ASSERT_TRUE(testkit::PumpUntil([&] { return page->GetWriteState() != CWirelessPage::kWriting; }, kHangMs));
  testkit::PumpPending();
  EXPECT_EQ(page->GetWriteState(), CWirelessPage::kWriteFailed);
  EXPECT_EQ(lost(), 4u) << "not the write's own tries:\n" << sim->Log();
  const std::string lines = "No answer: " + std::string(theApp.Text("IDS_STR_WL_SSID_SETTINGS")) +
                            "\nNot sent after it: " + std::string(theApp.Text("IDS_STR_WL_WEP_KEYS")) + "; " +
                            std::string(theApp.Text("IDS_STR_WL_WEP_OPTIONS"));
  // Unanswered, the SSID's Set may have been taken.
  EXPECT_EQ(messages, std::vector<std::string>{std::string(FormatLangText(
                          theApp.Text("IDS_MSG_WL_NOT_WRITTEN_MAY_HOLD_PART"), {kIp, lines.c_str()}))});
  EXPECT_FALSE(ReadOnly(page->m_edSsid));
  EXPECT_EQ(host.goneTo, CWizardPage::kStayOnPage);
  messages.clear();

  // Written again, and left meanwhile.
  EXPECT_EQ(page->OnNextPage(), CWizardPage::kStayOnPage);
  ASSERT_TRUE(testkit::PumpUntil([&] { return lost() >= 5; }, kHangMs)) << sim->Log();
  page->OnLeavePage();
  EXPECT_EQ(page->GetWriteState(), CWirelessPage::kNotWritten);
  const size_t sent = lost();
  testkit::AdvanceClock(60000);  // past every try of the write
  testkit::PumpFor(2000);
  EXPECT_EQ(lost(), sent) << sim->Log();
  EXPECT_EQ(host.goneTo, CWizardPage::kStayOnPage);
  EXPECT_TRUE(boxes.records.empty()) << boxes.records[0].text;
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(DeviceValue("dot11Ssid"), "RIZ-4410");
}

// A Master whose settings fill every field the read reaches, and a second
// group's Master whose band reads are all lost while its writes go through.
const char kLostMac[] = "000D88D00002";
const char kLostIp[] = "10.250.0.52";
const std::string kFullMaster = Device(
    "dot11Ssid = NorthNet\ndot11Authentication = 6\ndot11PassPhrase = correct horse\n"
    "dot11AutoChannelScan = 1\ndot11Encryption = 1\ndot11WepKey.1 = abcde\n"
    "dot11PrimaryRadiusServer = 10.250.0.5\ndot11PrimaryRadiusSecret = radius\ndot11PrimaryRadiusPort = 1812\n"
    "dot11RadiusKeyUpdateInterval = 3600\n");
const std::string kLostDevice = std::string("[device]\nmac = ") + kLostMac + "\nip = " + kLostIp +
                                "\nsnmp_status = 1\nfaults = drop_get=dot11Band:1000\n";

// What the Master's read put on the page, dialogs included, that a later
// entry must not show: its texts, and the choices of the page's combo boxes.
std::vector<std::pair<std::string, std::string>> ReadTexts(CWirelessPage* page) {
  CWepKeyDlg* wep = page->m_pWepDlg;
  CWpaPersonalDlg* wpa = page->m_pWpaPersonalDlg;
  std::vector<std::pair<std::string, std::string>> texts = {
      {"SSID", WindowText(page->m_edSsid)},
      {"channel", WindowText(page->m_cbChannel)},
      {"channels", std::to_string(page->m_cbChannel.GetCount())},
      {"auto channel", std::to_string(page->m_chkAutoChannel.GetCheck())},
      {"band", WindowText(page->m_cbBand)},
      {"authentication", WindowText(page->m_cbAuth)},
      {"WEP key", WindowText(wep->m_edKey)},
      {"WEP key confirmation", WindowText(wep->m_edKeyConfirm)},
      {"WEP key table rows", std::to_string(wep->m_keyTable.GetItemCount())},
      {"WEP encryption", std::to_string(wep->m_nEncryption)},
      {"pass phrase", WindowText(wpa->m_edKey)},
      {"pass phrase confirmation", WindowText(wpa->m_edKeyConfirm)},
      {"group key interval", WindowText(wpa->m_edInterval)},
      {"WPA mode", WindowText(wpa->m_cbWpaMode)},
  };
  for (CRadiusSecurityDlg* radius :
       {static_cast<CRadiusSecurityDlg*>(page->m_pWpaEnterpriseDlg), static_cast<CRadiusSecurityDlg*>(page->m_pDot1xDlg)}) {
    const std::string which = radius == page->m_pDot1xDlg ? "802.1X " : "WPA-Enterprise ";
    texts.push_back({which + "server", radius->m_ipPrimary.IsBlank() ? "" : WindowText(radius->m_ipPrimary)});
    texts.push_back({which + "port", WindowText(radius->m_edPrimaryPort)});
    texts.push_back({which + "secret", WindowText(radius->m_edPrimarySecret)});
    texts.push_back({which + "interval", WindowText(radius->m_edInterval)});
  }
  return texts;
}

TEST_F(WirelessPageTest, EachEntryStartsEmptySoThatALostReadShowsNothingOfTheDeviceReadBefore) {
  UseProgramSkin();
  ASSERT_NO_FATAL_FAILURE(StartDevices(kFullMaster + kLostDevice));
  testkit::MessageBoxLog boxes;
  testkit::ModalHandler answer([](HWND box) { testkit::Answer(box, IDOK); });
  const std::vector<std::pair<std::string, std::string>> empty = {
      {"SSID", ""}, {"channel", ""}, {"channels", "0"}, {"auto channel", "0"}, {"band", ""},
      {"authentication", ""}, {"WEP key", ""}, {"WEP key confirmation", ""}, {"WEP key table rows", "0"},
      {"WEP encryption", "0"}, {"pass phrase", ""}, {"pass phrase confirmation", ""},
      {"group key interval", ""}, {"WPA mode", ""},
      {"WPA-Enterprise server", ""}, {"WPA-Enterprise port", ""}, {"WPA-Enterprise secret", ""},
      {"WPA-Enterprise interval", ""}, {"802.1X server", ""}, {"802.1X port", ""}, {"802.1X secret", ""},
      {"802.1X interval", ""}};
  for (bool modify : {false, true}) {
    SCOPED_TRACE(modify ? "modify" : "create");
    ASSERT_NO_FATAL_FAILURE(OpenPage(modify));
    const auto master = ReadTexts(page);
    EXPECT_EQ(WindowText(page->m_edSsid), "NorthNet");
    EXPECT_EQ(WindowText(page->m_pWpaPersonalDlg->m_edKey), "correct horse");
    EXPECT_EQ(WindowText(page->m_pWepDlg->m_edKey), "abcde");
    EXPECT_EQ(WindowText(page->m_pDot1xDlg->m_edPrimarySecret), "radius");
    for (size_t i = 0; i < master.size(); ++i) EXPECT_NE(master[i], empty[i]) << "not read: " << master[i].first;

    // The read of the next group's Master is lost; before it starts the page is emptied.
    const size_t reported = boxes.records.size();
    Enter(kLostIp);
    EXPECT_EQ(ReadTexts(page), empty);
    ASSERT_TRUE(testkit::PumpUntil([&] { return boxes.records.size() > reported; }, 300000)) << "band read not lost";
    EXPECT_EQ(ReadTexts(page), empty);
    EXPECT_EQ(page->m_cbAuth.GetCount(), 5);
    EXPECT_TRUE(page->m_cbChannel.IsWindowEnabled());
    for (CDialog* dialog : {static_cast<CDialog*>(page->m_pWepDlg), static_cast<CDialog*>(page->m_pWpaPersonalDlg),
                            static_cast<CDialog*>(page->m_pWpaEnterpriseDlg), static_cast<CDialog*>(page->m_pDot1xDlg)})
      EXPECT_FALSE(dialog->IsWindowVisible());
    const std::string prefix = modify ? "136-after-a-lost-read" : "133-after-a-lost-read";
    Picture(prefix);
    // The dialogs the operator may now choose show nothing of the first Master either.
    ChooseAuth("Open System");
    Picture(prefix + "-open-system");
    ChooseAuth("WPA-Personal");
    Picture(prefix + "-wpa-personal");
    ChooseAuth("WPA-Enterprise");
    Picture(prefix + "-wpa-enterprise");
    // Nothing read on this entry, nothing to write: the lists bound for the
    // first Master do not carry its settings to the second.
    page->m_edSsid.SetWindowText("Lobby");
    EXPECT_EQ(Next(), CWizardPage::kStayOnPage);
    EXPECT_EQ(messages, std::vector<std::string>{NotRead(kLostIp)});
    messages.clear();
    EXPECT_EQ(sim->State(kLostMac)["dot11Ssid"], "RIZ-4410");

    // A read that answers fills the page again.
    Enter(kIp);
    ASSERT_TRUE(WaitForRead()) << sim->Log();
    EXPECT_EQ(ReadTexts(page), master);

    // Leaving the flow drops it all, the Master's secrets in the lists included.
    page->OnFlowLeft();
    EXPECT_EQ(ReadTexts(page), empty);
    for (SnmpControlVarList* list : {page->m_pSsidList, page->m_pWepTableList, page->m_pPassPhraseList,
                                     page->m_pWpaEnterpriseList, page->m_pDot1xList}) {
      const SnmpVarList& rows = list->m_Request.m_VarList;
      for (int row = 0; row < rows.GetCount(); ++row) EXPECT_EQ(*rows.GetItem(row)->value, "") << rows.GetItem(row)->label;
    }
    ClosePage();
  }
}

}  // namespace
