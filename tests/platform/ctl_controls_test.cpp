// The standard and common controls as the pages use them: buttons and radio
// groups, edits, list boxes, combo boxes, scroll bars, progress bars and the
// IP address control; and where their notifications go.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dlg_fixture.h"
#include "UiPlatform.h"

namespace {

// The unnamed ids count on from the one before them, so kRadioA to kRadioY are 200 to 204, kUpper
// to kReadOnly are 221 to 224, kOwnerList is 231 and kEditCombo is 241. The check box tests also
// use kCheck + 1, which is 211, and the gap below kEdit keeps that id free.
enum {
  kRadioA = 200, kRadioB, kRadioC, kRadioX, kRadioY,
  kPushId = 209, kCheck = 210, kEdit = 220, kUpper, kNumber, kPassword, kReadOnly,
  kList = 230, kOwnerList, kCombo = 240, kEditCombo, kScroll = 250, kProgress = 260, kIp = 270
};

// Adds shorthand over DialogTest so that each test can address the controls of dialog_ by their
// template id.
class ControlTest : public DialogTest {
 protected:
  // GetDlgItem returns null when no child of dialog_ has this id, so a wrong id shows up as a
  // failed comparison with GetFocus or a null window, not as a crash here.
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // Sends the message to the control and waits for its answer, so the tests read results directly,
  // for example a new index or LB_ERR.
  LRESULT Send(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessageA(dialog_, id, msg, w, l); }
  // Pump runs after SetFocus so that tests which count EN_SETFOCUS or EN_KILLFOCUS right after
  // Focus see those notices.
  void Focus(int id) {
    SetFocus(Item(id));
    Pump();
  }
};

// ---------------------------------------------------------------- buttons

TEST_F(ControlTest, AutoRadioButtonsKeepOneCheckedPerGroup) {
  // A, B and C form one group and X and Y form another, because each group starts with WS_GROUP.
  // The push button also carries WS_GROUP, which ends the second group before it reaches the
  // button.
  Open(Template({rc::AutoRadioButton("A", kRadioA, 5, 5, 40, 10, WS_GROUP | WS_TABSTOP),
                 rc::AutoRadioButton("B", kRadioB, 5, 20, 40, 10), rc::AutoRadioButton("C", kRadioC, 5, 35, 40, 10),
                 rc::AutoRadioButton("X", kRadioX, 60, 5, 40, 10, WS_GROUP | WS_TABSTOP),
                 rc::AutoRadioButton("Y", kRadioY, 60, 20, 40, 10), rc::PushButton("P", 1, 5, 60, 40, 14, WS_GROUP)}));
  // Checks A and clears the other ids in the range 200 to 202, giving a known starting state in
  // the first group.
  CheckRadioButton(dialog_, kRadioA, kRadioC, kRadioA);
  // Checks X directly, so the check further down can show that clicking B left the second group
  // alone.
  CheckDlgButton(dialog_, kRadioX, BST_CHECKED);
  ClickItem(kRadioB);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioA), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioX), BST_CHECKED);  // the other group is untouched
  // The expected count is 1, so one mouse click gives exactly one BN_CLICKED.
  EXPECT_EQ(Count(kRadioB, BN_CLICKED), 1);
  // Arrows move within the group and choose as they go; they wrap at its end.
  Press(VK_DOWN);
  // The click on B gave B the focus, so the first Down lands on C.
  EXPECT_EQ(GetFocus(), Item(kRadioC));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioC), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), BST_UNCHECKED);
  // C is the last member of its group, so this Down wraps to A instead of going on to X.
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), Item(kRadioA));
  // The wrap stayed inside the first group, so X is still checked.
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioX), BST_CHECKED);
  // Tab leaves the group for the next one's checked button.
  Press(VK_TAB);
  // X is both the first member and the checked member of the next group, so Tab must land on it.
  EXPECT_EQ(GetFocus(), Item(kRadioX));
}

