// The security dialogs, each a child of a skinned host as the wireless page
// holds it, with their controls bound to real variable lists: validation as
// tables of input and message, loading and storing through the carriers, the
// show, hide and enable rules, the layout fix-up of the enterprise dialogs,
// and a picture of each (written to security-screens/ in the test's folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CRadiusSecurityDlg.h"
#include "CWepKeyDlg.h"
#include "CWirelessPage.h"
#include "CWizardApp.h"
#include "CWpaPersonalDlg.h"
#include "MibTables.h"
#include "RTSkin.h"
#include "SecurityRes.h"
#include "SecurityTestKit.h"
#include "SnmpControlVarList.h"
#include "TempDir.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WizardRes.h"
#include "WizardUi.h"

namespace fs = std::filesystem;

// Every text lookup in these tests goes through this object: the suite's setup points its language
// folder at a temporary directory, LangText reads from it, and the authentication test feeds its
// texts to the page's lookup.
CWizardApp theApp;

namespace {

// A variable list of one of the device tables, owned by the test as the page owns its lists.
struct BoundList {
  // Swaps the list's variable list for one built from the given table. Most tables take the
  // defaults of item type 1 and no keys; the WEP key table passes 3 and 2.
  BoundList(CWnd* owner, const SnmpVarItem* table, int itemType = 1, int keyCount = 0) : list(owner) {
    list.m_Request.m_VarList = SnmpVarList(table, itemType, keyCount);
  }
  // Rows are indexes in the table's own order. For example, row 0 of the auto-rekey table holds
  // the control value that the key-mode test sets to "0", "1" or "7".
  void Set(int row, const char* value) { *list.m_Request.m_VarList.GetItem(row)->value = value; }
  // Copies the row's value out, so the result stays fixed if the list is later emptied by Collect.
  std::string Value(int row) { return std::string(*list.m_Request.m_VarList.GetItem(row)->value); }
  // As a write collects them: every value emptied, then taken from the controls.
  void Collect() { list.CollectValues(); }
  // Dialogs get this member through BindLists or BindList. What they store lands in the list's
  // controls, and it only becomes the values that Value reads after Collect.
  SnmpControlVarList list;
};

// Each test makes its dialogs as children of one skinned host and watches the skin's message boxes
// through the messages vector.
class SecurityDialogs : public ::testing::Test {
 protected:
  // The folder and the skin are function statics, so they are set up once and outlive every test
  // in the suite. The skin is loaded and enabled before any dialog is created, so dialogs pick it
  // up.
  static void SetUpTestSuite() {
    static TempDir dir;
    UseLanguageFolder(dir, theApp);
    static CRTSkin skin;
    skin.LoadSkin((SourceDir() + "/res/Skin/vAdev/skin.ini").c_str());
    skin.EnableSkin(1);
  }

  // Messages shown through the skin are appended to messages, which lets TakeMessage and the
  // tables compare texts. The host is 520 by 560; if it cannot open, ASSERT ends the test before
  // any dialog is made.
  void SetUp() override {
    RecordSkinMessages(messages);
    ASSERT_TRUE(OpenEmptyHost(host, 520, 560));
  }
  // The child dialogs are destroyed before their host. Registering no handler stops later messages
  // from being recorded into this fixture's vector once it is gone.
  void TearDown() override {
    for (CDialog* dialog : dialogs) {
      dialog->DestroyWindow();
      delete dialog;
    }
    host.DestroyWindow();
    RegisterSkinMessage(nullptr);
    testkit::ResetWindows();
  }

  // The dialog is recorded in dialogs before Create, so TearDown frees it even when Create fails
  // (EXPECT lets the test go on). Every dialog is placed at the host's origin with its template
  // size, which the layout test and the pictures rely on.
  template <class Dialog>
  Dialog* Make() {
    auto* dialog = new Dialog(&host);
    dialogs.push_back(dialog);
    EXPECT_TRUE(dialog->Create(Dialog::IDD_TEMPLATE, &host));
    dialog->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog->ShowWindow(SW_SHOW);
    return dialog;
  }

  std::string LangText(const char* key) { return std::string(theApp.Text(key)); }
  // The one message shown since the last call, and where the focus went.
  std::string TakeMessage() {
    std::string text = messages.size() == 1 ? messages[0] : messages.empty() ? "" : "(several)";
    messages.clear();
    return text;
  }
  // Gives 0 when no window has focus. Tests move focus to the host before validating, so a
  // non-zero id shows that Validate moved it.
  int FocusId() {
    HWND focus = ::GetFocus();
    return focus ? ::GetDlgCtrlID(focus) : 0;
  }
  // Pending messages are pumped first so the dialog is painted before it is captured. The folder
  // is relative to the working directory.
  void SaveScreen(CWnd* dialog, const std::string& name) {
    testkit::PumpPending();
    fs::create_directories("security-screens");
    EXPECT_TRUE(testkit::CaptureWindowPng(dialog->m_hWnd, "security-screens/" + name + ".png"));
  }

  // Parent of every dialog a test makes.
  CRTDialog host;
  // Owned here: TearDown destroys and deletes each entry in order of creation.
  std::vector<CDialog*> dialogs;
  // Filled by the skin-message recorder registered in SetUp.
  std::vector<std::string> messages;
};

// These helpers expect the id to be a control of the dialog. Visible and Enabled turn BOOL into
// bool so EXPECT_EQ can compare them with the tables' bool columns.
void SetText(CWnd* dialog, int id, const char* text) { dialog->GetDlgItem(id)->SetWindowText(text); }
bool Visible(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowVisible() != FALSE; }
bool Enabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

}  // namespace

// The dialogs give their template ids under one name for Make<>.
struct WpaPersonal : CWpaPersonalDlg {
  using CWpaPersonalDlg::CWpaPersonalDlg;
  // Make<> reads this constant, and the inherited constructor lets it pass the host. The same
  // holds for the other three wrappers.
  static const UINT IDD_TEMPLATE = IDD_WPA_PERSONAL;
};
struct WepKey : CWepKeyDlg {
  using CWepKeyDlg::CWepKeyDlg;
  static const UINT IDD_TEMPLATE = IDD_WEP_KEY;
};
struct Dot1x : CDot1xSecurityDlg {
  using CDot1xSecurityDlg::CDot1xSecurityDlg;
  static const UINT IDD_TEMPLATE = IDD_DOT1X_SECURITY;
};
struct WpaEnterprise : CWpaEnterpriseDlg {
  using CWpaEnterpriseDlg::CWpaEnterpriseDlg;
  static const UINT IDD_TEMPLATE = IDD_WPA_ENTERPRISE;
};

// ---------------------------------------------------------------- WPA-Personal

const std::string k63(63, 'p');
// 64 characters, all hex digits. The "64 with a g" case swaps its first digit for 'g', which keeps
// the length at 64 but makes the key non-hex, so it fails with the key-length message.
const std::string k64Hex = std::string(32, 'a') + std::string(32, '9');

