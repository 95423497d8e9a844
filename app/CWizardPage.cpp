/*
 * Carries out the page base: four registered messages through which a page asks its parent frame
 * for something, defaults for the virtual steps that derived pages override, the page's control
 * colouring, and helpers over lists of CDeviceRecord pointers. Every request goes by SendMessage,
 * so the frame has handled it before the call returns, and a page with no parent sends nothing.
 */
#include "CWizardPage.h"

#include "CDeviceRecord.h"

// The numbers are registered by name when the program starts, so any window registering the same
// name gets the same value.
const UINT WM_WIZARD_BUSY = ::RegisterWindowMessageA("WM_WIZARD_BUSY");
const UINT WM_WIZARD_WAIT_CURSOR = ::RegisterWindowMessageA("WM_WIZARD_WAIT_CURSOR");
const UINT WM_WIZARD_SHOW_PAGE = ::RegisterWindowMessageA("WM_WIZARD_SHOW_PAGE");
const UINT WM_WIZARD_GO_ON = ::RegisterWindowMessageA("WM_WIZARD_GO_ON");

CWizardPage::CWizardPage() = default;
CWizardPage::CWizardPage(UINT nIDTemplate, CWnd* pParent) : CRTDialog(nIDTemplate, pParent) {}
CWizardPage::CWizardPage(LPCTSTR lpszTemplateName, CWnd* pParent) : CRTDialog(lpszTemplateName, pParent) {}
CWizardPage::~CWizardPage() = default;

BEGIN_MESSAGE_MAP(CWizardPage, CRTDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CWizardPage::SetOptionValue(int) {}
void CWizardPage::SetBusy(BOOL busy) {
  if (CWnd* frame = GetParent()) frame->SendMessage(WM_WIZARD_BUSY, busy);
}
void CWizardPage::SetSnmpTarget(CString, CString, CString) {}
void CWizardPage::SetStrings(CString, CString) {}
void CWizardPage::SetGroupList(CPtrList*) {}
void CWizardPage::SetDeviceList(CPtrList*) {}
void CWizardPage::OnEnterPage() {}
// By default both Next and Back move to the neighbouring page in their direction.
int CWizardPage::OnNextPage() { return kFollowingPage; }
void CWizardPage::OnReturnToPage() {}
int CWizardPage::OnBackPage() { return kFollowingPage; }
void CWizardPage::OnLeavePage() {}
void CWizardPage::StopWork() {}
void CWizardPage::OnRefusedWhileBusy() {}

void CWizardPage::ShowInFrame() {
  if (CWnd* frame = GetParent()) frame->SendMessage(WM_WIZARD_SHOW_PAGE, 0, reinterpret_cast<LPARAM>(this));
}

void CWizardPage::GoOnTo(int target) {
  if (CWnd* frame = GetParent())
    frame->SendMessage(WM_WIZARD_GO_ON, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(this));
}

void CWizardPage::SetWaitCursor(BOOL wait, CursorChange change) {
  // lParam is TRUE only for kAtOnce; kAtNextMove sends FALSE.
  if (CWnd* frame = GetParent()) frame->SendMessage(WM_WIZARD_WAIT_CURSOR, wait, change == CursorChange::kAtOnce);
}

// The skinned base's brush: the stock hollow brush once a template is given,
// which is what lets the page's statics draw no background of their own.
// Edits and list boxes keep their own window colours: black text typed on
// the dark page, with no fill of their own, would not be legible.
HBRUSH CWizardPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX) return CRTDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Statics get white text over the base's brush; every other kind keeps its text colour.
  if (nCtlColor == CTLCOLOR_STATIC) pDC->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

BOOL CWizardPage::IsGroupInList(const CString& groupName, CPtrList* list) {
  if (!list) return FALSE;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* record = static_cast<CDeviceRecord*>(list->GetNext(pos));
    // Null entries are skipped; the match is exact, case included.
    if (record && record->m_strGroupName == groupName) return TRUE;
  }
  return FALSE;
}

void CWizardPage::FreeRecordList(CPtrList* list) {
  if (!list) return;
  // GetNext moves pos on before the delete, so the loop never reads a deleted node; RemoveAll then
  // drops the stale pointers.
  for (POSITION pos = list->GetHeadPosition(); pos;) delete static_cast<CDeviceRecord*>(list->GetNext(pos));
  list->RemoveAll();
}
