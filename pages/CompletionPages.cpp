/*
 * Builds the closing pages of the create and modify flows and registers a factory for each under
 * its template id. CCompletionPage shows success texts at first. Each time the page is entered, it
 * reads the flow record's failed members and still-on devices, picks title and message keys from
 * them, and fills the notice with one list per kind. NameSome shortens each list to a line budget
 * that shrinks as more lists share the page.
 */
#include "CompletionPages.h"

#include <algorithm>

#include "CWizardApp.h"
#include "DialogPagesRes.h"
#include "FormatLangText.h"
#include "LangText.h"
#include "PageRegistry.h"
#include "WizardFont.h"
#include "WizardRes.h"
#include "WizardUi.h"

void RegisterCompletionPages() {
  RegisterWizardPage(IDD_PAGE_CREATE_DONE, [] { return new CCreateDonePage; });
  RegisterWizardPage(IDD_PAGE_MODIFY_DONE, [] { return new CModifyDonePage; });
}

namespace {

// Each list takes at most this many lines: the names, or one fewer and a
// count of the rest; fewer when three or four lists show, so that they fit
// the page.
const size_t kNamedDevices = 4, kNamedInThreeLists = 2, kNamedInFourLists = 1;

}  // namespace

// The three keys are kept as pointers; the derived pages pass string literals, which last for the
// whole program.
CCompletionPage::CCompletionPage(UINT templateId, LPCTSTR successKey, LPCTSTR failureKey, LPCTSTR earlierGroupKey)
    : CWizardPage(templateId, nullptr),
      m_successKey(successKey),
      m_failureKey(failureKey),
      m_earlierGroupKey(earlierGroupKey) {}

CCompletionPage::~CCompletionPage() = default;

void CCompletionPage::DoDataExchange(CDataExchange* pDX) {
  CWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DONE_NOTICE, m_stcNotice);
  DDX_Control(pDX, IDC_DONE_MESSAGE, m_stcMessage);
  DDX_Control(pDX, IDC_DONE_TITLE, m_stcTitle);
}

BOOL CCompletionPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  m_pApp = static_cast<CWizardApp*>(::AfxGetApp());
  CreateWizardFont(m_titleFont, 20, 10);
  CreateWizardFont(m_textFont, 6, 6);
  m_stcMessage.SetFont(&m_textFont);
  m_stcMessage.SetTransparent(TRUE);
  m_stcTitle.SetFont(&m_titleFont);
  m_stcTitle.SetTransparent(TRUE);
  m_stcNotice.SetFont(&m_textFont);
  m_stcNotice.SetTransparent(TRUE);
  // The same texts OnEnterPage sets when nothing failed and no device is still on.
  SetLangText(m_stcTitle, m_pApp, "IDS_UI_COMPLETED");
  SetLangText(m_stcMessage, m_pApp, m_successKey);
  SetLangText(m_stcNotice, m_pApp, "IDS_STR_NOTICE");
  return TRUE;
}

void CCompletionPage::OnEnterPage() {
  m_bFinished = 1;
  // Without a flow record both vectors are empty, so the page keeps the success texts.
  const std::vector<CFlowRecord::Device> failed =
      m_pFlowRecord ? m_pFlowRecord->FailedMembers() : std::vector<CFlowRecord::Device>();
  const std::vector<CFlowRecord::Device> stillOn =
      m_pFlowRecord ? m_pFlowRecord->OpenDevices() : std::vector<CFlowRecord::Device>();
  if (failed.empty() && stillOn.empty()) {
    SetLangText(m_stcTitle, m_pApp, "IDS_UI_COMPLETED");
    SetLangText(m_stcMessage, m_pApp, m_successKey);
    SetLangText(m_stcNotice, m_pApp, "IDS_STR_NOTICE");
    return;
  }
  // Only reached with at least one still-on device, so all_of is never judged on an empty list
  // here; one device left on for a current group is enough to choose the failure texts.
  const bool onlyEarlierGroups =
      failed.empty() && std::all_of(stillOn.begin(), stillOn.end(),
                                    [](const CFlowRecord::Device& device) { return device.earlierGroup; });
  SetLangText(m_stcTitle, m_pApp, onlyEarlierGroups ? "IDS_UI_COMPLETED" : "IDS_UI_COMPLETED_FAILED");
  SetLangText(m_stcMessage, m_pApp, onlyEarlierGroups ? m_earlierGroupKey : m_failureKey);
  const std::vector<StillOnKind> kinds = StillOnKinds(stillOn);
  const size_t lists = (failed.empty() ? 0 : 1) + kinds.size();
  // Failed members plus two still-on kinds make 3 lists, giving 2 lines each; a single list gets
  // 4; four or more lists get 1 each.
  const size_t lines = lists >= 4 ? kNamedInFourLists : lists == 3 ? kNamedInThreeLists : kNamedDevices;
  CString named;
  if (!failed.empty())
    named = FormatLangText(LangText(m_pApp, "IDS_UI_DONE_FAILED_MEMBERS"), {NameSome(failed, lines)});
  for (const StillOnKind& kind : kinds) {
    // The first list starts the notice with no separator before it.
    if (!named.IsEmpty()) named += "\n\n";  // a blank line between the lists
    named += FormatLangText(LangText(m_pApp, kind.texts->page), {NameSome(kind.devices, lines)});
  }
  m_stcNotice.SetWindowText(named);
}

CString CCompletionPage::NameSome(const std::vector<CFlowRecord::Device>& devices, size_t lines) const {
  // Six devices with 4 lines show 3 names and "3 more"; five with 2 lines show 1 name and "4
  // more"; with 1 line there is 1 name and the count follows on the same line after a space; four
  // with 4 lines show all four.
  const size_t shown = devices.size() <= lines ? devices.size() : lines > 1 ? lines - 1 : 1;
  CString names =
      NameDevices({devices.begin(), devices.begin() + long(shown)}, LangText(m_pApp, "IDS_MSG_SNMP_STILL_ON_DEVICE"));
  if (shown < devices.size())
    names += (lines > 1 ? "\n" : " ") +
             FormatLangText(LangText(m_pApp, "IDS_UI_DONE_MORE"), {int(devices.size() - shown)});
  return names;
}

CCreateDonePage::CCreateDonePage()
    : CCompletionPage(IDD_PAGE_CREATE_DONE, "IDS_UI_CREATE_SU", "IDS_UI_CREATE_FAILED", "IDS_UI_CREATE_SU_EARLIER") {}

CModifyDonePage::CModifyDonePage()
    : CCompletionPage(IDD_PAGE_MODIFY_DONE, "IDS_UI_MODIFY_SU", "IDS_UI_MODIFY_FAILED", "IDS_UI_MODIFY_SU_EARLIER") {}
