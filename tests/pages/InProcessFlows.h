// The flows driven in the test's own process as an operator drives them:
// clicks, typing and drags injected into the platform's queue, the modal
// windows answered as he answers them, and the waits for a scan or an apply
// run to end. The main dialog runs in this process (MainDialogUnderTest.h)
// against simulated access points in a private network.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CApplyPage.h"
#include "CMemberPage.h"
#include "CModifyMembersPage.h"
#include "CWirelessPage.h"
#include "CWizardApp.h"
#include "CWizardFrame.h"
#include "DialogPagesRes.h"
#include "ListCellData.h"
#include "MemberPageFixture.h"
#include "ScanPages.h"
#include "TestKit.h"
#include "WindowText.h"

extern CWizardApp theApp;

namespace inproc {

using members_test::ClickCell;
using members_test::Drag;
using members_test::Inside;
using members_test::RowPoint;

// Waits that only a hang reaches, in platform time: at the tests' clock
// scales a loaded machine delays a scan's 100 ticks (40 s) or a run's steps
// by many platform seconds.
const DWORD kScanLimitMs = 1200000;
const DWORD kApplyLimitMs = 1200000;

// Answers every modal window as the operator would: the device password
// dialog and the group password dialog with the passwords he knows, the
// skinned message box (and a plain one) with OK; what the boxes said is kept.
class Operator {
 public:
  Operator() : handler_([this](HWND modal) { Answer(modal); }) {}

  std::string devicePassword;
  std::string groupPassword;
  int devicePasswordsAsked = 0;
  std::vector<std::string> boxes;
  // Called as each message box is answered.
  std::function<void()> onBox;

 private:
  void Answer(HWND modal) {
    if (HWND edit = ::GetDlgItem(modal, IDC_DEVPASS_PASSWORD); edit && ::GetDlgItem(modal, IDC_DEVPASS_IP)) {
      ++devicePasswordsAsked;
      ::SetWindowTextA(edit, devicePassword.c_str());
      testkit::Answer(modal, IDOK);
    } else if (HWND group = ::GetDlgItem(modal, IDC_GRPPASS_PASSWORD)) {
      ::SetWindowTextA(group, groupPassword.c_str());
      testkit::Answer(modal, IDOK);
      testkit::Answer(modal, IDCANCEL);  // closes it should the password be refused
    } else if (HWND text = ::GetDlgItem(modal, IDC_MSGBOX_TEXT)) {
      boxes.push_back(WindowText(text));
      if (onBox) onBox();
      HWND single = ::GetDlgItem(modal, IDC_MSGBOX_SINGLE_OK);
      testkit::Answer(modal, single && ::IsWindowVisible(single) ? IDC_MSGBOX_SINGLE_OK : IDOK);
    } else {
      boxes.push_back(testkit::MessageBoxText(modal));
      if (onBox) onBox();
      testkit::Answer(modal, IDOK);
    }
  }

  testkit::ModalHandler handler_;
};

// A click in the middle of a window, as the mouse gives it.
inline void ClickOn(CWnd& wnd) {
  CRect rc;
  wnd.GetClientRect(&rc);
  testkit::AdvanceClock(1000);  // never a double click
  testkit::Click(wnd.m_hWnd, rc.CenterPoint());
  testkit::PumpPending();
}
// Clicks into the edit, selects what it holds and types over it.
inline void TypeInto(CWnd& edit, const std::string& text) {
  ClickOn(edit);
  edit.SendMessage(EM_SETSEL, 0, -1);
  testkit::TypeText(text);
  testkit::PumpPending();
}
// Types an address into an IP address control, from its first field on.
inline void TypeAddress(CWnd& control, const std::string& address) {
  CRect rc;
  control.GetClientRect(&rc);
  testkit::AdvanceClock(1000);
  testkit::Click(control.m_hWnd, CPoint(rc.left + 5, rc.CenterPoint().y));
  testkit::TypeText(address);
  testkit::PumpPending();
}
// An item of a combo box chosen as the keyboard chooses it: the selection
// and the notification to the combo's parent.
inline void Choose(CComboBox& combo, int index) {
  combo.SetCurSel(index);
  combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(combo.m_hWnd));
  testkit::PumpPending();
}
inline void Choose(CComboBox& combo, const char* text) {
  const int index = combo.FindStringExact(-1, text);
  ASSERT_GE(index, 0) << text;
  Choose(combo, index);
}
inline void Next(CWizardFrame* frame) { ClickOn(frame->m_btnNext); }
// Next on the wireless settings page: the page writes the Master's settings
// and the frame moves on once every Set has been answered, or the page stays
// and says what was not written.
inline void NextFromWireless(CWizardFrame* frame, int wirelessIndex) {
  auto* wireless = dynamic_cast<CWirelessPage*>(frame->Page(wirelessIndex));
  ASSERT_NE(wireless, nullptr);
  Next(frame);
  ASSERT_TRUE(testkit::PumpUntil([&] { return wireless->GetWriteState() != CWirelessPage::kWriting; }, kApplyLimitMs));
  testkit::PumpPending();
}

