// The group name page and the completion pages, inside the real create and
// modify frames. The flows' other pages are plain pages here, so that the
// frames can walk past them.

#include <gtest/gtest.h>

#include "CWizardFrame.h"
#include "CWizardPage.h"
#include "CompletionPages.h"
#include "Dialog.h"
#include "DialogPagesRes.h"
#include "DialogTestEnv.h"
#include "FormatLangText.h"
#include "GroupNamePage.h"
#include "Resource.h"
#include "TestKit.h"
#include "WizardFlows.h"
#include "WizardRes.h"
#include "WizardUi.h"

using namespace dialogtest;

namespace {

const char* const kHostTemplate = "PAGES_TEST_HOST";

// A window of the frame's size to hold it, as the main dialog's frame area does.
const DialogTemplate kHost = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 324, 258, "Pages", "MS Sans Serif", 8, "",
                              {}};

bool Shows(CWnd& button) { return button.GetStyle() & WS_VISIBLE; }

template <class Frame>
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformAddDialog(kHostTemplate, &kHost);
    for (UINT id : {IDD_PAGE_SCAN_NEW_AP, IDD_PAGE_MEMBER, IDD_PAGE_WIRELESS, IDD_PAGE_APPLY, IDD_PAGE_MODIFY_SCAN,
                    IDD_PAGE_MODIFY_WIRELESS, IDD_PAGE_MODIFY_MEMBERS})
      RegisterWizardPage(id, [id] { return new CWizardPage(id, nullptr); });
    ASSERT_TRUE(host.Create(kHostTemplate));
    host.ShowWindow(SW_SHOW);
    ASSERT_TRUE(frame.Create(IDD_WIZARD_FRAME, &host));
    frame.ShowWindow(SW_SHOW);
    frame.Activate();
  }
  void TearDown() override {
    frame.DestroyWindow();
    host.DestroyWindow();
    testkit::ResetWindows();
  }
  void GoTo(int index) {
    while (frame.CurrentIndex() < index) frame.OnNext();
    ASSERT_EQ(frame.CurrentIndex(), index);
  }
  CDialog host;
  Frame frame{nullptr, nullptr, nullptr};
};

class GroupNameFlow : public FlowTest<CCreateWizard> {
 protected:
  CGroupNamePage* page() { return dynamic_cast<CGroupNamePage*>(frame.Page(kCreateGroupName)); }
  HWND pageWnd() { return page()->GetSafeHwnd(); }
  // Sets both edits as typed, presses Next and answers any message box,
  // recording its text.
  void Next(const std::string& name, const std::string& password) {
    ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_NAME, name.c_str());
    ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_PASSWORD, password.c_str());
    NextAsIs();
  }
  void NextAsIs() {
    messages.clear();
    testkit::ModalHandler answer([&](HWND box) {
      messages.push_back(ItemText(box, IDC_MSGBOX_TEXT));
      testkit::Answer(box, IDC_MSGBOX_SINGLE_OK);
    });
    frame.OnNext();
  }
  std::vector<std::string> messages;
};

TEST_F(GroupNameFlow, IsTheCreateFlowsFirstPageWithItsTexts) {
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NOTICE), Text("IDS_UI_CREATE_INFO"));
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME_LABEL), Text("IDS_UI_CREATE_USERNAME"));
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD_LABEL), Text("IDS_UI_CREATE_PASSWORD"));
  EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(pageWnd(), IDC_GROUPNAME_PASSWORD), GWL_STYLE) & ES_PASSWORD);
  EXPECT_FALSE(ItemVisible(pageWnd(), IDOK));
  EXPECT_FALSE(ItemVisible(pageWnd(), IDCANCEL));
  EXPECT_TRUE(Shows(frame.m_btnNext));
  EXPECT_FALSE(Shows(frame.m_btnFinish));
  ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_NAME, "Office_AP");
  ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_PASSWORD, "secret");
  Capture(host.GetSafeHwnd(), "group_name_page");
  page()->ClearLabels();
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME_LABEL), "");
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD_LABEL), "");
}

