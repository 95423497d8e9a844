// The apply engine's QUAV phase (first instance): SNMP access and
// communities for every member, then the new addresses, with the device
// password asked again after a refusal.
#include <algorithm>

#include "CApplyPage.h"
#include "CCommunityTask.h"
#include "CRestartSearch.h"
#include "CSetIpTask.h"
#include "WizardUi.h"

namespace {

const int kSettleSeconds = 5;
const unsigned long kSetIpTimeout = 1500, kSetIpProgress = 1500;

CApplyPage* PageOf(void* owner) { return static_cast<CApplyPage*>(owner); }

}  // namespace

// ---------------------------------------------------------------- the run

void CApplyPage::RunFirst() {
  SetMainBusy(1);
  SetBusy(TRUE);
  // The members that failed an earlier group's run are not this group's;
  // what that run left open stays in the record, as that group's.
  Record().GroupRunStarts();
  CommunityPass();
  while (IsPending())
    if (!Wait(kFiveSeconds)) return;
  if (!IsPending())
    for (int i = 0; i < kSettleSeconds; ++i)
      if (!Wait(kOneSecond)) return;
  m_nRestartReported = 0;
  if (SetIpForAllRows()) {
    while (AnyRowWithCell(kColAuto, kSetIpPending))
      if (!Wait(kFiveSeconds)) return;
    LogLine(Text("IDS_STR_WAITING"));
    if (!IsPending())
      while (RestartsUnderWay())
        if (!Wait(kOneSecond)) return;
  }
  WriteBack();
  m_nCurrentDevice = 0;
  PostMessage(WM_APPLY_NEXTDEVICE);
  SetMainBusy(0);
}

BOOL CApplyPage::RestartsUnderWay() const {
  const DWORD reported = m_nRestartReported;
  return reported != 0 && GetTickCount() - reported < DWORD(CRestartSearch::kRestartSeconds) * 1000;
}

BOOL CApplyPage::AskPassword(int row, CString& password) {
  SetMainBusy(0);
  const int answer = AskDevicePassword(Cell(row, kColIp), Cell(row, kColMac), password);
  SetMainBusy(1);
  return answer != IDCANCEL;
}

CCommunityTask* CApplyPage::NewCommunityTask(const CString& mac, const CString& password) {
  return new CCommunityTask(&m_store, mac, password, "", "", "");
}

CSetIpTask* CApplyPage::NewSetIpTask(int row, const CString& newIp) {
  return new CSetIpTask(&m_store, Cell(row, kColMac), Cell(row, kColPassword), newIp, Cell(row, kColNewMask),
                        Cell(row, kColNewGateway), 0, 1);
}

BOOL CApplyPage::StartCommunityTask(int row, const CString& password, BOOL gettingLine) {
  const CString mac = Cell(row, kColMac);
  CCommunityTask* task = nullptr;
  try {
    task = NewCommunityTask(mac, password);
  } catch (CVHException* e) {
    const CString text = e->GetMessage();
    delete e;
    // No task will report for this row: it must not stay pending.
    SetCell(row, kColSnmpStatus, kSnmpOff);
    LogRow("IDS_STR_GETSNMP", row, StepStatus::kFail);
    LogQUAVFailure(row, text);
    return FALSE;
  }
  task->SetMode(CCommunityTask::kCheckAndEnable);
  task->SetCallback(GetSnmpDone, this);
  task->SetSnmpOnSentCallback(SnmpOnSent);
  // Before the start, which reports a failure to send at once.
  if (gettingLine) LogRow("IDS_STR_GETSNMP", row, StepStatus::kGetting);
  // Listed before it starts, too: the report takes the entry out again.
  m_tasks.Add(CApplyTaskLists::kGetSnmp, task, mac);
  task->Start();
  return TRUE;
}

void CApplyPage::SnmpOnSent(const CString& mac, const CString& password, void* owner) {
  CApplyPage* page = PageOf(owner);
  const int row = page->FindRowByMac(mac);
  page->Record().Opened(mac, row >= 0 ? page->Cell(row, kColIp) : CString(), password);
}

void CApplyPage::CommunityPass() {
  for (int row = 0; row < RowCount(); ++row) {
    if (Cell(row, kColDelete) == kNotInGroup) continue;
    LogRow("IDS_STR_GETSNMP", row, StepStatus::kStart);
    SetCell(row, kColSnmpStatus, kSnmpPending);
    StartCommunityTask(row, Cell(row, kColPassword), TRUE);
  }
}

// The typed password replaces the row's.
BOOL CApplyPage::RetryCommunity(int row) {
  CString password;
  if (!AskPassword(row, password)) {
    SetCell(row, kColSnmpStatus, kSnmpOff);
    LogRow("IDS_STR_GETSNMP", row, StepStatus::kFail);
    return FALSE;
  }
  SetCell(row, kColPassword, password);
  return StartCommunityTask(row, password, FALSE);
}