TEST_F(ControlTest, ButtonsClickByMouseKeyAndMessage) {
  // The auto check box toggles itself when clicked. The plain check box, with id kCheck + 1,
  // leaves its state to the dialog.
  Open(Template({rc::AutoCheckBox("Check", kCheck, 5, 5, 60, 10), rc::CheckBox("Plain", kCheck + 1, 5, 20, 60, 10),
                 rc::PushButton("Push", kPushId, 5, 40, 50, 14)}));
  ClickItem(kCheck);
  EXPECT_EQ(Send(kCheck, BM_GETCHECK), BST_CHECKED);
  // Space goes to kCheck because ClickItem left the focus there. Space toggles the box back to
  // unchecked.
  Press(VK_SPACE);  // the focus came with the click
  EXPECT_EQ(Send(kCheck, BM_GETCHECK), BST_UNCHECKED);
  // The mouse click and the Space key each count as one click.
  EXPECT_EQ(Count(kCheck, BN_CLICKED), 2);
  // A plain check box only reports; its owner decides.
  ClickItem(kCheck + 1);
  EXPECT_EQ(Send(kCheck + 1, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(Count(kCheck + 1, BN_CLICKED), 1);
  // BM_CLICK imitates a full press and release, so it gives one notice with no input events.
  Send(kPushId, BM_CLICK);
  EXPECT_EQ(Count(kPushId, BN_CLICKED), 1);
  // Released outside: no click.
  HWND push = Item(kPushId);
  RECT wr;
  GetWindowRect(push, &wr);
  // Pressing 3 pixels inside the corner stays within the button, and the button shows BST_PUSHED
  // while it is held.
  testkit::MouseDown(POINT{wr.left + 3, wr.top + 3});
  Pump();
  EXPECT_TRUE(Send(kPushId, BM_GETSTATE) & BST_PUSHED);
  // The pointer moves past the right edge before the release, so the release cancels the click.
  // The pushed look is also cleared.
  testkit::MouseMove(POINT{wr.right + 30, wr.top + 3});
  testkit::MouseUp(POINT{wr.right + 30, wr.top + 3});
  Pump();
  EXPECT_EQ(Count(kPushId, BN_CLICKED), 1);
  EXPECT_FALSE(Send(kPushId, BM_GETSTATE) & BST_PUSHED);
  // Disabled buttons ignore BM_CLICK.
  EnableWindow(push, FALSE);
  // The count stays at 1, which shows the disabled button dropped the message.
  Send(kPushId, BM_CLICK);
  EXPECT_EQ(Count(kPushId, BN_CLICKED), 1);
}

// ---------------------------------------------------------------- notifications after SetParent

TEST_F(ControlTest, ControlsNotifyTheParentTheyWereCreatedWith) {
  // Ids 300 and 301 lie outside the enum, so no other control in this dialog can share them.
  Open(Template({rc::PushButton("Push", 300, 5, 5, 50, 14), rc::EditText(301, 5, 25, 50, 14)}));
  DialogTemplate other = Template({});
  // Setting x to 250 places the second dialog apart from the first. It is built from the same
  // empty template and the same procedure.
  other.x = 250;
  HWND second = CreateDialogIndirectParamA(nullptr, &other, nullptr, Proc, 0);
  std::vector<HWND> sources;
  // Records which dialog receives each WM_COMMAND. The loop at the end then compares every source
  // with dialog_.
  Hook() = [&sources](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_COMMAND) sources.push_back(hwnd);
    return FALSE;
  };
  HWND push = Item(300);
  HWND edit = Item(301);
  // After SetParent, GetParent reports the new parent, yet the notices below still go to the
  // parent the controls were created with.
  SetParent(push, second);
  SetParent(edit, second);
  EXPECT_EQ(GetParent(push), second);
  SendMessageA(push, BM_CLICK, 0, 0);
  // Setting the edit's text sends two notices, so this line and the click above account for the
  // three records.
  SetWindowTextA(edit, "x");
  ASSERT_EQ(sources.size(), 3u);  // BN_CLICKED, EN_UPDATE, EN_CHANGE
  for (HWND s : sources) EXPECT_EQ(s, dialog_);
  // PlatformGetCreationParent reports the parent at creation, which is what decides where the
  // notices go.
  EXPECT_EQ(PlatformGetCreationParent(push), dialog_);
}

// ---------------------------------------------------------------- edits

TEST_F(ControlTest, TypingRespectsLimitAndStyles) {
  // Each case gives a style, a limit (0 means no EM_LIMITTEXT is sent), the keys typed, the text
  // expected, and the expected number of EN_CHANGE and EN_UPDATE notices. For example, ES_NUMBER
  // keeps 1, 2 and 3 from "1a2-3", giving "123" with 3 changes. A limit of 4 keeps "abcd" out of
  // "abcdef", with 4 changes.
  struct Case {
    DWORD style;
    int limit;
    const char* typed;
    const char* text;
    int changes;
  } cases[] = {
      {ES_AUTOHSCROLL, 0, "Hello", "Hello", 5},
      {ES_UPPERCASE, 0, "abC1", "ABC1", 4},
      {ES_NUMBER, 0, "1a2-3", "123", 3},
      {ES_AUTOHSCROLL, 4, "abcdef", "abcd", 4},
      {ES_UPPERCASE, 3, "wxyz", "WXY", 3},
      {ES_READONLY, 0, "abc", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one fixture, so the recorded notices are cleared before each one to start
    // its counts at zero.
    Commands().clear();
    Open(Template({rc::EditText(kEdit, 5, 5, 100, 14, c.style)}));
    if (c.limit) Send(kEdit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit));
    Focus(kEdit);
    Type(c.typed);
    EXPECT_EQ(WindowText(Item(kEdit)), c.text);
    EXPECT_EQ(Count(kEdit, EN_CHANGE), c.changes);
    EXPECT_EQ(Count(kEdit, EN_UPDATE), c.changes);
    // The modified flag is expected exactly when at least one keystroke changed the text. The
    // read-only case changes nothing, so its flag stays clear.
    EXPECT_EQ(Send(kEdit, EM_GETMODIFY) != 0, c.changes > 0);
    // EN_MAXTEXT is checked only when more keys were typed than the limit allows. In the "wxyz"
    // case, 4 keys against a limit of 3 must give at least one.
    if (c.limit && std::strlen(c.typed) > static_cast<size_t>(c.limit)) {
      EXPECT_GE(Count(kEdit, EN_MAXTEXT), 1);
    }
    // The next case opens a fresh dialog into dialog_, so the old one is destroyed first.
    DestroyWindow(dialog_);
  }
}

TEST_F(ControlTest, SettingTheTextClearsTheModifiedFlag) {
  Open(Template({rc::EditText(kEdit, 5, 5, 100, 14)}));
  Focus(kEdit);
  Type("ab");
  // Typing sets the modified flag, which the program's SetWindowTextA below is expected to clear.
  EXPECT_TRUE(Send(kEdit, EM_GETMODIFY));
  Commands().clear();
  const char* program = "text from the program, longer than the limit";
  // The limit of 5 is set before a much longer text is set by the program. The length check after
  // it shows that the limit does not cut text the program sets.
  Send(kEdit, EM_LIMITTEXT, 5);
  SetWindowTextA(Item(kEdit), program);
  EXPECT_FALSE(Send(kEdit, EM_GETMODIFY));
  // The program's text arrives as one change, not one notice per character.
  EXPECT_EQ(Count(kEdit, EN_CHANGE), 1);
  // The limit binds the user, not the program.
  EXPECT_EQ(GetWindowTextLengthA(Item(kEdit)), static_cast<int>(std::strlen(program)));
}

TEST_F(ControlTest, EditKeysSelectionAndClipboard) {
  Open(Template({rc::EditText(kEdit, 5, 5, 100, 14), rc::EditText(kPassword, 5, 25, 100, 14, ES_PASSWORD)}));
  Focus(kEdit);
  Type("hello");
  // Home followed by Shift+Right twice selects characters 0 to 2, which are "he".
  Press(VK_HOME);
  testkit::KeyDown(VK_SHIFT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  testkit::KeyUp(VK_SHIFT);
  DWORD start = 0, end = 0;
  // EM_GETSEL writes the start and end of the selection through the two pointers.
  Send(kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  // Cut moves "he" to the clipboard and leaves "llo" in the edit.
  Send(kEdit, WM_CUT);
  EXPECT_EQ(PlatformGetClipboardText(), "he");
  EXPECT_EQ(WindowText(Item(kEdit)), "llo");
  Press(VK_END);
  Send(kEdit, WM_PASTE);
  EXPECT_EQ(WindowText(Item(kEdit)), "llohe");
  // Backspace with no selection removes the character before the caret, which is the last one.
  Press(VK_BACK);
  EXPECT_EQ(WindowText(Item(kEdit)), "lloh");
  // Selecting 1 to 3 in "lloh" covers "lo", so Delete leaves "lh".
  Send(kEdit, EM_SETSEL, 1, 3);
  Press(VK_DELETE);
  EXPECT_EQ(WindowText(Item(kEdit)), "lh");
  // Undo restores only the last edit, the delete, bringing back "lloh" and not the earlier text.
  Send(kEdit, EM_UNDO);
  EXPECT_EQ(WindowText(Item(kEdit)), "lloh");
  // A password is never copied out.
  PlatformSetClipboardText("keep");
  SetWindowTextA(Item(kPassword), "secret");
  // Start 0 and end -1 select the whole text.
  Send(kPassword, EM_SETSEL, 0, -1);
  Send(kPassword, WM_COPY);
  EXPECT_EQ(PlatformGetClipboardText(), "keep");
  EXPECT_EQ(Send(kPassword, EM_GETPASSWORDCHAR), '*');
  // Focus notices.
  Focus(kPassword);
  EXPECT_EQ(Count(kEdit, EN_KILLFOCUS), 1);
  EXPECT_EQ(Count(kPassword, EN_SETFOCUS), 1);
}

// ---------------------------------------------------------------- list boxes

TEST_F(ControlTest, ListBoxSortsFindsAndNotifiesOnlyTheUser) {
  Open(Template({rc::ListBox(kList, 5, 5, 100, 60, LBS_SORT | WS_VSCROLL)}));
  // LBS_SORT orders the items as Alpha, bravo, charlie, delta, whatever order they were added in.
  for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char buf[32];
  Send(kList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "Alpha");
  // A start of -1 searches the whole list. "CH" matches "charlie" at index 2 as a prefix,
  // regardless of case.
  EXPECT_EQ(Send(kList, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 2);
  // The exact search needs the whole string, so the prefix "char" gives LB_ERR.
  EXPECT_EQ(Send(kList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("char")), LB_ERR);
  // The program's selection returns the new index and sends no LBN_SELCHANGE.
  EXPECT_EQ(Send(kList, LB_SETCURSEL, 1), 1);
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 0);
  Send(kList, LB_SETITEMDATA, 1, 77);
  EXPECT_EQ(Send(kList, LB_GETITEMDATA, 1), 77);
  Focus(kList);
  // Down moves the selection from bravo (1) to charlie (2) and notifies, because the user made
  // this change.
  Press(VK_DOWN);
  EXPECT_EQ(Send(kList, LB_GETCURSEL), 2);
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 1);
  RECT item;
  // LB_GETITEMRECT gives the rectangle of row 3, delta. The click 5 pixels in and 2 pixels down
  // lands on that row.
  Send(kList, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
  ClickItem(kList, POINT{item.left + 5, item.top + 2});
  EXPECT_EQ(Send(kList, LB_GETCURSEL), 3);
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 2);
  // LB_DELETESTRING returns the count that remains. Deleting the selected row leaves no selection.
  EXPECT_EQ(Send(kList, LB_DELETESTRING, 3), 3);
  EXPECT_EQ(Send(kList, LB_GETCURSEL), LB_ERR);
  Send(kList, LB_RESETCONTENT);
  EXPECT_EQ(Send(kList, LB_GETCOUNT), 0);
}

TEST_F(ControlTest, ListBoxScrollsToTheTopIndexAndBack) {
  // LBS_NOINTEGRALHEIGHT keeps the height exactly as given, so the last row may be partly shown.
  Open(Template({rc::ListBox(kList, 5, 5, 100, 40, WS_VSCROLL | LBS_NOINTEGRALHEIGHT)}));
  // There is no LBS_SORT, so the row at index i holds the text of i.
  for (int i = 0; i < 30; ++i) Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  Send(kList, LB_SETTOPINDEX, 10);
  EXPECT_EQ(Send(kList, LB_GETTOPINDEX), 10);
  // The fields are cbSize, then fMask, then zeros. SIF_ALL asks GetScrollInfo for the range, page,
  // position and track position together.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(Item(kList), SB_VERT, &si);
  // The bar's position follows the top index. nMax is the last index, 30 - 1 = 29.
  EXPECT_EQ(si.nPos, 10);
  EXPECT_EQ(si.nMax, 29);
  Send(kList, WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(Send(kList, LB_GETTOPINDEX), 9);
  // The window's own scroll bar: a click on its lower arrow scrolls one line.
  RECT wr;
  GetWindowRect(Item(kList), &wr);
  // This point is 6 pixels in from the bottom right corner of the window rectangle, where the
  // lower arrow of the vertical bar sits.
  POINT arrow{wr.right - 6, wr.bottom - 6};
  testkit::MouseMove(arrow);
  testkit::MouseDown(arrow);
  testkit::MouseUp(arrow);
  Pump();
  EXPECT_EQ(Send(kList, LB_GETTOPINDEX), 10);
  // Index 30 is past the last row, which is 29, so the call fails and the top index stays where it
  // was.
  EXPECT_EQ(Send(kList, LB_SETTOPINDEX, 30), LB_ERR);
  Send(kList, LB_SETTOPINDEX, 29);  // the last item: as far as a full last page goes
  int top = static_cast<int>(Send(kList, LB_GETTOPINDEX));
  // The top index stops where exactly one full page remains. If a page holds P rows, the top
  // becomes 30 - P.
  EXPECT_EQ(top + static_cast<int>(si.nPage), 30);
  Send(kList, LB_SETCURSEL, 0);
  EXPECT_EQ(Send(kList, LB_GETTOPINDEX), 0);  // the selection is brought into view
  // The horizontal extent is stored and read back as given.
  Send(kList, LB_SETHORIZONTALEXTENT, 400);
  EXPECT_EQ(Send(kList, LB_GETHORIZONTALEXTENT), 400);
}

TEST_F(ControlTest, ListBoxShowsItsBarOnlyWhileTheRowsExceedTheView) {
  // Each case pairs a list style and a number of rows with whether WS_VSCROLL should be set once
  // the rows are in.
  struct Case {
    const char* what;
    DWORD style;
    int rows;
    bool bar;
  } cases[] = {
      {"two rows", WS_VSCROLL, 2, false},
      {"fifty rows", WS_VSCROLL, 50, true},
      {"two rows, kept disabled", WS_VSCROLL | LBS_DISABLENOSCROLL, 2, true},
      {"fifty rows, no bar asked for", 0, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Template({rc::ListBox(kList, 5, 5, 100, 40, c.style | LBS_NOINTEGRALHEIGHT)}));
    for (int i = 0; i < c.rows; ++i) Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    // The WS_VSCROLL bit in the live style shows whether the bar is up. LBS_DISABLENOSCROLL keeps
    // it up even for 2 rows, and a template without WS_VSCROLL never gets it.
    EXPECT_EQ((GetWindowLongA(Item(kList), GWL_STYLE) & WS_VSCROLL) != 0, c.bar);
    DestroyWindow(dialog_);
  }
  // Rows taken away take the bar with them.
  Open(Template({rc::ListBox(kList, 5, 5, 100, 40, WS_VSCROLL | LBS_NOINTEGRALHEIGHT)}));
  for (int i = 0; i < 30; ++i) Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  EXPECT_NE(GetWindowLongA(Item(kList), GWL_STYLE) & WS_VSCROLL, 0);
  Send(kList, LB_RESETCONTENT);
  EXPECT_EQ(GetWindowLongA(Item(kList), GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ControlTest, ComboBoxGivesItsScrollBarToTheDropList) {
  // Runs once with a scroll bar asked for in the template and once without.
  for (DWORD bars : {DWORD{WS_VSCROLL}, DWORD{0}}) {
    SCOPED_TRACE(bars ? "WS_VSCROLL" : "no bar");
    Open(Template({rc::ComboBox(kCombo, 5, 5, 100, 60, CBS_DROPDOWNLIST | bars, {})}));
    for (int i = 0; i < 40; ++i) Send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    // The combo's own window never carries the scroll styles, even with 40 items.
    EXPECT_EQ(GetWindowLongA(Item(kCombo), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    // GetComboBoxInfo needs cbSize to be set before the call.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Item(kCombo), &info));
    // The list is opened and pumped so that it has laid out its rows before its style is read.
    Send(kCombo, CB_SHOWDROPDOWN, TRUE);
    Pump();
    // The drop list carries WS_VSCROLL exactly when the template gave it to the combo.
    EXPECT_EQ(GetWindowLongA(info.hwndList, GWL_STYLE) & WS_VSCROLL, bars);
    Send(kCombo, CB_SHOWDROPDOWN, FALSE);
    DestroyWindow(dialog_);
  }
}

TEST_F(ControlTest, OwnerDrawnListBoxAsksItsParentToMeasureAndDraw) {
  struct Drawn {
    UINT id, state;
    ULONG_PTR data;
    RECT rc;
  };
  // Function-local statics, so the hook lambda can reach them without capturing. They keep their
  // values between runs, so they are reset here.
  static std::vector<Drawn> drawn;
  static int measured = 0;
  drawn.clear();
  measured = 0;
  // Answers WM_MEASUREITEM for the owner-drawn list with a height of 20 and counts how many times
  // it is asked. It records each list box WM_DRAWITEM.
  Hook() = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> INT_PTR {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mis->CtlType == ODT_LISTBOX && mis->CtlID == kOwnerList) {
        mis->itemHeight = 20;
        ++measured;
      }
      return TRUE;
    }
    if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType == ODT_LISTBOX) drawn.push_back(Drawn{dis->itemID, dis->itemState, dis->itemData, dis->rcItem});
      return TRUE;
    }
    return FALSE;
  };
  Open(Template({rc::ListBox(kOwnerList, 5, 5, 100, 60, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT)}));
  // A fixed-height owner-drawn list asks its parent for the height once, at creation.
  EXPECT_EQ(measured, 1);
  EXPECT_EQ(Send(kOwnerList, LB_GETITEMHEIGHT), 20);
  // Without LBS_HASSTRINGS the "string" is the item's data.
  for (ULONG_PTR d : {111u, 222u, 333u}) Send(kOwnerList, LB_ADDSTRING, 0, static_cast<LPARAM>(d));
  // Without strings the value passed to LB_ADDSTRING is stored as item data, so index 1 holds 222.
  EXPECT_EQ(Send(kOwnerList, LB_GETITEMDATA, 1), 222);
  // LB_FINDSTRING compares the stored values, so 333 is found at index 2.
  EXPECT_EQ(Send(kOwnerList, LB_FINDSTRING, static_cast<WPARAM>(-1), 333), 2);
  Send(kOwnerList, LB_SETCURSEL, 1);
  // The drawn list is cleared after the selection so that only the paint below is counted.
  drawn.clear();
  // UpdateWindow paints the pending region at once, so all three rows are drawn before the next
  // line.
  UpdateWindow(Item(kOwnerList));
  ASSERT_EQ(drawn.size(), 3u);
  // Row i has id i, data 111 × (i + 1) and top 20 × i. For example, row 2 holds 333 and spans 40
  // to 60. Only row 1 is selected.
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].id, i);
    EXPECT_EQ(drawn[i].data, 111u * (i + 1));
    EXPECT_EQ(drawn[i].rc.top, static_cast<LONG>(20 * i));
    EXPECT_EQ(drawn[i].rc.bottom - drawn[i].rc.top, 20);
    EXPECT_EQ((drawn[i].state & ODS_SELECTED) != 0, i == 1);
  }
}