// The table traces the manual-key rules. 8 to 63 characters pass, 7 fails on length, and 64 passes
// only when every character is a hex digit. Empty, mismatched or non-ASCII keys give the invalid
// message, and a blank at either end gives the blank message. The interval passes from 300 up to
// 9999999; a letter or an empty field fails it.
TEST_F(SecurityDialogs, WpaPersonalValidatesManualKeysAndTheInterval) {
  auto* dlg = Make<WpaPersonal>();
  const struct {
    const char* name;
    std::string key, confirm, interval;
    const char* message;  // nullptr: accepted
    int focus;
  } cases[] = {
      {"8 characters", "abcdefgh", "abcdefgh", "3600", nullptr, 0},
      {"63 characters", k63, k63, "3600", nullptr, 0},
      {"7 characters", "abcdefg", "abcdefg", "3600", "IDS_MSG_PSK_KEYLEN", IDC_WPAP_KEY},
      {"64 hex digits", k64Hex, k64Hex, "3600", nullptr, 0},
      {"64 with a g", "g" + k64Hex.substr(1), "g" + k64Hex.substr(1), "3600", "IDS_MSG_PSK_KEYLEN", IDC_WPAP_KEY},
      {"differs from confirmation", "abcdefgh", "abcdefgX", "3600", "IDS_MSG_PSK_KEYINVALID", IDC_WPAP_KEY},
      {"empty", "", "", "3600", "IDS_MSG_PSK_KEYINVALID", IDC_WPAP_KEY},
      {"byte above 127", "abcdefg\xE9", "abcdefg\xE9", "3600", "IDS_MSG_PSK_KEYINVALID", IDC_WPAP_KEY},
      {"leading blank", " abcdefgh", "abcdefgh", "3600", "IDS_MSG_WEP_KEY_BLANK", IDC_WPAP_KEY},
      {"trailing blank", "abcdefg ", "abcdefg ", "3600", "IDS_MSG_WEP_KEY_BLANK", IDC_WPAP_KEY},
      {"interval 299", "abcdefgh", "abcdefgh", "299", "IDS_MSG_PSK_GKUI", IDC_WPAP_GKUI},
      {"interval 300", "abcdefgh", "abcdefgh", "300", nullptr, 0},
      {"interval 9999999", "abcdefgh", "abcdefgh", "9999999", nullptr, 0},
      {"interval with a letter", "abcdefgh", "abcdefgh", "300a", "IDS_MSG_PSK_GKUI", IDC_WPAP_GKUI},
      {"interval empty", "abcdefgh", "abcdefgh", "", "IDS_MSG_PSK_GKUI", IDC_WPAP_GKUI},
  };
  // One dialog serves all cases, so each case first resets the key mode and every field it checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode is pushed to the controls with UpdateData(FALSE) before the texts are set, so
    // Validate sees manual mode together with this case's texts.
    dlg->m_nKeyMode = CWpaPersonalDlg::kManual;
    dlg->UpdateData(FALSE);
    SetText(dlg, IDC_WPAP_KEY, c.key.c_str());
    SetText(dlg, IDC_WPAP_KEYCOM, c.confirm.c_str());
    SetText(dlg, IDC_WPAP_GKUI, c.interval.c_str());
    // Focus is moved away first so that the focus check proves Validate put it on the failing
    // field.
    host.SetFocus();
    // Validate returns 1 when all fields pass and 0 after showing one message.
    EXPECT_EQ(dlg->Validate(), c.message ? 0 : 1);
    EXPECT_EQ(TakeMessage(), c.message ? LangText(c.message) : "");
    if (c.message) {
      EXPECT_EQ(FocusId(), c.focus);
    }
  }
}