// The scan page's 40 s of platform time come to their end.
inline bool ScanEnds(CScanPage* page) {
  return testkit::PumpUntil([page] { return !page->IsScanning(); }, kScanLimitMs);
}
// An apply run ends with its last line and the frame enabled again.
inline bool ApplyEnds(CWizardFrame* frame, int index) {
  auto* apply = dynamic_cast<CApplyPage*>(frame->Page(index));
  if (!apply) return false;
  const CString done = theApp.Text("IDS_STR_DONE");
  return testkit::PumpUntil(
      [&] {
        const int n = apply->m_log.GetCount();
        CString last;
        if (n > 0) apply->m_log.GetLineText(n - 1, last);
        return last == done && frame->IsWindowEnabled();
      },
      kApplyLimitMs);
}
inline std::string ApplyLog(CWizardFrame* frame, int index) {
  auto* apply = dynamic_cast<CApplyPage*>(frame->Page(index));
  std::string lines;
  for (int i = 0; apply && i < apply->m_log.GetCount(); ++i) {
    CString text;
    apply->m_log.GetLineText(i, text);
    lines += std::string(text) + "\n";
  }
  return lines;
}

inline int MemberRow(CMemberPage* page, const char* mac) {
  for (int row = 0; row < page->m_listMembers.GetItemCount(); ++row)
    if (page->m_listMembers.GetItemText(row, kColMac) == mac) return row;
  return -1;
}
inline int UnconfiguredRow(CMemberPage* page, const char* mac) {
  for (int row = 0; row < page->m_listUnconfigured.GetItemCount(); ++row)
    if (page->m_listUnconfigured.GetItemText(row, kUnconfiguredMac) == mac) return row;
  return -1;
}
// Drags the device's row from the unconfigured list into the member list.
inline void DragIn(CMemberPage* page, const char* mac) {
  const int row = UnconfiguredRow(page, mac);
  ASSERT_GE(row, 0) << mac;
  // The list shows three rows at a time: scrolled first, as the operator would.
  page->m_listUnconfigured.EnsureVisible(row, FALSE);
  testkit::PumpPending();
  Drag(RowPoint(page->m_listUnconfigured, row), Inside(page->m_listMembers, 0.5, 0.8));
  ASSERT_GE(MemberRow(page, mac), 0) << mac << " was not dropped";
}
// Opens the member's role cell and picks `role` from its list.
inline void ChooseRole(CMemberPage* page, const char* mac, const char* role) {
  const int row = MemberRow(page, mac);
  ASSERT_GE(row, 0) << mac;
  ClickCell(page->m_listMembers, row, kColRole, 20);
  CRTCellCombo* combo = page->m_listMembers.GetCellCombo();
  ASSERT_NE(combo, nullptr) << "no role list opened";
  const int index = combo->FindStringExact(-1, role);
  ASSERT_GE(index, 0) << role;
  combo->SetCurSel(index);
  page->m_listMembers.SendMessage(WM_RTCOMBOLIST_COMPLETE, 0, 0);
  // The list commits the choice from a timer of its own.
  testkit::PumpUntil([&] { return page->m_listMembers.GetItemText(row, kColRole) == role; }, 10000);
  EXPECT_EQ(page->m_listMembers.GetItemText(row, kColRole), role);
}

// A double click on a line of the modify page's group list.
inline void OpenGroup(CModifyMembersPage* page, const char* group) {
  int line = -1;
  for (int i = 0; i < page->m_listGroups.GetCount(); ++i) {
    CString text;
    page->m_listGroups.GetLineText(i, text);
    if (text == group) line = i;
  }
  ASSERT_GE(line, 0) << group;
  // The list shows a few lines at a time: scrolled first, as the operator would.
  page->m_listGroups.SetTopIndex(line);
  testkit::PumpPending();
  CRect item;
  page->m_listGroups.GetItemRect(line, &item);
  testkit::DoubleClick(page->m_listGroups.m_hWnd, POINT{item.left + 10, item.top + item.Height() / 2});
  testkit::PumpPending();
}

// Ticks the member's box of the automatic address plan (it stands before the cell's text).
inline void TickAutomaticPlan(CMemberPage* page, const char* mac) {
  const int row = MemberRow(page, mac);
  ASSERT_GE(row, 0) << mac;
  CRect cell;
  ASSERT_TRUE(page->m_listMembers.GetSubItemRect(row, kColAuto, LVIR_BOUNDS, cell));
  ClickCell(page->m_listMembers, row, kColAuto, 9 + cell.Height() / 2);
  EXPECT_EQ(page->m_listMembers.GetCheckbox(row, kColAuto), 1) << mac;
}

}  // namespace inproc