// One WM_DRAWITEM as recorded: control type, item id, action and state.
struct DrawCall {
  UINT type, id, action, state;
};

// WM_DRAWITEM and WM_MEASUREITEM as the dialog sees them.
std::vector<DrawCall>& Draws() {
  // Created on first use and shared by every test in this file, so each test clears it before use.
  static std::vector<DrawCall> d;
  return d;
}
std::vector<MEASUREITEMSTRUCT>& Measures() {
  static std::vector<MEASUREITEMSTRUCT> m;
  return m;
}
// Records draw and measure requests and answers every measure request. An item id of -1, meaning a
// combo's field, gets 30. Other items get 16 + 4 × (id % 3), so items 0, 1, 2 and 3 get 16, 20, 24
// and 16.
INT_PTR RecordOwnerDraw(HWND, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    Draws().push_back(DrawCall{dis->CtlType, dis->itemID, dis->itemAction, dis->itemState});
    return TRUE;
  }
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // The structure is copied before the height is written, so the record holds the request and
    // not the answer.
    Measures().push_back(*mis);
    mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 30 : 16 + 4 * (mis->itemID % 3);
    return TRUE;
  }
  return FALSE;
}

TEST_F(ControlTest, OwnerDrawnListDrawsOnlyTheSelectionOrFocusThatChanged) {
  // An empty list reports its focus with item id -1.
  const UINT kId = static_cast<UINT>(-1);
  // Each step names an action and the draw calls it must cause, in order.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<DrawCall> want;
  } steps[] = {
      {"focus on the empty list", [this] { Focus(kOwnerList); },
       {{ODT_LISTBOX, kId, ODA_FOCUS, ODS_FOCUS}}},
      {"focus leaves the empty list", [this] { Focus(kList); }, {{ODT_LISTBOX, kId, ODA_FOCUS, 0}}},
      {"selection by the program", [this] { Send(kOwnerList, LB_SETCURSEL, 1); },
       {{ODT_LISTBOX, 1, ODA_SELECT, ODS_SELECTED}}},
      {"selection moves", [this] { Send(kOwnerList, LB_SETCURSEL, 2); },
       {{ODT_LISTBOX, 1, ODA_SELECT, 0}, {ODT_LISTBOX, 2, ODA_SELECT, ODS_SELECTED}}},
      {"focus comes to the list", [this] { Focus(kOwnerList); },
       {{ODT_LISTBOX, 2, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}},
      {"the user moves up", [this] { Press(VK_UP); },
       {{ODT_LISTBOX, 2, ODA_SELECT, ODS_FOCUS},
        {ODT_LISTBOX, 1, ODA_SELECT, ODS_SELECTED},
        {ODT_LISTBOX, 2, ODA_FOCUS, 0},
        {ODT_LISTBOX, 1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}},
  };
  Hook() = RecordOwnerDraw;
  // The plain list gives the focus somewhere to go. The owner-drawn list starts empty, and the
  // focus starts on the plain list.
  Open(Template({rc::ListBox(kList, 5, 60, 100, 30), rc::ListBox(kOwnerList, 5, 5, 100, 50, LBS_OWNERDRAWFIXED)}));
  Focus(kList);
  bool filled = false;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    // The three items are added only after the two empty-list steps. The list is then painted, so
    // that full paint is not counted in the step that follows.
    if (!filled && std::string(st.what) == "selection by the program") {
      for (ULONG_PTR d : {1u, 2u, 3u}) Send(kOwnerList, LB_ADDSTRING, 0, static_cast<LPARAM>(d));
      UpdateWindow(Item(kOwnerList));
      filled = true;
    }
    Draws().clear();
    st.act();
    // An ASSERT here stops the step before the indexing below could run past the recorded calls.
    ASSERT_EQ(Draws().size(), st.want.size());
    for (size_t i = 0; i < st.want.size(); ++i) {
      // The control type is not compared, only the id, action and state. For example, moving up
      // from 2 to 1 first clears 2's selection, then selects 1, then takes the focus off 2 and
      // puts it on 1.
      EXPECT_EQ(Draws()[i].id, st.want[i].id) << i;
      EXPECT_EQ(Draws()[i].action, st.want[i].action) << i;
      EXPECT_EQ(Draws()[i].state, st.want[i].state) << i;
    }
  }
  // A full repaint draws every row entire.
  Draws().clear();
  // Invalidating the whole window makes every row draw with ODA_DRAWENTIRE and not as a selection
  // or focus change.
  InvalidateRect(Item(kOwnerList), nullptr, TRUE);
  UpdateWindow(Item(kOwnerList));
  ASSERT_EQ(Draws().size(), 3u);
  for (const DrawCall& d : Draws()) EXPECT_EQ(d.action, static_cast<UINT>(ODA_DRAWENTIRE));
  // Clears the hook so that later tests in this fixture record nothing.
  Hook() = nullptr;
}