// In periodical mode the key and confirmation ("bad", "other") would fail manual checks, yet hours
// from 1 to 168 are accepted. So only the hours are checked; the interval is held at a valid 300
// so it cannot decide the result.
TEST_F(SecurityDialogs, WpaPersonalPeriodicalModeChecksTheHoursAndNotThePassPhrase) {
  auto* dlg = Make<WpaPersonal>();
  const struct {
    const char* hours;
    bool accepted;
  } cases[] = {{"0", false}, {"1", true}, {"168", true}, {"169", false}, {"1a", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    dlg->m_nKeyMode = CWpaPersonalDlg::kPeriodical;
    dlg->UpdateData(FALSE);
    SetText(dlg, IDC_WPAP_KEY, "bad");
    SetText(dlg, IDC_WPAP_KEYCOM, "other");
    SetText(dlg, IDC_WPAP_INTERVAL, c.hours);
    SetText(dlg, IDC_WPAP_GKUI, "300");
    EXPECT_EQ(dlg->Validate(), c.accepted ? 1 : 0);
    EXPECT_EQ(TakeMessage(), c.accepted ? "" : LangText("IDS_MSG_PSK_TIMEINTERVAL"));
    if (!c.accepted) {
      EXPECT_EQ(FocusId(), IDC_WPAP_INTERVAL);
    }
  }
}

// Only a control value of "1" selects the periodical mode. "0" and an unknown "7" both give the
// manual mode, its two key fields and no enabled schedule controls.
TEST_F(SecurityDialogs, WpaPersonalKeyModeShowsOneOfTheTwoPassPhrases) {
  auto* dlg = Make<WpaPersonal>();
  BoundList passPhrase(&host, g_mibPassPhrase), keyChange(&host, g_mibAutoRekey);
  dlg->BindLists(passPhrase.list, keyChange.list);
  const struct {
    const char* control;  // dot11AutoRekeyControl
    bool periodical;
  } cases[] = {{"0", false}, {"1", true}, {"7", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // Order matters: the value goes to the list, ValuesToControls copies it to the carrier
    // controls, and only then does LoadFromBound read the carriers.
    keyChange.Set(0, c.control);
    keyChange.list.ValuesToControls();
    dlg->LoadFromBound();
    EXPECT_EQ(Visible(dlg, IDC_WPAP_AUTO_KEY), c.periodical);
    for (int id : {IDC_WPAP_KEY, IDC_WPAP_KEYCOM, IDC_WPAP_KEYCOM_LABEL}) EXPECT_EQ(Visible(dlg, id), !c.periodical);
    for (int id : {IDC_WPAP_WEEKDAY, IDC_WPAP_HOUR, IDC_WPAP_MINUTE, IDC_WPAP_INTERVAL})
      EXPECT_EQ(Enabled(dlg, id), c.periodical) << id;
    EXPECT_EQ(dlg->m_nKeyMode, c.periodical ? 1 : 0);
  }
}

// Loads one set of values through both lists, checks how each shows up in the dialog, then changes
// two fields and checks the texts the store writes back.
TEST_F(SecurityDialogs, WpaPersonalLoadsAndStoresThroughItsLists) {
  auto* dlg = Make<WpaPersonal>();
  BoundList passPhrase(&host, g_mibPassPhrase), keyChange(&host, g_mibAutoRekey);
  dlg->BindLists(passPhrase.list, keyChange.list);
  passPhrase.Set(0, "correct horse");
  passPhrase.Set(1, "3");  // TKIP
  passPhrase.Set(2, "3600");
  keyChange.Set(0, "1");
  keyChange.Set(1, "3");  // Wed
  keyChange.Set(2, "07:05");
  keyChange.Set(3, "24");
  keyChange.Set(4, "device-made key");
  passPhrase.list.ValuesToControls();
  keyChange.list.ValuesToControls();
  dlg->LoadFromBound();

  // A cipher value of "3" selects index 2, one below the value. In the same way a weekday of "3"
  // selects index 3 (Wed), and "07:05" selects hour 7 and minute 5.
  EXPECT_EQ(dlg->m_cbCipher.GetCurSel(), 2);
  EXPECT_EQ(dlg->m_cbWeekday.GetCurSel(), 3);
  EXPECT_EQ(dlg->m_cbHour.GetCurSel(), 7);
  EXPECT_EQ(dlg->m_cbMinute.GetCurSel(), 5);
  // The confirmation field is filled with the pass phrase read from the device.
  EXPECT_EQ(WindowText(dlg->m_edKeyConfirm), "correct horse");
  EXPECT_EQ(WindowText(dlg->m_edAutoKey), "device-made key");
  EXPECT_EQ(WindowText(dlg->m_cbCipher), LangText("IDS_UI_WPA_KEYTYPE_TKIP"));
  EXPECT_EQ(WindowText(dlg->m_cbWeekday), LangText("IDS_UI_WPA_WED"));

  // Index 1 of the cipher box is written as "AES", and minute 30 turns the time into "07:30" while
  // the hour stays 7.
  dlg->m_cbCipher.SetCurSel(1);  // AES
  dlg->m_cbMinute.SetCurSel(30);
  EXPECT_EQ(dlg->StoreToBound(), 1);
  // StoreToBound only fills the carrier controls. Collect is what turns them into list values that
  // Value can read.
  passPhrase.Collect();
  keyChange.Collect();
  // Values of option lists are held as their texts.
  EXPECT_EQ(passPhrase.Value(1), "AES");
  EXPECT_EQ(keyChange.Value(0), "Enable");
  EXPECT_EQ(keyChange.Value(1), "Wed");
  EXPECT_EQ(keyChange.Value(2), "07:30");
  EXPECT_TRUE(messages.empty());
}

// A start time or weekday outside its range is clamped on load. Negative parts give 00:00, large
// parts give 23:59, non-numbers give 00:00, and a weekday outside 0 to 6 gives Sun. A lone "7" is
// written back as 07:07. The hour and minute boxes always keep a selection, so the store never
// sees CB_ERR.
TEST_F(SecurityDialogs, WpaPersonalKeepsAMalformedStartTimeInRange) {
  auto* dlg = Make<WpaPersonal>();
  BoundList passPhrase(&host, g_mibPassPhrase), keyChange(&host, g_mibAutoRekey);
  dlg->BindLists(passPhrase.list, keyChange.list);
  const struct {
    const char* time;
    const char* week;
    const char* written;
    int weekday;
    const char* weekdayText;
  } cases[] = {
      {"07:05", "6", "07:05", 6, "Sat"}, {"-1:-1", "3", "00:00", 3, "Wed"}, {"99:99", "3", "23:59", 3, "Wed"},
      {"ab:cd", "9", "00:00", 0, "Sun"}, {"", "", "00:00", 0, "Sun"},       {"7", "-4", "07:07", 0, "Sun"},
  };
  // Cases share one dialog and only touch the control, weekday and time rows; each case reloads
  // those before storing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    keyChange.Set(0, "1");
    keyChange.Set(1, c.week);
    keyChange.Set(2, c.time);
    keyChange.list.ValuesToControls();
    dlg->LoadFromBound();
    EXPECT_EQ(dlg->m_cbWeekday.GetCurSel(), c.weekday);
    EXPECT_GE(dlg->m_cbHour.GetCurSel(), 0);
    EXPECT_GE(dlg->m_cbMinute.GetCurSel(), 0);
    dlg->StoreToBound();
    keyChange.Collect();
    EXPECT_EQ(keyChange.Value(2), c.written);
    EXPECT_EQ(keyChange.Value(1), c.weekdayText);
  }
}

TEST_F(SecurityDialogs, WpaPersonalWriteAfterAFailedReadSendsAStartTimeInRange) {
  // The page loads nothing when its read fails: the carriers stay empty and
  // the time combo boxes show no selection.
  auto* dlg = Make<WpaPersonal>();
  BoundList passPhrase(&host, g_mibPassPhrase), keyChange(&host, g_mibAutoRekey);
  dlg->BindLists(passPhrase.list, keyChange.list);
  // Nothing has been loaded here. The store still writes the manual mode as "Disable", weekday
  // "Sun" and time "00:00".
  dlg->StoreToBound();
  keyChange.Collect();
  EXPECT_EQ(keyChange.Value(0), "Disable");  // manual
  EXPECT_EQ(keyChange.Value(1), "Sun");
  EXPECT_EQ(keyChange.Value(2), "00:00");
}

// StoreToBound checks the confirmation on its own and returns 0 with this literal text, without
// Validate being called.
TEST_F(SecurityDialogs, WpaPersonalStoreReportsAMismatchWithItsOwnText) {
  auto* dlg = Make<WpaPersonal>();
  SetText(dlg, IDC_WPAP_KEY, "abcdefgh");
  SetText(dlg, IDC_WPAP_KEYCOM, "abcdefgX");
  EXPECT_EQ(dlg->StoreToBound(), 0);
  EXPECT_EQ(TakeMessage(), "The PassPhrase and Confirm PassPhrase are not matched.");
}

// The limits follow the validation ranges: a key of at most 64 characters and an interval of at
// most 7 digits, which covers the highest accepted value of 9999999.
TEST_F(SecurityDialogs, WpaPersonalShowsItsLanguageTextsAndLimits) {
  auto* dlg = Make<WpaPersonal>();
  EXPECT_EQ(WindowText(*dlg->GetDlgItem(IDC_SEC_HEADING)), "PassPhrase Settings");
  EXPECT_EQ(WindowText(*dlg->GetDlgItem(IDC_WPAP_PERIODICAL)), "Periodical Key Change");
  EXPECT_EQ(dlg->m_cbWpaMode.GetCount(), 3);
  EXPECT_EQ(dlg->m_cbHour.GetCount(), 24);
  EXPECT_EQ(dlg->m_cbMinute.GetCount(), 60);
  EXPECT_EQ(dlg->m_edKey.GetLimitText(), 64u);
  EXPECT_EQ(dlg->m_edInterval.GetLimitText(), 7u);
  // Mode index 1 shows the WPA2 text.
  dlg->SetWpaMode(1);
  EXPECT_EQ(WindowText(dlg->m_cbWpaMode), LangText("IDS_UI_WPA_MODE_WPA2"));
}

// ---------------------------------------------------------------- WEP

namespace {

// The device's four keys as a read of the key table leaves them in the list.
void FillKeyTable(BoundList& table, const std::vector<std::pair<const char*, std::string>>& keys) {
  // BeforeGet and AfterGet bracket the rows as a read would. Each row is a copy of the list's
  // variable list, filled with "1", a key index counting from 1, the method and the key, and then
  // passed to OnItemReceived.
  table.list.BeforeGet();
  int index = 1;
  for (const auto& [method, key] : keys) {
    SnmpVarList row(table.list.m_Request.m_VarList);
    *row.GetItem(0)->value = "1";
    *row.GetItem(1)->value = std::to_string(index++).c_str();
    *row.GetItem(2)->value = method;
    *row.GetItem(3)->value = key.c_str();
    table.list.OnItemReceived(&row);
  }
  table.list.AfterGet();
}

}  // namespace

// Key lengths per size are: hex 10 digits for size 0 and 26 for size 1, ASCII 5 characters for
// size 0 and 13 for size 1. A non-hex character fails only when the operator typed the key. A key
// loaded from the device and left unchanged passes. With no type selected (-1) the key is checked
// as ASCII, and with encryption off nothing is checked.
TEST_F(SecurityDialogs, WepValidatesByTypeSizeAndConfirmation) {
  auto* dlg = Make<WepKey>();
  const struct {
    const char* name;
    int encryption, type, size;
    std::string key, confirm;
    bool typed;  // the operator typed the key (modified)
    const char* message;
  } cases[] = {
      {"off: anything", 0, 1, 0, "x", "y", true, nullptr},
      {"hex 64 bits", 1, 1, 0, "0123456789", "0123456789", true, nullptr},
      {"hex 64 bits, 9 digits", 1, 1, 0, "012345678", "012345678", true, "IDS_MSG_WEP_KEY"},
      {"hex typed g", 1, 1, 0, "012345678g", "012345678g", true, "IDS_MSG_WEP_KEY_CHAR"},
      {"hex from the device, unchanged", 1, 1, 0, "012345678g", "012345678g", false, nullptr},
      {"hex 128 bits", 1, 1, 1, std::string(26, 'F'), std::string(26, 'F'), true, nullptr},
      {"ascii 128 bits", 1, 0, 1, "abcdefghijklm", "abcdefghijklm", true, nullptr},
      {"ascii leading blank", 1, 0, 1, " bcdefghijklm", " bcdefghijklm", true, "IDS_MSG_WEP_KEY_BLANK"},
      {"ascii confirmation differs", 1, 0, 1, "abcdefghijklm", "abcdefghijklX", true, "IDS_MSG_WEP_KEY_NOSAME"},
      {"ascii 64 bits", 1, 0, 0, "abcde", "abcde", true, nullptr},
      {"ascii 64 bits too long", 1, 0, 0, "abcdef", "abcdef", true, "IDS_MSG_WEP_KEY"},
      {"no type: ascii", 1, -1, 0, "abcde", "abcde", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dlg->m_nEncryption = c.encryption;
    dlg->UpdateData(FALSE);
    dlg->m_cbKeyType.SetCurSel(c.type);
    dlg->m_cbKeySize.SetCurSel(c.size);
    dlg->m_edKey.SetWindowText(c.key.c_str());
    // The modify flag is what marks the key as typed; SetWindowText alone does not set it.
    dlg->m_edKey.SetModify(c.typed);
    dlg->m_edKeyConfirm.SetWindowText(c.confirm.c_str());
    host.SetFocus();
    EXPECT_EQ(dlg->Validate(), c.message ? 0 : 1);
    EXPECT_EQ(TakeMessage(), c.message ? LangText(c.message) : "");
    if (c.message) {
      EXPECT_EQ(FocusId(), IDC_WEP_KEY);
    }
  }
}

// A 26-digit hex key with blanks around it is loaded trimmed. It shows as HEX at size index 1 with
// a limit of 26, and the key-index label reads "2". Options of "1" and "2" mean encryption on with
// the second key, and after switching to the first key the store writes "enabled" and "first".
TEST_F(SecurityDialogs, WepLoadsA26DigitHexKeyAsHex128Bits) {
  auto* dlg = Make<WepKey>();
  BoundList table(&host, g_mibWepKeyTable, 3, 2), options(&host, g_mibWep);
  dlg->BindLists(table.list, options.list);
  const std::string hex26 = "0123456789ABCDEF0123456789";
  FillKeyTable(table, {{"ascii", "abcde"}, {"hex", " " + hex26 + " "}, {"ascii", ""}, {"ascii", ""}});
  options.Set(0, "1");  // enabled
  options.Set(1, "2");  // second key
  options.list.ValuesToControls();
  dlg->LoadFromBound();

  EXPECT_EQ(dlg->m_cbKeyIndex.GetCurSel(), 1);
  EXPECT_EQ(WindowText(dlg->m_cbKeyType), "HEX");
  EXPECT_EQ(dlg->m_cbTypeCarrier.GetCurSel(), 1);
  EXPECT_EQ(dlg->m_cbKeySize.GetCurSel(), 1);
  EXPECT_EQ(WindowText(dlg->m_edKey), hex26);
  EXPECT_EQ(WindowText(dlg->m_edKeyConfirm), hex26);
  EXPECT_EQ(dlg->m_edKey.GetLimitText(), 26u);
  EXPECT_EQ(WindowText(dlg->m_stKeyIndex), "2");
  EXPECT_EQ(dlg->m_nEncryption, 1);
  EXPECT_TRUE(Enabled(dlg, IDC_WEP_KEY));
  EXPECT_EQ(dlg->Validate(), 1);

  // Another key index shows that row's key.
  dlg->m_cbKeyIndex.SetCurSel(0);
  // SetCurSel raises no CBN_SELCHANGE, so the notification is sent by hand to run the dialog's
  // key-index handler.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WEP_INDEX, CBN_SELCHANGE), (LPARAM)dlg->m_cbKeyIndex.m_hWnd);
  EXPECT_EQ(WindowText(dlg->m_edKey), "abcde");
  EXPECT_EQ(WindowText(dlg->m_cbKeyType), "ASCII");

  dlg->StoreToBound();
  options.Collect();
  EXPECT_EQ(options.Value(0), "enabled");
  EXPECT_EQ(options.Value(1), "first");
}

// A 16-character ASCII key matches no entry of the size box, so the box shows CB_ERR while
// EffectiveSize gives 2. That size sets a limit of 16 characters and rejects a 15-character key;
// as HEX it asks for 32 digits.
TEST_F(SecurityDialogs, WepA16CharacterKeyKeepsSizeTwoForLimitAndCheck) {
  auto* dlg = Make<WepKey>();
  BoundList table(&host, g_mibWepKeyTable, 3, 2), options(&host, g_mibWep);
  dlg->BindLists(table.list, options.list);
  FillKeyTable(table, {{"ascii", "sixteen-chars-ok"}, {"ascii", ""}, {"ascii", ""}, {"ascii", ""}});
  options.Set(0, "1");
  options.Set(1, "1");
  options.list.ValuesToControls();
  dlg->LoadFromBound();

  EXPECT_EQ(dlg->m_cbKeySize.GetCurSel(), CB_ERR);
  EXPECT_EQ(dlg->EffectiveSize(), 2);
  EXPECT_EQ(dlg->m_edKey.GetLimitText(), 16u);
  EXPECT_EQ(dlg->m_edKeyConfirm.GetLimitText(), 16u);
  EXPECT_EQ(dlg->Validate(), 1);
  dlg->m_edKey.SetWindowText("fifteen-chars-x");
  dlg->m_edKeyConfirm.SetWindowText("fifteen-chars-x");
  EXPECT_EQ(dlg->Validate(), 0);
  EXPECT_EQ(TakeMessage(), LangText("IDS_MSG_WEP_KEY"));

  // As HEX the same size asks for 32 digits.
  dlg->m_cbKeyType.SetCurSel(1);
  dlg->ApplyKeyLimit();
  EXPECT_EQ(dlg->m_edKey.GetLimitText(), 32u);
}

// A length that matches a size selects it: hex 10 or 26, ASCII 5 or 13. A length of size 2 (hex
// 32, ASCII 16) clears the selection even if one was made. Any other length keeps the earlier
// selection, or takes 0 if there was none. With no type the length is read as ASCII, so 13 gives 1
// and 26 gives 0.
TEST_F(SecurityDialogs, WepSizeFollowsTheKeyLength) {
  auto* dlg = Make<WepKey>();
  const struct {
    int type;  // -1 none
    int length;
    int before;  // size selected before
    int selected;
    int effective;
  } cases[] = {
      {1, 10, -1, 0, 0}, {1, 26, -1, 1, 1}, {1, 32, 0, CB_ERR, 2}, {1, 7, -1, 0, 0}, {1, 7, 1, 1, 1},
      {0, 5, 1, 0, 0},   {0, 13, -1, 1, 1}, {0, 16, -1, CB_ERR, 2}, {-1, 13, -1, 1, 1}, {-1, 26, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " length " << c.length);
    dlg->m_cbKeyType.SetCurSel(c.type);
    dlg->m_cbKeySize.SetCurSel(c.before);
    dlg->SelectSizeForKeyLength(c.length);
    EXPECT_EQ(dlg->m_cbKeySize.GetCurSel(), c.selected);
    EXPECT_EQ(dlg->EffectiveSize(), c.effective);
  }
}

// Cases run in order on one dialog. AllowDisable(FALSE) disables the Disable button and switches
// encryption on with its fields enabled. AllowDisable(TRUE) enables the button again, and the
// fields then follow m_nEncryption.
TEST_F(SecurityDialogs, WepEnableRules) {
  auto* dlg = Make<WepKey>();
  const int fields[] = {IDC_WEP_SIZE, IDC_WEP_TYPE, IDC_WEP_INDEX, IDC_WEP_KEY, IDC_WEP_KEYCOM};
  const struct {
    const char* name;
    int encryption;
    BOOL allowDisable;
    bool disableButton, fieldsEnabled;
    int switchAfter;
  } cases[] = {
      {"open system, off", 0, TRUE, true, false, 0},
      {"open system, on", 1, TRUE, true, true, 1},
      {"shared key forces on", 0, FALSE, false, true, 1},
      {"back to open system keeps on", 1, TRUE, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dlg->m_nEncryption = c.encryption;
    dlg->UpdateData(FALSE);
    dlg->AllowDisable(c.allowDisable);
    EXPECT_EQ(Enabled(dlg, IDC_WEP_DISABLE), c.disableButton);
    for (int id : fields) EXPECT_EQ(Enabled(dlg, id), c.fieldsEnabled) << id;
    EXPECT_EQ(dlg->m_nEncryption, c.switchAfter);
  }
  // A click on Disable turns the fields off.
  dlg->CheckRadioButton(IDC_WEP_DISABLE, IDC_WEP_ENABLE, IDC_WEP_DISABLE);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WEP_DISABLE, BN_CLICKED), 0);
  for (int id : fields) EXPECT_FALSE(Enabled(dlg, id)) << id;
}

// Focusing the key field empties it so a new key can be typed; the confirmation keeps its text.
TEST_F(SecurityDialogs, WepKeyFieldEmptiesOnFocusAndKeepsTheConfirmation) {
  auto* dlg = Make<WepKey>();
  dlg->m_nEncryption = 1;
  dlg->UpdateData(FALSE);
  dlg->AllowDisable(TRUE);
  dlg->m_edKey.SetWindowText("abcde");
  dlg->m_edKeyConfirm.SetWindowText("abcde");
  dlg->m_edKey.SetFocus();
  EXPECT_EQ(WindowText(dlg->m_edKey), "");
  EXPECT_EQ(WindowText(dlg->m_edKeyConfirm), "abcde");
}

// ---------------------------------------------------------------- 802.1X and WPA-Enterprise

namespace {

template <class Dialog>
void ValidateRadius(Dialog* dlg, std::vector<std::string>& messages, const std::string& intervalMessage,
                    const std::function<std::string(const char*)>& text) {
  const struct {
    const char* name;
    const char *interval, *port, *server, *secret;
    const char* message;  // nullptr: accepted; "interval": the dialog's own
    int focus;
  } cases[] = {
      {"all good", "300", "1812", "10.250.0.5", "s3cret", nullptr, 0},
      {"interval 9999999, port 1", "9999999", "1", "10.250.0.5", "s", nullptr, 0},
      {"port 65535", "300", "65535", "10.250.0.5", "s", nullptr, 0},
      {"interval 299", "299", "1812", "10.250.0.5", "s", "interval", IDC_EAP_GKUI},
      {"interval 10000000", "10000000", "1812", "10.250.0.5", "s", "interval", IDC_EAP_GKUI},
      {"interval with a letter", "300a", "1812", "10.250.0.5", "s", "interval", IDC_EAP_GKUI},
      {"port 0", "300", "0", "10.250.0.5", "s", "IDS_MSG_EAP_PRP", IDC_EAP_PRI_PORT},
      {"port 65536", "300", "65536", "10.250.0.5", "s", "IDS_MSG_EAP_PRP", IDC_EAP_PRI_PORT},
      {"port empty", "300", "", "10.250.0.5", "s", "IDS_MSG_EAP_PRP", IDC_EAP_PRI_PORT},
      {"server empty", "300", "1812", "", "s", "IDS_MSG_EAP_SERVERIP", IDC_EAP_PRI_SERVER},
      {"server 127.0.0.1", "300", "1812", "127.0.0.1", "s", "IDS_MSG_EAP_SERVERIP", IDC_EAP_PRI_SERVER},
      {"secret empty", "300", "1812", "10.250.0.5", "", "IDS_MSG_EAP_SERVERSEC", IDC_EAP_PRI_SECRET},
      {"secret of blanks", "300", "1812", "10.250.0.5", "   ", "IDS_MSG_EAP_SERVERINV", IDC_EAP_PRI_SECRET},
      {"secret above 127", "300", "1812", "10.250.0.5", "s\xF6", "IDS_MSG_EAP_SERVERINV", IDC_EAP_PRI_SECRET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dlg->m_edInterval.SetWindowText(c.interval);
    dlg->m_edPrimaryPort.SetWindowText(c.port);
    dlg->m_ipPrimary.SetWindowText(c.server);
    dlg->m_edPrimarySecret.SetWindowText(c.secret);
    // Cleared before each case, so every message counted here comes from this case's Validate.
    messages.clear();
    EXPECT_EQ(dlg->Validate(), c.message ? FALSE : TRUE);
    // The expected text is empty for an accepted case, the dialog's own interval message for the
    // marker, and otherwise the language text of the key.
    std::string expected = !c.message ? "" : std::string(c.message) == "interval" ? intervalMessage : text(c.message);
    ASSERT_LE(messages.size(), 1u);
    EXPECT_EQ(messages.empty() ? "" : messages[0], expected);
    if (c.message) {
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.focus);
    }
  }
  messages.clear();
}

}  // namespace

// The lambda gives the free helper access to the fixture's language lookup.
TEST_F(SecurityDialogs, RadiusDialogsValidateTheirPrimaryServer) {
  auto text = [this](const char* key) { return LangText(key); };
  ValidateRadius(Make<Dot1x>(), messages, LangText("IDS_MSG_802_KUI"), text);
  ValidateRadius(Make<WpaEnterprise>(), messages, LangText("IDS_MSG_PSK_GKUI"), text);
}

TEST_F(SecurityDialogs, WpaEnterpriseLoadsAndStoresThroughItsList) {
  auto* dlg = Make<WpaEnterprise>();
  BoundList list(&host, g_mibRadiusWpa);
  dlg->BindList(list.list);
  // The WPA-Enterprise table has 17 rows; the 802.1X table below has 16.
  EXPECT_EQ(list.list.m_Request.m_VarList.GetCount(), 17);
  const char* values[17] = {"600", "1", "2", "10.250.0.5", "1812", "secret", "10.250.0.6", "1813", "b",
                            "0", "10.250.0.7", "1814", "c", "10.250.0.8", "1815", "d", "2"};
  for (int row = 0; row < 17; ++row) list.Set(row, values[row]);
  list.list.ValuesToControls();
  dlg->LoadFromBound();

  // Row 1 of "1" turns Network Access Protection on, and row 16 of "2" selects the AES cipher.
  EXPECT_EQ(dlg->m_nNap, 1);
  EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_EAP_NAP_ENABLE), BST_CHECKED);
  EXPECT_EQ(WindowText(dlg->m_cbCipher), LangText("IDS_UI_WPA_KEYTYPE_AES"));
  EXPECT_EQ(WindowText(dlg->m_ipPrimary), "10.250.0.5");
  EXPECT_EQ(WindowText(dlg->m_edPrimaryPort), "1812");
  // Left out of reads: the backup server and the accounting stay empty.
  EXPECT_EQ(WindowText(dlg->m_edBackupPort), "");
  // The RADIUS fields are on whatever the device's RADIUS source.
  EXPECT_EQ(dlg->m_nRadiusMode, CRadiusSecurityDlg::kExternal);
  for (int id : {IDC_EAP_PRI_SERVER, IDC_EAP_PRI_PORT, IDC_EAP_PRI_SECRET, IDC_EAP_ACC_MODE})
    EXPECT_TRUE(Enabled(dlg, id)) << id;

  // Changing these controls shows that the store reads them: NAP off is written as "disable", and
  // cipher index 2 as "TKIP".
  dlg->CheckRadioButton(IDC_EAP_NAP_DISABLE, IDC_EAP_NAP_ENABLE, IDC_EAP_NAP_DISABLE);
  dlg->m_cbCipher.SetCurSel(2);
  EXPECT_EQ(dlg->StoreToBound(), TRUE);
  list.Collect();
  EXPECT_EQ(list.Value(1), "disable");
  EXPECT_EQ(list.Value(16), "TKIP");
  EXPECT_EQ(list.Value(3), "10.250.0.5");
  EXPECT_EQ(list.Value(2), "");  // the RADIUS source is never sent
}