// Entering the page puts the focus in the name edit, wherever it was: the
// operator types the name at once.
TEST_F(GroupNameFlow, EnteringThePageFocusesTheNameForTyping) {
  const struct {
    const char* where;
    HWND focus;
  } befores[] = {{"on the frame's Next", frame.m_btnNext.GetSafeHwnd()},
                 {"in the password edit", ::GetDlgItem(pageWnd(), IDC_GROUPNAME_PASSWORD)},
                 {"nowhere", nullptr}};
  for (const auto& b : befores) {
    ::SetFocus(b.focus);
    page()->OnEnterPage();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(pageWnd(), IDC_GROUPNAME_NAME)) << b.where;
    testkit::TypeText("Lab_1");
    testkit::PumpPending();
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME), "Lab_1") << b.where;
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD), "") << b.where;
  }
}

// Each refused pair shows its message, keeps the page with the focus on the
// offending edit and keeps what was typed in both edits.
TEST_F(GroupNameFlow, RefusedNamesAndPasswords) {
  struct Case {
    const char* name;
    const char* password;
    const char* key;
    int focus;
  };
  const Case cases[] = {
      {"", "secret", "IDS_MSG_ARRAY_BLANK", IDC_GROUPNAME_NAME},
      {"", "p\xE4ss", "IDS_MSG_ARRAY_BLANK", IDC_GROUPNAME_NAME},  // the password is not looked at
      {"Office AP", "", "IDS_MSG_ARRAY_INVCHAR", IDC_GROUPNAME_NAME},
      {"   ", "", "IDS_MSG_ARRAY_INVCHAR", IDC_GROUPNAME_NAME},
      {"Office\"AP", "", "IDS_MSG_ARRAY_INVCHAR", IDC_GROUPNAME_NAME},
      {"Office#AP", "", "IDS_MSG_ARRAY_INVCHAR", IDC_GROUPNAME_NAME},
      {"B\xFCro", "", "IDS_MSG_ARRAY_INVCHAR", IDC_GROUPNAME_NAME},
      {"Office_AP", "p\xE4ss", "IDS_MSG_PASS_INVCHAR", IDC_GROUPNAME_PASSWORD},
      {"Office_AP", "\xA0", "IDS_MSG_PASS_INVCHAR", IDC_GROUPNAME_PASSWORD},
  };
  for (const Case& c : cases) {
    Next(c.name, c.password);
    EXPECT_EQ(frame.CurrentIndex(), kCreateGroupName) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{Text(c.key)}) << c.name << " / " << c.password;
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(pageWnd(), c.focus)) << c.name;
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME), c.name);
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD), c.password);
    EXPECT_EQ(std::string(page()->m_strGroupName), "") << c.name;
  }
}

TEST_F(GroupNameFlow, AcceptedPairsGoToTheScanPageAndEmptyTheEdits) {
  struct Case {
    std::string name;
    std::string password;
  };
  const Case cases[] = {
      {"Office_AP", "secret"},
      {"a-b@c.d_9", ""},  // every allowed kind of character; an empty password
      {"A", " !#$%&'()*+,-./:;<=>?[\\]^`{|}~\""},  // blanks and punctuation in the password
      {std::string(32, 'n'), std::string(32, 'p')},
  };
  for (const Case& c : cases) {
    Next(c.name, c.password);
    EXPECT_TRUE(messages.empty()) << c.name;
    ASSERT_EQ(frame.CurrentIndex(), kCreateScan) << c.name;
    EXPECT_EQ(std::string(page()->m_strGroupName), c.name);
    EXPECT_EQ(std::string(page()->m_strGroupPassword), c.password);
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME), "");
    EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD), "");
    // The frame hands the pair on to the following pages.
    EXPECT_EQ(std::string(frame.Page(kCreateScan)->m_strGroupName), c.name);
    EXPECT_EQ(std::string(frame.Page(kCreateScan)->m_strGroupPassword), c.password);
    frame.OnBack();
    ASSERT_EQ(frame.CurrentIndex(), kCreateGroupName);
  }
}

// The edits stop at 32 characters, whatever is typed.
TEST_F(GroupNameFlow, EditsTakeAtMost32Characters) {
  for (int id : {IDC_GROUPNAME_NAME, IDC_GROUPNAME_PASSWORD}) {
    ::SetFocus(::GetDlgItem(pageWnd(), id));
    testkit::TypeText(std::string(32, 'x') + "yz");
    testkit::PumpPending();
    EXPECT_EQ(ItemText(pageWnd(), id), std::string(32, 'x')) << id;
  }
  NextAsIs();
  EXPECT_EQ(frame.CurrentIndex(), kCreateScan);
  EXPECT_EQ(std::string(page()->m_strGroupName), std::string(32, 'x'));
}