TEST_F(ControlTest, OwnerDrawnCombosAskTheirParentToMeasure) {
  // A fixed combo asks about its field (-1) and item 0, then uses item 0's answer of 16 for every
  // item. A variable combo asks about each item, getting 16, 20 and 24 from RecordOwnerDraw.
  struct Case {
    DWORD style;
    std::vector<UINT> measured;  // item ids asked for, in order
    int fieldHeight;
    std::vector<int> itemHeights;
  } cases[] = {
      {CBS_OWNERDRAWFIXED, {static_cast<UINT>(-1), 0}, 30, {16, 16, 16}},
      {CBS_OWNERDRAWVARIABLE, {static_cast<UINT>(-1), 0, 1, 2}, 30, {16, 20, 24}},
  };
  Hook() = RecordOwnerDraw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Measures().clear();
    Open(Template({rc::ComboBox(kCombo, 5, 5, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | c.style, {})}));
    // Without strings, 7, 8 and 9 are stored as item data. Each add under CBS_OWNERDRAWVARIABLE
    // asks for that item's height.
    for (ULONG_PTR d : {7u, 8u, 9u}) Send(kCombo, CB_ADDSTRING, 0, static_cast<LPARAM>(d));
    // The ASSERT guards the indexing in the loop below.
    ASSERT_EQ(Measures().size(), c.measured.size());
    for (size_t i = 0; i < c.measured.size(); ++i) {
      EXPECT_EQ(Measures()[i].CtlType, static_cast<UINT>(ODT_COMBOBOX));
      EXPECT_EQ(Measures()[i].CtlID, static_cast<UINT>(kCombo));
      EXPECT_EQ(Measures()[i].itemID, c.measured[i]);
    }
    // The field height of 30 is the answer RecordOwnerDraw gives for item id -1.
    EXPECT_EQ(Send(kCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), c.fieldHeight);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(kCombo, CB_GETITEMHEIGHT, i), c.itemHeights[static_cast<size_t>(i)]);
    DestroyWindow(dialog_);
  }
  Hook() = nullptr;
}