// Without a load, the store leaves the NAP choice at -1 and its carrier unselected; it does not
// pick a default.
TEST_F(SecurityDialogs, Dot1xWriteAfterAFailedReadLeavesNetworkAccessProtectionUnselected) {
  auto* dlg = Make<Dot1x>();
  BoundList list(&host, g_mibRadius);
  dlg->BindList(list.list);
  EXPECT_EQ(list.list.m_Request.m_VarList.GetCount(), 16);
  dlg->StoreToBound();
  // m_nNap and the carrier are read after the store, so they show the state that the store wrote
  // from.
  EXPECT_EQ(dlg->m_nNap, -1);
  EXPECT_EQ(dlg->m_cbNapCarrier.GetCurSel(), CB_ERR);

  // A read brings the device's value, which goes back unchanged.
  list.Set(1, "1");
  list.list.ValuesToControls();
  dlg->LoadFromBound();
  dlg->StoreToBound();
  list.Collect();
  EXPECT_EQ(list.Value(1), "enable");
}

// The accounting box is sorted, so index 0 is Disable and index 1 is Enable. External mode enables
// the RADIUS fields, and the accounting fields only when accounting is enabled. Internal mode
// disables both groups. Any other id leaves the state as it was, which after the internal case is
// all off.
TEST_F(SecurityDialogs, RadiusAccountingModeAndServerModeRules) {
  const int accounting[] = {IDC_EAP_ACC_SERVER,  IDC_EAP_ACC_PORT,  IDC_EAP_ACC_SECRET,
                            IDC_EAP_ACC2_SERVER, IDC_EAP_ACC2_PORT, IDC_EAP_ACC2_SECRET};
  const int radius[] = {IDC_EAP_SEC_SERVER, IDC_EAP_SEC_PORT,   IDC_EAP_SEC_SECRET, IDC_EAP_PRI_SECRET,
                        IDC_EAP_PRI_PORT,   IDC_EAP_PRI_SERVER, IDC_EAP_ACC_MODE};
  // Both dialogs are run through their shared base class, so the same rules are checked on each.
  for (CRadiusSecurityDlg* dlg : {static_cast<CRadiusSecurityDlg*>(Make<Dot1x>()),
                                  static_cast<CRadiusSecurityDlg*>(Make<WpaEnterprise>())}) {
    const struct {
      const char* name;
      UINT mode;
      int accountingMode;  // index in the sorted combo: 0 Disable, 1 Enable
      bool radiusOn, accountingOn;
    } cases[] = {
        {"external, accounting off", IDC_EAP_EXTERNAL, 0, true, false},
        {"external, accounting on", IDC_EAP_EXTERNAL, 1, true, true},
        {"internal", IDC_EAP_INTERNAL, 1, false, false},
        {"another id changes nothing", IDOK, 1, false, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(WindowText(dlg->m_cbAccountingMode), WindowText(dlg->m_cbAccountingMode));
      dlg->m_cbAccountingMode.SetCurSel(c.accountingMode);
      // SetCurSel raises no notification, so CBN_SELCHANGE is sent by hand to run the accounting
      // rule before the mode is applied.
      dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EAP_ACC_MODE, CBN_SELCHANGE), 0);
      dlg->OnRadiusMode(c.mode);
      for (int id : radius) EXPECT_EQ(Enabled(dlg, id), c.radiusOn) << id;
      for (int id : accounting) EXPECT_EQ(Enabled(dlg, id), c.accountingOn) << id;
    }
    dlg->m_cbAccountingMode.SetCurSel(0);
    CString first;
    dlg->m_cbAccountingMode.GetLBText(0, first);
    EXPECT_EQ(std::string(first), "Disable");
  }
}