// Entering the page again starts with empty edits; the last accepted pair
// stays in the page base.
TEST_F(GroupNameFlow, EnteringThePageEmptiesTheEdits) {
  Next("Office_AP", "pw");
  ASSERT_EQ(frame.CurrentIndex(), kCreateScan);
  frame.OnBack();
  ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_NAME, "left over");
  page()->m_bFinished = TRUE;
  frame.Activate();
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME), "");
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_PASSWORD), "");
  EXPECT_FALSE(page()->m_bFinished);
  EXPECT_EQ(std::string(page()->m_strGroupName), "Office_AP");
}

// OK and Cancel reaching a page (Enter and Escape inside it) do nothing: the
// page is not ended and stays, with what was typed.
void CheckOkAndCancelDoNothing(CWizardPage* page) {
  HWND w = page->GetSafeHwnd();
  for (int id : {IDOK, IDCANCEL}) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    testkit::PumpPending();
    ASSERT_TRUE(::IsWindow(w)) << id;
    EXPECT_TRUE(::IsWindowVisible(w)) << id;
    EXPECT_FALSE(PlatformDialogEnded(w, nullptr)) << id;
  }
}

TEST_F(GroupNameFlow, OkAndCancelDoNothing) {
  ::SetDlgItemTextA(pageWnd(), IDC_GROUPNAME_NAME, "Office_AP");
  CheckOkAndCancelDoNothing(page());
  EXPECT_EQ(frame.CurrentIndex(), kCreateGroupName);
  EXPECT_EQ(ItemText(pageWnd(), IDC_GROUPNAME_NAME), "Office_AP");
  EXPECT_EQ(std::string(page()->m_strName), "");  // nothing was read from the edits
}

// The completion pages' texts, and entering them turns Next into Finish.
void CheckCompletionPage(CWizardFrame& frame, CCompletionPage* page, const char* successKey, const char* shot) {
  ASSERT_NE(page, nullptr);
  HWND w = page->GetSafeHwnd();
  EXPECT_EQ(ItemText(w, IDC_DONE_TITLE), Text("IDS_UI_COMPLETED"));
  EXPECT_EQ(ItemText(w, IDC_DONE_MESSAGE), Text(successKey));
  EXPECT_EQ(ItemText(w, IDC_DONE_NOTICE), Text("IDS_STR_NOTICE"));
  EXPECT_TRUE(page->m_bFinished);
  EXPECT_FALSE(Shows(frame.m_btnNext));
  EXPECT_TRUE(Shows(frame.m_btnFinish));
  EXPECT_FALSE(frame.m_btnBack.IsWindowEnabled());
  EXPECT_FALSE(frame.m_btnCancel.IsWindowEnabled());
  const int last = frame.CurrentIndex();
  frame.OnNext();  // the last page: no page follows
  EXPECT_EQ(frame.CurrentIndex(), last);
  CheckOkAndCancelDoNothing(page);
  Capture(::GetParent(::GetParent(w)), shot);
}

using CreateFlow = FlowTest<CCreateWizard>;
using ModifyFlow = FlowTest<CModifyWizard>;

TEST_F(CreateFlow, CompletionPageFinishesTheFlow) {
  auto* done = dynamic_cast<CCreateDonePage*>(frame.Page(kCreateDone));
  ASSERT_NE(done, nullptr);
  EXPECT_FALSE(done->m_bFinished);
  ::SetDlgItemTextA(frame.Page(kCreateGroupName)->GetSafeHwnd(), IDC_GROUPNAME_NAME, "Office_AP");
  GoTo(kCreateDone);
  CheckCompletionPage(frame, done, "IDS_UI_CREATE_SU", "create_done_page");
}

TEST_F(ModifyFlow, CompletionPageFinishesTheFlow) {
  auto* done = dynamic_cast<CModifyDonePage*>(frame.Page(kModifyDone));
  ASSERT_NE(done, nullptr);
  GoTo(kModifyDone);
  CheckCompletionPage(frame, done, "IDS_UI_MODIFY_SU", "modify_done_page");
}