// ---------------------------------------------------------------- get SNMP

void CApplyPage::GetSnmpDone(BOOL ok, CString mac, CString message, void* owner) {
  CApplyPage* page = PageOf(owner);
  const int row = page->FindRowByMac(mac);
  // The status cell last: the run polls it, and its next line must come
  // after this one.
  if (ok) {
    // SNMP is on there now, switched on or found so: the flow switches it
    // off again whatever happens next.
    page->Record().Opened(mac, page->Cell(row, kColIp), page->Cell(row, kColPassword));
    page->SetCell(row, kColAction, kGetSnmpOk);
    page->SetCell(row, kColReadCommunity, kDefaultReadCommunity);
    page->SetCell(row, kColWriteCommunity, kDefaultWriteCommunity);
    page->LogRow("IDS_STR_GETSNMP", row, OkStatus(message));
    page->SetCell(row, kColSnmpStatus, kSnmpOn);
  } else if (message == kTaskPasswordError) {
    // The first refusal is silent: the stored password may just be stale.
    if (page->Cell(row, kColAction) == kPasswordRefused) page->LogRow("IDS_STR_GETSNMP", row, StepStatus::kPasswordError);
    page->SetCell(row, kColAction, kPasswordRefused);
    page->SetCell(row, kColSnmpStatus, kSnmpPending);
  } else {
    page->SetCell(row, kColAction, kGetSnmpFailed);
    page->LogRow("IDS_STR_GETSNMP", row, StepStatus::kFail);
    page->LogQUAVFailure(row, message);
    page->SetCell(row, kColSnmpStatus, kSnmpOff);
  }
  page->EndReport(CApplyTaskLists::kGetSnmp, mac, WM_APPLY_RETRY_GETSNMP);
}

void CApplyPage::EndReport(CApplyTaskLists::Which which, const CString& mac, UINT retryMessage) {
  // Once the entry is gone the page may go too: only its window handle is
  // used after that.
  HWND hwnd = m_hWnd;
  m_tasks.Remove(which, mac);
  ::PostMessage(hwnd, retryMessage, 0, 0);
}

void CApplyPage::RetryPass(CApplyTaskLists::Which which, UINT message, BOOL waiting, int column, LPCTSTR mark,
                           BOOL (CApplyPage::*retry)(int row)) {
  if (m_bStopped || m_tasks.Count(which) > 0 || !waiting) return;
  if (m_bInRetry[which]) {
    m_bRetryAgain[which] = TRUE;
    return;
  }
  HWND self = m_hWnd;
  m_bInRetry[which] = TRUE;
  for (int row = 0; row < RowCount(); ++row) {
    if (Cell(row, column) != mark) continue;
    (this->*retry)(row);
    if (!::IsWindow(self)) return;
  }
  m_bInRetry[which] = FALSE;
  if (m_bRetryAgain[which]) {
    m_bRetryAgain[which] = FALSE;
    PostMessage(message);
  }
}

LRESULT CApplyPage::OnRetryGetSnmp(WPARAM, LPARAM) {
  RetryPass(CApplyTaskLists::kGetSnmp, WM_APPLY_RETRY_GETSNMP, IsPending(), kColSnmpStatus, kSnmpPending,
            &CApplyPage::RetryCommunity);
  return 0;
}

// ---------------------------------------------------------------- set IP

BOOL CApplyPage::StartSetIpTask(int row, const CString& newIp, BOOL settingLine) {
  const CString mac = Cell(row, kColMac);
  CSetIpTask* task = nullptr;
  try {
    task = NewSetIpTask(row, newIp);
  } catch (CVHException* e) {
    const CString text = e->GetMessage();
    delete e;
    // No task will report for this row: the run must not wait for it.
    SetCell(row, kColAuto, kFlagOn);
    SetCell(row, kColAction, kSetIpFailed);
    LogRow("IDS_STR_SETIP", row, StepStatus::kFail);
    LogQUAVFailure(row, text);
    return FALSE;
  }
  task->SetTimeouts(kSetIpTimeout, kSetIpProgress);
  task->SetCallback(SetIpDone, this);
  // Where it may answer from now on, whatever comes back.
  Record().MayAnswerAt(mac, newIp);
  if (settingLine) LogRow("IDS_STR_SETIP", row, StepStatus::kSetting);
  m_tasks.Add(CApplyTaskLists::kSetIp, task, mac);  // before the start, as for the community tasks
  task->Start();
  return TRUE;
}