// The server-mode frame and its two radio buttons are hidden. The primary fields keep fixed sizes,
// and the primary group moves up to within 2 pixels of where the hidden frame started. The outer
// frame still encloses the primary group and ends within the height the page shows.
TEST_F(SecurityDialogs, RadiusLayoutClosesTheServerModeGapWithinTheShownHeight) {
  const struct {
    CRadiusSecurityDlg* dlg;
    int shown, outer, modeFrame, primaryFrame;
  } cases[] = {
      {Make<Dot1x>(), CDot1xSecurityDlg::kShownHeight, IDC_D1X_FRAME_OUTER, IDC_D1X_FRAME_MODE, IDC_D1X_FRAME_PRI},
      {Make<WpaEnterprise>(), CWpaEnterpriseDlg::kShownHeight, IDC_WPAE_FRAME_OUTER, IDC_WPAE_FRAME_MODE,
       IDC_WPAE_FRAME_PRI},
  };
  for (const auto& c : cases) {
    // Converts to the dialog's client coordinates, so the checks compare positions within the
    // dialog and not on the screen.
    auto rectOf = [&](int id) {
      CRect r;
      c.dlg->GetDlgItem(id)->GetWindowRect(&r);
      c.dlg->ScreenToClient(&r);
      return r;
    };
    for (int id : {c.modeFrame, IDC_EAP_EXTERNAL, IDC_EAP_INTERNAL}) EXPECT_FALSE(Visible(c.dlg, id)) << id;
    EXPECT_EQ(rectOf(IDC_EAP_PRI_SERVER).Size(), CSize(120, 20));
    EXPECT_EQ(rectOf(IDC_EAP_PRI_PORT).Size(), CSize(80, 20));
    EXPECT_EQ(rectOf(IDC_EAP_PRI_SECRET).Size(), CSize(300, 20));
    const CRect mode = rectOf(c.modeFrame), primary = rectOf(c.primaryFrame), outer = rectOf(c.outer);
    // The primary group starts where the hidden row started, and every field ends inside what the page shows.
    EXPECT_LE(std::abs(primary.top - mode.top), 2);
    EXPECT_LT(rectOf(IDC_EAP_PRI_SECRET).bottom, primary.bottom);
    EXPECT_LT(rectOf(IDC_EAP_PRI_PORT).bottom, rectOf(IDC_EAP_PRI_SECRET).top);
    EXPECT_LE(outer.bottom, c.shown);
    EXPECT_GT(outer.bottom, primary.bottom);
  }
}