TEST_F(ControlTest, ListBoxAtCapacityAnswersErrSpace) {
  Open(Template({rc::ListBox(kList, 5, 5, 100, 40), rc::ComboBox(kCombo, 5, 50, 100, 60, CBS_DROPDOWNLIST, {})}));
  // Limits every list to 2 rows. The combo's list added below is limited too.
  testkit::SetListBoxCapacity(2);
  EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
  EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b")), 1);
  // Both the append and the insert fail with LB_ERRSPACE, and each failure sends one LBN_ERRSPACE,
  // giving 2.
  EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c")), LB_ERRSPACE);
  EXPECT_EQ(Send(kList, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("c")), LB_ERRSPACE);
  EXPECT_EQ(Send(kList, LB_GETCOUNT), 2);
  EXPECT_EQ(Count(kList, static_cast<WORD>(LBN_ERRSPACE)), 2);
  for (const char* t : {"x", "y"}) Send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(Send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("z")), CB_ERRSPACE);
  // With the limit set to 0, the next add succeeds at index 2.
  testkit::SetListBoxCapacity(0);
  EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c")), 2);
}

TEST_F(ControlTest, SetRedrawHoldsPaintingUntilItIsTurnedBackOn) {
  Open(Template({rc::ListBox(kList, 5, 5, 100, 40, WS_VSCROLL | LBS_NOINTEGRALHEIGHT),
                 rc::ComboBox(kCombo, 5, 50, 100, 60, CBS_DROPDOWNLIST, {})}));
  HWND list = Item(kList);
  // The dialog is painted first so that nothing is pending. An empty update region later then
  // shows that the adds queued no paint.
  UpdateWindow(dialog_);
  // With redraw off, 30 adds leave no update region, and the scroll bar is not shown yet.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 30; ++i) Send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(list, &pending, FALSE));
  EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL, 0);  // the bar waits too
  // Turning redraw back on invalidates the list and brings up the bar that the 30 rows need.
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(GetUpdateRect(list, &pending, FALSE));
  EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL, 0);
  // The combo box and a plain window stop drawing as a hidden window does,
  // staying in place.
  for (HWND w : {Item(kCombo), dialog_}) {
    RECT before, after;
    GetWindowRect(w, &before);
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(w));
    GetWindowRect(w, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(w));
  }
}