// The page tells what the showing's record holds: the members that failed a
// step, the devices that refused to switch SNMP off, those the switch-off
// never reached and those that did not answer, as many as it has room for
// (four lines, or three and a count of the rest; two lines each when three
// lists show; one when four do, a name and the count of the rest), without
// the notice that SNMP was turned off; when every member
// succeeded and only a group the operator went back from is left on, the
// message says that; with nothing of that it is the page of success again,
// on a later entry too. The texts are the language file's, written out.
TEST_F(CreateFlow, CompletionPageNamesFailedMembersAndDevicesLeftOn) {
  auto* done = dynamic_cast<CCreateDonePage*>(frame.Page(kCreateDone));
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(done->m_pFlowRecord, &frame.m_flowRecord);
  auto mac = [](int i) {
    CString text;
    text.Format("000D88A000%02d", i);
    return text;
  };
  auto ip = [](int i) {
    CString text;
    text.Format("10.0.0.%d", i);
    return text;
  };
  const std::string kCompleted = "Completed", kFailedTitle = "Completed with failures";
  const std::string kSuccess = "The AP Vezovi has been created.";
  const std::string kFailed = "The AP Vezovi has been created, but not every step succeeded.";
  const std::string kEarlier =
      "The AP Vezovi has been created, and every step succeeded. SNMP is left on only at access points of a group "
      "you went back from.";
  const std::string kRefusedHead = "These refused to switch SNMP off, so it is still on there:\n";
  const std::string kSilentHead = "These did not answer, so SNMP may still be on there:\n";
  const std::string kNotReachedHead = "These did not answer the switch-off, so SNMP is still on there:\n";
  const std::string kFailedHead = "These members failed a step:\n";
  const struct {
    const char* what;
    std::vector<int> failed;   // members of this group that failed a step
    std::vector<int> refused;  // left on: they refused
    std::vector<int> silent;   // left on: no answer came
    bool earlier;              // the devices left on were opened for a group gone back from
    std::vector<int> reopened;  // ... and these opened again for this group
    std::string title, message, notice;
    std::vector<int> notReached = {};  // left on: they answered all but the switch-off
  } cases[] = {
      {"nothing", {}, {}, {}, false, {}, kCompleted, kSuccess, Text("IDS_STR_NOTICE")},
      {"a failed member", {1}, {}, {}, false, {}, kFailedTitle, kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)"},
      {"four failed members: four names", {1, 2, 3, 4}, {}, {}, false, {}, kFailedTitle, kFailed,
       kFailedHead +
           "10.0.0.1 (00:0D:88:A0:00:01)\n10.0.0.2 (00:0D:88:A0:00:02)\n10.0.0.3 (00:0D:88:A0:00:03)\n"
           "10.0.0.4 (00:0D:88:A0:00:04)"},
      {"five devices that refused: three names and a count", {}, {21, 22, 23, 24, 25}, {}, false, {}, kFailedTitle,
       kFailed,
       kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)\n10.0.0.22 (00:0D:88:A0:00:22)\n10.0.0.23 (00:0D:88:A0:00:23)\n"
                      "and 2 more"},
      {"a failed member, one that refused and two that did not answer", {1}, {21}, {31, 32}, false, {}, kFailedTitle,
       kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)\n\n" + kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)\n\n" +
           kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)\n10.0.0.32 (00:0D:88:A0:00:32)"},
      {"five failed members and five silent devices", {1, 2, 3, 4, 5}, {}, {31, 32, 33, 34, 35}, false, {},
       kFailedTitle, kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)\n10.0.0.2 (00:0D:88:A0:00:02)\n10.0.0.3 (00:0D:88:A0:00:03)\n"
                     "and 2 more\n\n" +
           kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)\n10.0.0.32 (00:0D:88:A0:00:32)\n"
                         "10.0.0.33 (00:0D:88:A0:00:33)\nand 2 more"},
      // Three lists fit the page with two lines each at most.
      {"five of each kind", {1, 2, 3, 4, 5}, {21, 22, 23, 24, 25}, {31, 32, 33, 34, 35}, false, {}, kFailedTitle,
       kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)\nand 4 more\n\n" + kRefusedHead +
           "10.0.0.21 (00:0D:88:A0:00:21)\nand 4 more\n\n" + kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)\nand 4 more"},
      {"two of each kind", {1, 2}, {21, 22}, {31, 32}, false, {}, kFailedTitle, kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)\n10.0.0.2 (00:0D:88:A0:00:02)\n\n" + kRefusedHead +
           "10.0.0.21 (00:0D:88:A0:00:21)\n10.0.0.22 (00:0D:88:A0:00:22)\n\n" + kSilentHead +
           "10.0.0.31 (00:0D:88:A0:00:31)\n10.0.0.32 (00:0D:88:A0:00:32)"},
      {"only a group gone back from is left on", {}, {21}, {31}, true, {}, kCompleted, kEarlier,
       kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)\n\n" + kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)"},
      {"a group gone back from, and a member of this one failed", {2}, {21}, {}, true, {}, kFailedTitle, kFailed,
       kFailedHead + "10.0.0.2 (00:0D:88:A0:00:02)\n\n" + kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)"},
      {"a group gone back from, and this group's device left on too", {}, {21, 22}, {}, true, {22}, kFailedTitle,
       kFailed, kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)\n10.0.0.22 (00:0D:88:A0:00:22)"},
      {"one the switch-off never reached and one that did not answer", {}, {}, {31}, false, {}, kFailedTitle, kFailed,
       kNotReachedHead + "10.0.0.41 (00:0D:88:A0:00:41)\n\n" + kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)", {41}},
      {"a failed member, and one device of each kind left on", {1}, {21}, {31}, false, {}, kFailedTitle, kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01)\n\n" + kRefusedHead + "10.0.0.21 (00:0D:88:A0:00:21)\n\n" +
           kNotReachedHead + "10.0.0.41 (00:0D:88:A0:00:41)\n\n" + kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31)",
       {41}},
      // Four lists fit the page with one line each: a name, and the count of the rest after it.
      {"four lists, two or three of each kind", {1, 2}, {21, 22}, {31, 32, 33}, false, {}, kFailedTitle, kFailed,
       kFailedHead + "10.0.0.1 (00:0D:88:A0:00:01) and 1 more\n\n" + kRefusedHead +
           "10.0.0.21 (00:0D:88:A0:00:21) and 1 more\n\n" + kNotReachedHead +
           "10.0.0.41 (00:0D:88:A0:00:41) and 1 more\n\n" + kSilentHead + "10.0.0.31 (00:0D:88:A0:00:31) and 2 more",
       {41, 42}},
      {"nothing again", {}, {}, {}, false, {}, kCompleted, kSuccess, Text("IDS_STR_NOTICE")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame.Activate();  // shown again: the record went when the flow was left
    CFlowRecord& record = frame.m_flowRecord;
    using LeftOn = CFlowRecord::Device::LeftOn;
    const std::pair<const std::vector<int>*, LeftOn> leftOn[] = {
        {&c.refused, LeftOn::kRefused}, {&c.notReached, LeftOn::kNotReached}, {&c.silent, LeftOn::kMayBeOn}};
    for (const auto& [devices, why] : leftOn)
      for (int i : *devices) {
        record.Opened(mac(i), ip(i), "");
        record.NotClosed(mac(i), why);
      }
    if (c.earlier) record.GroupRunStarts();
    for (int i : c.reopened) record.Opened(mac(i), ip(i), "");
    for (int i : c.failed) record.MemberFailed(mac(i), ip(i));
    ::SetDlgItemTextA(frame.Page(kCreateGroupName)->GetSafeHwnd(), IDC_GROUPNAME_NAME, "Office_AP");
    ASSERT_NO_FATAL_FAILURE(GoTo(kCreateDone));
    HWND w = done->GetSafeHwnd();
    EXPECT_EQ(ItemText(w, IDC_DONE_TITLE), c.title);
    EXPECT_EQ(ItemText(w, IDC_DONE_MESSAGE), c.message);
    EXPECT_EQ(ItemText(w, IDC_DONE_NOTICE), c.notice);
    EXPECT_TRUE(done->m_bFinished);
    HWND shown = ::GetParent(::GetParent(w));
    if (c.failed.size() == 5) Capture(shown, "create_done_page_failures");
    if (c.earlier && c.failed.empty() && c.reopened.empty()) Capture(shown, "create_done_page_earlier_group");
    if (c.refused.size() == 2 && c.silent.size() == 2) Capture(shown, "create_done_page_three_lists");
    if (c.refused.size() == 5 && c.silent.empty()) Capture(shown, "create_done_page_left_on");
    if (c.failed.size() == 1 && c.notReached.size() == 1) Capture(shown, "create_done_page_four_lists");
    if (c.notReached.size() == 2) Capture(shown, "create_done_page_four_longer_lists");
    frame.Close();
    frame.ShowWindow(SW_SHOW);
  }
}

}  // namespace