// ---------------------------------------------------------------- pictures

TEST_F(SecurityDialogs, Pictures) {
  // Each dialog is hidden after its capture, so the next one, made at the same origin, is not
  // painted over it.
  auto* wpa = Make<WpaPersonal>();
  wpa->SetWpaMode(0);
  wpa->m_cbCipher.SetCurSel(0);
  SetText(wpa, IDC_WPAP_GKUI, "3600");
  SetText(wpa, IDC_WPAP_KEY, "correct horse");
  SetText(wpa, IDC_WPAP_KEYCOM, "correct horse");
  SaveScreen(wpa, "144-wpa-personal");
  wpa->ShowWindow(SW_HIDE);

  auto* wep = Make<WepKey>();
  wep->AllowDisable(FALSE);
  wep->m_cbKeyType.SetCurSel(1);
  wep->m_cbKeySize.SetCurSel(1);
  wep->m_cbKeyIndex.SetCurSel(0);
  wep->m_edKey.SetWindowText("0123456789ABCDEF0123456789");
  wep->m_edKeyConfirm.SetWindowText("0123456789ABCDEF0123456789");
  SaveScreen(wep, "145-wep-key");
  wep->ShowWindow(SW_HIDE);

  auto* dot1x = Make<Dot1x>();
  // The enterprise dialogs are cut to the width and height the page shows before they are
  // captured.
  dot1x->SetWindowPos(nullptr, 0, 0, 435, CDot1xSecurityDlg::kShownHeight, SWP_NOZORDER);
  SetText(dot1x, IDC_EAP_GKUI, "3600");
  dot1x->m_ipPrimary.SetWindowText("10.250.0.5");
  SetText(dot1x, IDC_EAP_PRI_PORT, "1812");
  SetText(dot1x, IDC_EAP_PRI_SECRET, "secret");
  SaveScreen(dot1x, "146-dot1x");
  dot1x->ShowWindow(SW_HIDE);

  auto* wpae = Make<WpaEnterprise>();
  wpae->SetWindowPos(nullptr, 0, 0, 435, CWpaEnterpriseDlg::kShownHeight, SWP_NOZORDER);
  wpae->SetWpaMode(1);
  wpae->m_cbCipher.SetCurSel(1);
  wpae->CheckRadioButton(IDC_EAP_NAP_DISABLE, IDC_EAP_NAP_ENABLE, IDC_EAP_NAP_DISABLE);
  SaveScreen(wpae, "143-wpa-enterprise");
}