// ---------------------------------------------------------------- combo boxes

TEST_F(ControlTest, ComboSelectionNotifiesForTheUserOnly) {
  // The template supplies the three items, so no CB_ADDSTRING is needed.
  Open(Template({rc::ComboBox(kCombo, 5, 5, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL, {"one", "two", "three"})}));
  EXPECT_EQ(Send(kCombo, CB_GETCOUNT), 3);
  // CB_SETCURSEL returns the index and copies that item's text into the field.
  EXPECT_EQ(Send(kCombo, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(WindowText(Item(kCombo)), "two");
  // CB_SELECTSTRING from -1 matches the prefix "th" at index 2. Neither change by the program
  // notifies.
  EXPECT_EQ(Send(kCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("th")), 2);
  EXPECT_EQ(Count(kCombo, CBN_SELCHANGE), 0);

  // Keys with the list closed: each move is a choice.
  Focus(kCombo);
  // With the list closed, Up moves from 2 to 1, and the user's change sends one CBN_SELCHANGE.
  Press(VK_UP);
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 1);
  EXPECT_EQ(Count(kCombo, CBN_SELCHANGE), 1);

  // The mouse: open, pick, and the notices come in order.
  Commands().clear();
  ClickItem(kCombo);
  EXPECT_TRUE(Send(kCombo, CB_GETDROPPEDSTATE));
  // cbSize goes first, and every other field starts at zero.
  COMBOBOXINFO info{sizeof info, {}, {}, 0, nullptr, nullptr, nullptr};
  ASSERT_TRUE(GetComboBoxInfo(Item(kCombo), &info));
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  RECT dropped;
  Send(kCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  RECT item0;
  SendMessageA(info.hwndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item0));
  // A click on row 0 of the open list chooses that row and closes the list.
  testkit::Click(info.hwndList, POINT{item0.left + 5, item0.top + 2});
  Pump();
  EXPECT_FALSE(Send(kCombo, CB_GETDROPPEDSTATE));
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 0);
  EXPECT_EQ((CodesOf(kCombo)),
            (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

  // Escape with the list open keeps the old choice.
  Commands().clear();
  ClickItem(kCombo);
  // Down moves within the open list, and Escape throws that move away. The result is
  // CBN_SELENDCANCEL in place of CBN_SELENDOK, and no CBN_SELCHANGE.
  Press(VK_DOWN);
  Press(VK_ESCAPE);
  EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 0);
  EXPECT_EQ((CodesOf(kCombo)), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(Count(IDCANCEL, BN_CLICKED), 0);  // the dialog did not see the Escape
}

TEST_F(ControlTest, EditableComboReportsTypingAndItemData) {
  // CBS_DROPDOWN gives the combo an edit field. CBS_SORT orders the items as they are added.
  Open(Template({rc::ComboBox(kEditCombo, 5, 5, 100, 80, CBS_DROPDOWN | CBS_SORT)}));
  // Added as b, c, a and sorted to a, b, c, so index 0 holds "a".
  for (const char* s : {"b", "c", "a"}) Send(kEditCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char buf[8];
  Send(kEditCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "a");
  Send(kEditCombo, CB_SETITEMDATA, 2, 5);
  EXPECT_EQ(Send(kEditCombo, CB_GETITEMDATA, 2), 5);
  // Picking index 1 shows "b" in the field without CBN_EDITCHANGE.
  Send(kEditCombo, CB_SETCURSEL, 1);
  EXPECT_EQ(WindowText(Item(kEditCombo)), "b");
  EXPECT_EQ(Count(kEditCombo, CBN_EDITCHANGE), 0);
  Focus(kEditCombo);
  // The test expects "x" and not "bx", so the typed key replaces the field's text.
  Type("x");
  EXPECT_EQ(WindowText(Item(kEditCombo)), "x");
  EXPECT_EQ(Count(kEditCombo, CBN_EDITCHANGE), 1);
  EXPECT_EQ(Count(kEditCombo, CBN_EDITUPDATE), 1);
  EXPECT_EQ(Count(kEditCombo, CBN_SETFOCUS), 1);
  // An index of -1 addresses the edit field's height. The test expects 0 back and the new height
  // when read again.
  EXPECT_EQ(Send(kEditCombo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20), 0);
  EXPECT_EQ(Send(kEditCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 20);
}

// ---------------------------------------------------------------- scroll bars, progress, IP address

TEST_F(ControlTest, ScrollBarControlKeepsPositionInRangeAndReportsClicks) {
  std::vector<int> codes;
  // Records the code of each WM_VSCROLL and reports only those messages as handled.
  Hook() = [&codes](HWND, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
    if (msg == WM_VSCROLL) codes.push_back(LOWORD(wParam));
    return msg == WM_VSCROLL;
  };
  Open(Template({rc::ScrollBar(kScroll, 5, 5, 10, 80, SBS_VERT)}));
  HWND bar = Item(kScroll);
  // The fields are range 0 to 99, page 10 and a requested position of 200. That position is pulled
  // in to 99 - 10 + 1 = 90, which SetScrollInfo returns.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);  // pulled in: max - page + 1
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);
  // A position below the minimum is held at 0.
  SetScrollPos(bar, SB_CTL, -5, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  RECT rc;
  GetClientRect(bar, &rc);
  // Each click is a press and a release. The press sends the step, and the release sends
  // SB_ENDSCROLL, giving pairs in the list below.
  testkit::Click(bar, POINT{3, 3});               // the up arrow
  testkit::Click(bar, POINT{3, rc.bottom - 3});   // the down arrow
  // At position 0 the thumb sits at the top, so a point 30 pixels above the bottom lies below it
  // and pages down.
  testkit::Click(bar, POINT{3, rc.bottom - 30});  // the track below the thumb
  Pump();
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
}

// A held arrow steps again after a pause, then steadily, while the pointer
// stays on it; a press in the track pages until the thumb has come under the
// pointer. The parent moves the bar as it is told, as scrolling windows do.
TEST_F(ControlTest, ScrollBarControlRepeatsAHeldStepWhileThePointerStaysOnIt) {
  std::vector<int> codes;
  // When this is set, the next WM_VSCROLL moves the clock forward inside the parent's handling and
  // then resets it to 0.
  ULONGLONG takesMs = 0;  // how long the parent takes over the next step
  // Moves the bar by 1 for a line and by 10 for a page. This lets the track test see the thumb
  // catch up with the pointer.
  Hook() = [&codes, &takesMs](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (msg != WM_VSCROLL) return FALSE;
    HWND bar = reinterpret_cast<HWND>(lParam);
    codes.push_back(LOWORD(wParam));
    // The comma runs both steps, the clock advance and the reset, only when takesMs is non-zero.
    if (takesMs) testkit::AdvanceClock(takesMs), takesMs = 0;
    int pos = GetScrollPos(bar, SB_CTL);
    if (LOWORD(wParam) == SB_LINEDOWN) SetScrollPos(bar, SB_CTL, pos + 1, TRUE);
    if (LOWORD(wParam) == SB_PAGEDOWN) SetScrollPos(bar, SB_CTL, pos + 10, TRUE);
    return TRUE;
  };
  Open(Template({rc::ScrollBar(kScroll, 5, 5, 10, 80, SBS_VERT)}));
  HWND bar = Item(kScroll);
  // Range 0 to 99, page 10, starting at 0.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  // Only the test moves the clock, until the test ends.
  struct OwnClock {
    OwnClock() { testkit::SetClockScale(0.0001); }
    ~OwnClock() { testkit::SetClockScale(1.0); }
  } ownClock;
  RECT rc;
  GetClientRect(bar, &rc);
  // Turns a point in the bar's client area into screen coordinates for the testkit mouse calls.
  auto at = [bar](int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar, &p);
    return p;
  };
  // The down arrow is 3 pixels above the bottom. The track point is at half the height, below the
  // thumb while the position is low.
  const POINT arrow = at(3, rc.bottom - 3), track = at(3, rc.bottom / 2);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> added;
  } steps[] = {
      {"pressed", [&] { testkit::MouseDown(arrow); }, {SB_LINEDOWN}},
      {"held, before the pause ends", [] { testkit::AdvanceClock(399); }, {}},
      {"the first repeat", [] { testkit::AdvanceClock(1); }, {SB_LINEDOWN}},
      {"the next, which the parent takes 80 ms over",
       [&] {
         // The parent's slow handling delays the next repeat. Counting 100 ms from the end of this
         // step means another 99 ms is still too soon.
         takesMs = 80;
         testkit::AdvanceClock(100);
       },
       {SB_LINEDOWN}},
      {"the next is counted from the end of that one", [] { testkit::AdvanceClock(99); }, {}},
      {"the pointer slides off the arrow", [&] { testkit::MouseMove(track), testkit::AdvanceClock(100); }, {}},
      {"and back on", [&] { testkit::MouseMove(arrow), testkit::AdvanceClock(100); }, {SB_LINEDOWN}},
      {"let go", [&] { testkit::MouseUp(arrow); }, {SB_ENDSCROLL}},
      {"nothing after", [] { testkit::AdvanceClock(1000); }, {}},
      // From 4, pages to 14, 24, 34 and 44 bring the thumb (10 of the 100
      // track pixels) under the bar's middle.
      {"pressed in the track", [&] { testkit::MouseDown(track); }, {SB_PAGEDOWN}},
      {"held: pages after the pause", [] { testkit::AdvanceClock(400); }, {SB_PAGEDOWN}},
      {"until the thumb is under the pointer",
       [] {
         // Ten periods of 100 ms give only two more pages, to 34 and then 44. Once the thumb is
         // under the pointer, the repeats stop.
         for (int i = 0; i < 10; ++i) testkit::AdvanceClock(100), testkit::PumpPending();
       },
       {SB_PAGEDOWN, SB_PAGEDOWN}},
      {"let go there", [&] { testkit::MouseUp(track); }, {SB_ENDSCROLL}},
  };
  // Each step starts with an empty record and pumps after acting, then compares only the codes
  // that step added.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    codes.clear();
    step.act();
    Pump();
    EXPECT_EQ(codes, step.added);
  }
  // The line steps from the arrow reach 4 and the four pages add 40, giving 44.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 44);
  // The last MouseUp must have released the mouse capture the bar held.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, ProgressBarClampsAndSteps) {
  Open(Template({rc::Control("", kProgress, PROGRESS_CLASS, 0, 5, 5, 100, 10)}));
  // Each step gives a message, its parameters, the return expected (the previous value) and the
  // position expected afterwards.
  struct Step {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT result;
    int pos;
  } steps[] = {
      {PBM_SETRANGE32, 10, 20, MAKELRESULT(0, 100), 10},
      {PBM_SETPOS, 15, 0, 10, 15},
      {PBM_SETPOS, 99, 0, 15, 20},
      {PBM_DELTAPOS, static_cast<WPARAM>(-30), 0, 20, 10},
      {PBM_SETSTEP, 4, 0, 10, 10},
      {PBM_STEPIT, 0, 0, 10, 14},
      {PBM_STEPIT, 0, 0, 14, 18},
      {PBM_STEPIT, 0, 0, 18, 12},  // past the end it wraps
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Send(kProgress, s.msg, s.w, s.l), s.result) << s.msg;
    EXPECT_EQ(Send(kProgress, PBM_GETPOS), s.pos) << s.msg;
  }
  // PBM_GETRANGE fills the structure, and it still holds the range set by the first step.
  PBRANGE r{0, 0};
  Send(kProgress, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.iLow, 10);
  EXPECT_EQ(r.iHigh, 20);
}