BOOL CApplyPage::SetIpForAllRows() {
  BOOL started = FALSE;
  auto takesPart = [this](int row) {
    const CString membership = Cell(row, kColDelete);
    return membership != kNotInGroup && membership != kLeavesGroup;
  };
  // A task that cannot be made fails its own row, with its line; the others
  // go on.
  for (int row = 0; row < RowCount(); ++row) {
    if (!takesPart(row) || Cell(row, kColManual) != kFlagOn) continue;
    LogRow("IDS_STR_SETIP", row, StepStatus::kStart);
    SetCell(row, kColAuto, kSetIpPending);
    if (StartSetIpTask(row, Cell(row, kColNewIp), TRUE)) started = TRUE;
  }
  BOOL first = TRUE;
  int counter = 0;
  for (int row = 0; row < RowCount(); ++row) {
    if (!takesPart(row) || Cell(row, kColAuto) != kFlagOn) continue;
    const CString planned = Cell(row, kColNewIp);
    const int lastDot = planned.ReverseFind('.');
    const CString prefix = planned.Left(lastDot + 1);
    if (first) counter = atoi(planned.Mid(lastDot + 1));
    first = FALSE;
    auto taken = [this, row](const CString& candidate) { return IsHeldByAnother(candidate, row) != FALSE; };
    const CString address = PickAutoAddress(prefix, counter, Cell(row, kColNewMask), taken);
    if (address.IsEmpty()) {
      LogRow("IDS_STR_SETIP", row, StepStatus::kFail);
      SetCell(row, kColAuto, kFlagOn);
      continue;
    }
    SetCell(row, kColAuto, kSetIpPending);
    SetCell(row, kColNewIp, address);
    if (StartSetIpTask(row, address, FALSE)) started = TRUE;
  }
  return started;
}

void CApplyPage::SetIpDone(BOOL ok, CString mac, CString message, void* owner) {
  CApplyPage* page = PageOf(owner);
  const int row = page->FindRowByMac(mac);
  // The address cell last, as above.
  if (ok) {
    if (message != kTaskOkAnswerLost) page->m_nRestartReported = GetTickCount() | 1;
    page->SetCell(row, kColAction, kSetIpOk);
    page->Record().AnswersAt(mac, page->Cell(row, kColIp));
    page->LogRow("IDS_STR_SETIP", row, OkStatus(message));
    page->SetCell(row, kColAuto, kFlagOn);
  } else if (message == kTaskPasswordError) {
    if (page->Cell(row, kColAction) == kPasswordRefused) page->LogRow("IDS_STR_SETIP", row, StepStatus::kPasswordError);
    page->SetCell(row, kColAction, kPasswordRefused);
    page->SetCell(row, kColAuto, kSetIpPending);
  } else {
    page->SetCell(row, kColAction, kSetIpFailed);
    page->LogRow("IDS_STR_SETIP", row, StepStatus::kFail);
    // After an unanswered request the search by MAC tells where the device
    // is; kColIp shows the address it answered from.
    if (message == kSetIpStillAtOldAddress || message == kSetIpElsewhere)
      page->Record().AnswersAt(mac, page->Cell(row, kColIp));
    if (message == kSetIpStillAtOldAddress) page->LogRow("IDS_STR_SETIP_OLD", row, StepStatus::kNone);
    if (message == kSetIpElsewhere)
      page->Log("IDS_STR_SETIP_ELSEWHERE", {page->Cell(row, kColIp), mac, page->Cell(row, kColNewIp)});
    if (message == kSetIpNotFound) page->LogRow("IDS_STR_SETIP_LOST", row, StepStatus::kNone);
    page->LogQUAVFailure(row, message);
    page->SetCell(row, kColAuto, kFlagOn);
  }
  page->EndReport(CApplyTaskLists::kSetIp, mac, WM_APPLY_RETRY_SETIP);
}

LRESULT CApplyPage::OnRetrySetIp(WPARAM, LPARAM) {
  RetryPass(CApplyTaskLists::kSetIp, WM_APPLY_RETRY_SETIP, AnyRowWithCell(kColAuto, kSetIpPending), kColAuto,
            kSetIpPending, &CApplyPage::RetrySetIp);
  return 0;
}

BOOL CApplyPage::RetrySetIp(int row) {
  CString password;
  if (!AskPassword(row, password)) {
    SetCell(row, kColAuto, kFlagOff);
    LogRow("IDS_STR_SETIP", row, StepStatus::kFail);
    return FALSE;
  }
  SetCell(row, kColPassword, password);
  Record().MayBeKeyedWith(Cell(row, kColMac), password);
  LogRow("IDS_STR_SETIP", row, StepStatus::kStart);
  return StartSetIpTask(row, Cell(row, kColNewIp), TRUE);
}