// ---------------------------------------------------------------- clearing before a read

namespace {

// What a write collects from a dialog's lists, row by row.
std::vector<std::string> Collected(std::initializer_list<BoundList*> lists) {
  // Each list is collected first, then its rows are appended in list order, so two writes compare
  // as one flat vector.
  std::vector<std::string> values;
  for (BoundList* list : lists) {
    list->Collect();
    for (int row = 0; row < list->list.m_Request.m_VarList.GetCount(); ++row) values.push_back(list->Value(row));
  }
  return values;
}

}  // namespace

// The page clears its dialogs before each read: one that loaded a device's
// settings and was cleared writes what a new dialog writes, so a read that
// fails leaves nothing of the device read before to be sent.
TEST_F(SecurityDialogs, AClearedDialogWritesWhatANewOneWrites) {
  // Each call makes a new dialog and new lists. kLoaded must differ from kNew, which proves the
  // loaded values reach the write; kCleared must equal kNew.
  enum Step { kNew, kLoaded, kCleared };
  auto wpaPersonal = [this](Step step) {
    auto* dlg = Make<WpaPersonal>();
    BoundList passPhrase(&host, g_mibPassPhrase), keyChange(&host, g_mibAutoRekey);
    dlg->BindLists(passPhrase.list, keyChange.list);
    if (step != kNew) {
      const char* values[] = {"correct horse", "3", "3600"};
      for (int row = 0; row < 3; ++row) passPhrase.Set(row, values[row]);
      const char* schedule[] = {"1", "3", "07:05", "24", "device-made key"};
      for (int row = 0; row < 5; ++row) keyChange.Set(row, schedule[row]);
      passPhrase.list.ValuesToControls();
      keyChange.list.ValuesToControls();
      dlg->LoadFromBound();
      // The WPA mode is changed as well, so ClearFields has to reset a field that the load does
      // not set.
      dlg->SetWpaMode(1);
    }
    if (step == kCleared) dlg->ClearFields();
    if (step != kLoaded) {
      EXPECT_FALSE(Visible(dlg, IDC_WPAP_AUTO_KEY)) << "the manual key is shown";
    }
    dlg->StoreToBound();
    return Collected({&passPhrase, &keyChange});
  };
  auto wep = [this](Step step) {
    auto* dlg = Make<WepKey>();
    BoundList table(&host, g_mibWepKeyTable, 3, 2), options(&host, g_mibWep);
    dlg->BindLists(table.list, options.list);
    if (step != kNew) {
      FillKeyTable(table, {{"hex", "0123456789ABCDEF0123456789"}, {"ascii", "abcde"}, {"ascii", ""}, {"ascii", ""}});
      options.Set(0, "1");
      options.Set(1, "1");
      options.list.ValuesToControls();
      dlg->LoadFromBound();
      // Disable is greyed out after the load, so the check below shows that ClearFields enables it
      // again and empties the key table.
      dlg->AllowDisable(FALSE);
    }
    if (step == kCleared) dlg->ClearFields();
    if (step != kLoaded) {
      EXPECT_EQ(dlg->m_keyTable.GetItemCount(), 0);
      EXPECT_TRUE(Enabled(dlg, IDC_WEP_DISABLE));
    }
    dlg->StoreToBound();
    return Collected({&table, &options});
  };
  auto radius = [this](auto* dlg, const SnmpVarItem* table, Step step) {
    BoundList list(&host, table);
    dlg->BindList(list.list);
    if (step != kNew) {
      const char* values[17] = {"600",        "1",    "2", "10.250.0.5", "1812", "secret", "10.250.0.6", "1813", "b",
                                "0",          "10.250.0.7", "1814", "c", "10.250.0.8", "1815", "d", "2"};
      // The loop runs to the list's row count, so the 16-row 802.1X list takes the first 16 of the
      // 17 values.
      for (int row = 0; row < list.list.m_Request.m_VarList.GetCount(); ++row) list.Set(row, values[row]);
      list.list.ValuesToControls();
      dlg->LoadFromBound();
    }
    if (step == kCleared) dlg->ClearFields();
    dlg->StoreToBound();
    return Collected({&list});
  };
  // Both forward to the generic lambda with their own dialog and table.
  auto dot1x = [&](Step step) { return radius(Make<Dot1x>(), g_mibRadius, step); };
  auto wpaEnterprise = [&](Step step) { return radius(Make<WpaEnterprise>(), g_mibRadiusWpa, step); };

  const struct {
    const char* name;
    // std::function lets lambdas of different types share one table.
    std::function<std::vector<std::string>(Step)> written;
  } kinds[] = {{"WPA-Personal", wpaPersonal}, {"WEP", wep}, {"802.1X", dot1x}, {"WPA-Enterprise", wpaEnterprise}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const auto fresh = kind.written(kNew);
    EXPECT_NE(kind.written(kLoaded), fresh) << "the device's values did not reach the dialog";
    EXPECT_EQ(kind.written(kCleared), fresh);
  }
  // No case of any dialog may raise a message, including the stores made without a load.
  EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- the wireless page's authentication texts

TEST_F(SecurityDialogs, AuthenticationItemsAreKnownByTheirTexts) {
  using Page = CWirelessPage;
  // Matching is exact and case-sensitive: "802.1X", "open system" and "WPA2-Personal" all give
  // kNoAuth, and so does the empty text. Each kind also has a second, non-ASCII spelling that maps
  // to the same kind.
  const struct {
    const char* text;
    Page::AuthKind kind;
  } cases[] = {
      {"Open System", Page::kOpenSystem},
      {"\xBF\xAA\xB7\xC5\xCF\xB5\xCD\xB3", Page::kOpenSystem},
      {"Shared Key", Page::kSharedKey},
      {"\xB9\xB2\xCF\xED\xC3\xDC\xD4\xBF", Page::kSharedKey},
      {"WPA-Personal", Page::kWpaPersonal},
      {"WPA-\xB8\xF6\xC8\xCB\xD3\xC3\xBB\xA7", Page::kWpaPersonal},
      {"WPA-Enterprise", Page::kWpaEnterprise},
      {"WPA-\xC6\xF3\xD2\xB5\xD3\xC3\xBB\xA7", Page::kWpaEnterprise},
      {"802.1x", Page::kDot1x},
      {"802.1X", Page::kNoAuth},
      {"WPA2-Personal", Page::kNoAuth},
      {"open system", Page::kNoAuth},
      {"", Page::kNoAuth},
  };
  for (const auto& c : cases) EXPECT_EQ(Page::AuthKindOfText(c.text), c.kind) << c.text;

  // The language file's five items are exactly those texts.
  const struct {
    const char* key;
    Page::AuthKind kind;
  } items[] = {{"IDS_UI_AUTH_WEP", Page::kOpenSystem},
               {"IDS_UI_AUTH_SHKEY", Page::kSharedKey},
               {"IDS_UI_AUTH_PSK", Page::kWpaPersonal},
               {"IDS_UI_AUTH_EAP", Page::kWpaEnterprise},
               {"IDS_UI_AUTH_802", Page::kDot1x}};
  // Ties the lookup to the loaded language file: if a text in the file changes, its item no longer
  // maps to its kind and this check fails.
  for (const auto& item : items) EXPECT_EQ(Page::AuthKindOfText(theApp.Text(item.key)), item.kind) << item.key;
}