TEST_F(ControlTest, IpAddressControlHasFourFieldsThatMayBeBlank) {
  Open(Template({rc::Control("", kIp, WC_IPADDRESS, WS_TABSTOP, 5, 5, 100, 14)}));
  // A new IP address control has every field blank.
  EXPECT_TRUE(Send(kIp, IPM_ISBLANK));
  DWORD a = 1;
  // GETADDRESS returns how many fields are filled, here 0. It also overwrites the 1 placed in a
  // with 0.
  EXPECT_EQ(Send(kIp, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 0);
  EXPECT_EQ(a, 0u);
  // Blank fields show as 0 in the text.
  EXPECT_EQ(WindowText(Item(kIp)), "0.0.0.0");
  Focus(kIp);
  Type("192.168.1.20");
  EXPECT_EQ(WindowText(Item(kIp)), "192.168.1.20");
  // All four fields are filled, and the packed value matches MAKEIPADDRESS of the four numbers.
  EXPECT_EQ(Send(kIp, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 4);
  EXPECT_EQ(a, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20)));
  EXPECT_GE(Count(kIp, EN_CHANGE), 1);
  // Three digits move on by themselves; values over 255 are held at 255.
  SendMessageA(Item(kIp), IPM_CLEARADDRESS, 0, 0);
  // The 0 in IPM_SETFOCUS puts the focus in the first field, so the typing starts there.
  Send(kIp, IPM_SETFOCUS, 0);
  Type("10");
  Press(VK_OEM_PERIOD);
  Type("999");
  // The period moves on to the second field, where 999 is held at 255. The unfilled third and
  // fourth fields still show as 0.
  EXPECT_EQ(WindowText(Item(kIp)), "10.255.0.0");
  Type("7");  // the full field handed on to the next
  EXPECT_EQ(WindowText(Item(kIp)), "10.255.7.0");
  // Three fields are filled (10, 255 and 7), and the fourth is still blank.
  EXPECT_EQ(Send(kIp, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 3);
  SetWindowTextA(Item(kIp), "1.2.3");
  // Text with three parts fills three fields.
  EXPECT_EQ(Send(kIp, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 3);
  // Setting the packed address fills all four fields from one value.
  Send(kIp, IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 0));
  EXPECT_EQ(WindowText(Item(kIp)), "255.255.255.0");
}

}  // namespace
