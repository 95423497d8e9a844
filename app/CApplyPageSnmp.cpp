// The apply engine's SNMP phase (first instance), one device at a time, and
// the second instance's run. Asynchronous steps continue in their lists'
// completion callbacks; synchronous ones report failure by throwing. Every
// failure ends in a line where the step has one and the chain moves on, so
// that every run reaches its end lines and releases the page.
#include <algorithm>
#include <memory>

#include "CApplyPage.h"
#include "CRestartSearch.h"
#include "CVHException.h"
#include "DeviceTask.h"
#include "MibTables.h"
#include "QUAVError.h"
#include "SnmpControlVarList.h"
#include "WizardTables.h"

namespace {

const int kSnmpPort = 161;
const int kApplyWait = 3000;      // units of 10 ms: the device applies its settings
const int kEndStepWait = 1500;    // five of them end the first run
const int kTargetApplyWait = 2000;
// The apply request to the target is sent again within that wait when its
// answer is slow to come: four tries end before it.
const int kTargetApplyTimeout = 400;
const int kProgressStepWait = 2500;  // five of them follow the Master's apply
const int kProgressSteps = 5;
const int kVersionModulo = 500;

// Mode select values of the group-settings list by role, as combo indexes.
struct RoleSelection {
  const char* role;
  int index;
};
const RoleSelection kRoleSelections[] = {{kRoleMaster, 0}, {kRoleBackupMaster, 1}, {kRoleSlave, 2}};
const int kStatusDisable = 0, kStatusEnable = 1;
const int kAccessPointIndex = 0;

CApplyPage* PageOf(void* user) { return static_cast<CApplyPage*>(user); }

// Runs a Set of the whole list: 0, or the code of a Set that could not be
// made (synchronous lists: that failed).
int SetCode(SnmpBoundVarList* list) {
  try {
    list->Set(1, 1, "", nullptr);
    return 0;
  } catch (CVHException* e) {
    const int code = e->GetCode();
    delete e;
    return code;
  }
}

BOOL TrySet(SnmpBoundVarList* list) { return SetCode(list) == 0; }

}  // namespace

// ---------------------------------------------------------------- settling a Set

namespace {

// Units of 10 ms; the client sends the Get again within it.
const unsigned long kProofTimeout = 500;
const DWORD kProofPollMs = 10;

// The secrets the engine writes: an agent may leave them out of what a read
// shows, or mask them, so that a read-back proves nothing about them.
bool IsSecret(const SnmpVarItem* item) {
  const CString label = item->label;
  return label == "usersPassword" || label == "dot11ApTrevakPassword";
}

struct QuavOutcome {
  int code = 0;
  BOOL done = FALSE;
};

void QuavAnswered(VhQUAVError* error, basicVarList*, void* user) {
  auto* outcome = static_cast<QuavOutcome*>(user);
  if (outcome->done) return;
  outcome->code = error->code;
  outcome->done = TRUE;
}

}  // namespace

// A device that answers the read-back without holding what was written never
// got the Set: it is written once more.
StepStatus CApplyPage::SetAndSettle(SnmpControlVarList* list, const std::function<Holding()>& holds) {
  const int kWrites = 2;
  for (int write = 1; write <= kWrites; ++write) {
    const int code = SetCode(list);
    if (code == 0) return StepStatus::kOk;
    if (code != SNMPCODE_TIMEOUT) break;
    const Holding held = holds ? holds() : HoldsWhatWasWritten(list);
    if (held == kHolds) return StepStatus::kOkLost;
    if (held == kNotAsked) break;
  }
  return StepStatus::kFail;
}

// The Get fills the list's values and its controls with what the device
// holds; both are given back what was written afterwards, which later steps
// and runs write again.
CApplyPage::Holding CApplyPage::HoldsWhatWasWritten(SnmpControlVarList* list) {
  SnmpVarList& vars = list->m_Request.m_VarList;
  std::vector<CString> written;
  for (int i = 0; i < vars.GetCount(); ++i) written.push_back(*vars.GetItem(i)->value);
  Holding held = kNotAsked;
  const SnmpBoundVarList::RequestMode mode = list->GetMode();
  // The answer is awaited here, also for a list that runs asynchronously.
  list->SetMode(SnmpBoundVarList::kSynchronous);
  try {
    GetPatiently(list);
    held = kHolds;
    for (int i = 0; i < vars.GetCount(); ++i) {
      const SnmpVarItem* item = vars.GetItem(i);
      const int access = item->access;
      if ((access & SVA_READWRITE) == SVA_READWRITE && !(access & SVA_INVALID) && !IsSecret(item) &&
          *item->value != written[i])
        held = kHoldsNot;
    }
  } catch (CVHException* e) {
    delete e;  // it could not be asked
  }
  list->SetMode(mode);
  for (int i = 0; i < vars.GetCount(); ++i) *vars.GetItem(i)->value = written[i];
  list->ValuesToControls();
  return held;
}

// One try more than the request has: a read changes nothing on the device,
// and one whose answers were all lost would fail a device that may be fine;
// a device that answers nothing costs that one try. The tries are the
// request's when it goes out: a list that runs asynchronously keeps them for
// its answer.
void CApplyPage::GetPatiently(SnmpBoundVarList* list) {
  const int retries = list->m_Request.m_nRetries;
  list->m_Request.m_nRetries = retries + 1;
  try {
    list->Get();
  } catch (CVHException*) {
    list->m_Request.m_nRetries = retries;
    throw;
  }
  list->m_Request.m_nRetries = retries;
}

// A command (deviceSettingApply) is no setting: a device may read it as
// "nothing" again once it has carried it out, and carries out every request
// that brings it. With its answer lost it is neither read back nor sent
// again; nothing the device holds shows that it was carried out. A device
// that still answers a read took the request as far as anyone can tell, and
// its line says that the answer was lost; one that answers nothing failed.
StepStatus CApplyPage::SettleCommand(SnmpBoundVarList* list, int code) {
  if (code == 0) return StepStatus::kOk;
  if (code == SNMPCODE_TIMEOUT && StillAnswers(list)) return StepStatus::kOkSent;
  return StepStatus::kFail;
}

// A read of the access point mode, which every device answers, from where
// the command went.
BOOL CApplyPage::StillAnswers(SnmpBoundVarList* command) {
  std::unique_ptr<SnmpControlVarList> probe(NewEngineVarList());
  SnmpRequest& request = probe->m_Request;
  request.m_VarList = SnmpVarList(g_mibApMode, MVT_SV, 0);
  request.m_strAgent = command->m_Request.m_strAgent;
  request.m_nPort = command->m_Request.m_nPort;
  request.m_strReadCommunity = command->m_Request.m_strReadCommunity;
  request.m_strWriteCommunity = command->m_Request.m_strWriteCommunity;
  request.m_nTimeout = kTryTimeout;
  probe->SetMode(SnmpBoundVarList::kSynchronous);
  try {
    GetPatiently(probe.get());
    return TRUE;
  } catch (CVHException* e) {
    delete e;
    return FALSE;
  }
}

// The login's password is the one the device keys its QUAV requests with
// from then on, and a secret its agent may not show. The device proves that
// it holds it by answering a request keyed with it and refusing one keyed
// with none (a device without a password takes every request); the name is
// read back.
CApplyPage::Holding CApplyPage::HoldsLogin(int row) {
  CString password;
  m_usersPassword.GetWindowText(password);
  const Holding name = HoldsWhatWasWritten(m_pUserList);
  if (name != kHolds) return name;
  QUAVVarlist list(kCommunityTable);
  const int keyed = QuavGet(row, password, list);
  if (keyed == QUAV_PASSWORD_ERROR) return kHoldsNot;
  if (keyed != 0) return kNotAsked;
  if (password.IsEmpty()) return kHolds;
  const int unkeyed = QuavGet(row, CString(), list);
  if (unkeyed == QUAV_PASSWORD_ERROR) return kHolds;
  return unkeyed == 0 ? kHoldsNot : kNotAsked;
}

// The group password is a secret the agent may not show; the device shows
// it over QUAV, where the group's announcements carry it to a wizard that
// opens the group. Before the login step the device keys its requests with
// the password its row holds, after a login of an earlier run with the
// group's.
CApplyPage::Holding CApplyPage::HoldsGroupSettings(int row) {
  const Holding settings = HoldsWhatWasWritten(m_pGroupSettingsList);
  if (settings != kHolds || Cell(row, kColDelete) == kLeavesGroup) return settings;  // leaving: the status alone
  CString password;
  m_groupPassword.GetWindowText(password);
  QUAVVarlist list(kGroupPasswordTable);
  int code = QuavGet(row, Cell(row, kColPassword), list);
  if (code == QUAV_PASSWORD_ERROR) code = QuavGet(row, m_strUserPassword, list);
  if (code != 0) return kNotAsked;
  return list["Array password"]->value == password ? kHolds : kHoldsNot;
}

// Awaited as a synchronous SNMP request is: only the client's own messages
// are taken meanwhile, so that no step of the page runs in between. A read
// changes nothing on the device: one whose answers were all lost is asked
// once more, as the patient reads are, before the device counts as silent.
int CApplyPage::QuavGet(int row, const CString& password, QUAVVarlist& list) {
  const int kAsks = 2;
  list.SetSecurityMode(QUAV_SECURITY_HMAC_MD5, password);
  list.SetCommand(QUAV_CMD_GET);
  QuavOutcome outcome;
  try {
    CQUAVTaskClient client;
    client.SetRequestMode(0, "");
    for (int ask = 1; ask <= kAsks && (ask == 1 || outcome.code == QUAV_TIMEOUT); ++ask) {
      outcome = QuavOutcome();
      client.SendRequest(Cell(row, kColMac), &list, QuavAnswered, kProofTimeout, &outcome);
      while (!outcome.done) {
        MSG msg;
        if (::PeekMessage(&msg, client.m_hWnd, 0, 0, PM_REMOVE))
          ::DispatchMessage(&msg);
        else
          ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kProofPollMs, QS_ALLINPUT);
      }
    }
  } catch (CVHException* e) {
    outcome.code = e->GetCode();
    delete e;
  }
  return outcome.code;
}

// ---------------------------------------------------------------- the chain

void CApplyPage::PointAt(SnmpBoundVarList* list, const CString& ip, int row, BOOL port161) {
  list->m_Request.m_strAgent = ip;
  if (port161) list->m_Request.m_nPort = kSnmpPort;
  list->m_Request.m_strReadCommunity = Cell(row, kColReadCommunity);
  list->m_Request.m_strWriteCommunity = Cell(row, kColWriteCommunity);
}

void CApplyPage::MoveOn() {
  if (m_bStopped) return;
  ++m_nCurrentDevice;
  PostMessage(WM_APPLY_NEXTDEVICE);
}

LRESULT CApplyPage::OnNextDevice(WPARAM, LPARAM) {
  if (m_bStopped) return 0;
  const int row = m_nCurrentDevice;
  if (row >= RowCount()) {
    FinishChain();
    return 0;
  }
  if (Cell(row, kColDelete) == kNotInGroup) {
    MoveOn();
    return 0;
  }
  PointAt(m_pApModeList, Cell(row, kColIp), row, TRUE);
  try {
    GetPatiently(m_pApModeList);
  } catch (CVHException* e) {
    delete e;
    ApModeFailed();
  }
  return 0;
}

// A silent or refusing agent, or a member that is not where the store says.
void CApplyPage::ApModeFailed() {
  LogRow("IDS_STR_APMODE", m_nCurrentDevice, StepStatus::kFail);
  MoveOn();
}

void CApplyPage::FinishChain() {
  for (int j = 1; j <= kProgressSteps; ++j) {
    if (!Wait(kEndStepWait)) return;
    Log("IDS_STR_DONE_PER", {20 * j, "%"});
  }
  // Normally settled by now; each search ends after its last try.
  while (RestartSearchesPending())
    if (!Wait(kPollWait)) return;
  WriteBack();  // a device found elsewhere after its restart is followed there
  LogLastLine();
  EndRestartSearches();
  SetBusy(FALSE);
}

void CApplyPage::ApModeRead(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  CApplyPage* page = PageOf(user);
  if (page->m_bStopped) return;
  if (result->nCode != 0) {
    page->ApModeFailed();
    return;
  }
  if (page->m_apMode.GetCurSel() == kAccessPointIndex) {
    page->GroupSettings(page->m_nCurrentDevice);
    return;
  }
  page->m_apMode.SetCurSel(kAccessPointIndex);
  if (!TrySet(page->m_pApModeList)) page->ApModeFailed();
}

void CApplyPage::ApModeWritten(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  CApplyPage* page = PageOf(user);
  if (page->m_bStopped) return;
  if (result->nCode != 0)
    page->ApModeFailed();
  else
    page->GroupSettings(page->m_nCurrentDevice);
}

// The step's row is the device in work, not the row found by the agent's
// address: only one device is in work, and two rows may show one address.
void CApplyPage::GroupSettings(int row) {
  if (m_bStopped) return;
  const BOOL leaving = Cell(row, kColDelete) == kLeavesGroup;
  const LPCTSTR key = leaving ? "IDS_STR_DEL_APTREVAK" : "IDS_STR_SET_ARRAY";
  LogRow(key, row, StepStatus::kStart);
  PointAt(m_pGroupSettingsList, Cell(row, kColIp), row, TRUE);
  // A leaving device gets only its status written.
  SnmpVarList& entries = m_pGroupSettingsList->m_Request.m_VarList;
  for (int entry = 1; entry <= 3; ++entry) entries.GetItem(entry)->access = leaving ? SVA_INVALID : SVA_READWRITE;
  m_groupStatus.SetCurSel(leaving ? kStatusDisable : kStatusEnable);
  const CString role = Cell(row, kColRole);
  for (const RoleSelection& r : kRoleSelections)
    if (role == r.role) m_modeSelect.SetCurSel(r.index);
  if (!TrySet(m_pGroupSettingsList)) {
    LogRow(key, row, StepStatus::kFail);
    MoveOn();
  }
}

void CApplyPage::GroupSettingsWritten(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  CApplyPage* page = PageOf(user);
  if (page->m_bStopped) return;
  const int row = page->m_nCurrentDevice;
  const BOOL leaving = page->Cell(row, kColDelete) == kLeavesGroup;
  StepStatus status = result->nCode == 0 ? StepStatus::kOk : StepStatus::kFail;
  if (result->nCode == SNMPCODE_TIMEOUT && page->HoldsGroupSettings(row) == kHolds) status = StepStatus::kOkLost;
  page->LogRow(leaving ? "IDS_STR_DEL_APTREVAK" : "IDS_STR_SET_ARRAY", row, status);
  if (status == StepStatus::kFail) {
    page->MoveOn();
    return;
  }
  // Not from here: the session takes no answers while a completion runs,
  // and the apply step awaits one.
  page->PostMessage(WM_APPLY_DEVICE_STEPS);
}

LRESULT CApplyPage::OnDeviceSteps(WPARAM, LPARAM) {
  if (m_bStopped) return 0;
  const int row = m_nCurrentDevice;
  // Each step may pump messages, in which the page can be stopped or go:
  // the window is asked first, since a page that went is deleted too.
  HWND self = m_hWnd;
  auto going = [self, this] { return ::IsWindow(self) && !m_bStopped; };
  if (Cell(row, kColRole) == kRoleMaster && Cell(row, kColDelete) != kLeavesGroup) {
    SyncFlags(row);
    if (!going()) return 0;
    GroupVersion(row);
    if (!going()) return 0;
  }
  Login(row);
  if (!going()) return 0;
  Apply(row);  // waits, pumping messages
  if (going()) Restart(row);
  return 0;
}

void CApplyPage::SyncFlags(int row) {
  const CString ip = Cell(row, kColIp);
  LogIpStep("IDS_STR_PARAM", row, StepStatus::kStart);
  delete m_pSyncFlagsList;
  m_pSyncFlagsList = NewEngineVarList();
  m_pSyncFlagsList->m_Request.m_VarList = SnmpVarList(g_mibApTrevakSync, MVT_SV, 0);
  PointAt(m_pSyncFlagsList, ip, row, TRUE);
  m_pSyncFlagsList->SetMode(SnmpBoundVarList::kSynchronous);
  m_pSyncFlagsList->m_Request.m_nTimeout = kTryTimeout;
  // Every flag is written as set.
  CButton* const boxes[] = {&m_syncSsid, &m_syncSsidVisible, &m_syncAutoChannel, &m_syncSecurity, &m_syncLogin};
  for (int entry = 0; entry < 5; ++entry) {
    boxes[entry]->SetCheck(1);
    m_pSyncFlagsList->BindControl(entry, boxes[entry]);
  }
  LogIpStep("IDS_STR_PARAM", row, SetAndSettle(m_pSyncFlagsList));
}

BOOL CApplyPage::GroupVersion(int row) {
  LogIpStep("IDS_STR_VERSION", row, StepStatus::kStart);
  PointAt(m_pVersionList, Cell(row, kColIp), row, TRUE);
  // A version that cannot be read is written as 0, and its line says so:
  // a device that held another one has not moved on.
  BOOL read = TRUE;
  try {
    GetPatiently(m_pVersionList);
    CString shown;
    m_version.GetWindowText(shown);
    CString next;
    next.Format("%d", (atoi(shown) + 1) % kVersionModulo);
    m_version.SetWindowText(next);
  } catch (CVHException* e) {
    delete e;
    read = FALSE;
    m_version.SetWindowText("0");
  }
  const StepStatus status = SetAndSettle(m_pVersionList);
  LogIpStep(read ? "IDS_STR_VERSION" : "IDS_STR_VERSION_ZERO", row, status);
  return status != StepStatus::kFail;
}

void CApplyPage::Login(int row) {
  LogIpStep("IDS_STR_REPLACE", row, StepStatus::kStart);
  PointAt(m_pUserList, Cell(row, kColIp), row, FALSE);
  // The device may hold the new password from the moment the write goes
  // out, whether or not that can be proven afterwards.
  CString password;
  m_usersPassword.GetWindowText(password);
  Record().MayBeKeyedWith(Cell(row, kColMac), password);
  const StepStatus status = SetAndSettle(m_pUserList, [this, row] { return HoldsLogin(row); });
  LogIpStep("IDS_STR_REPLACE", row, status);
}

void CApplyPage::Apply(int row) {
  LogRow("IDS_STR_SETAPPLY_ALL", row, StepStatus::kStart);
  LogRow("IDS_STR_SETAPPLY_ALL", row, StepStatus::kSetting);
  PointAt(m_pApplyList, Cell(row, kColIp), row, FALSE);
  // The answer is awaited within the time the device is given to apply,
  // so that only the tries a lost answer takes beyond it are added.
  m_nApplyCode = kNoAnswerYet;
  const int sent = SetCode(m_pApplyList);
  if (sent != 0) m_nApplyCode = sent;
  if (!Wait(kApplyWait) || !AwaitApplyCode()) return;
  LogRow("IDS_STR_SETAPPLY_ALL", row, SettleCommand(m_pApplyList, m_nApplyCode));
}

void CApplyPage::Restart(int row) {
  LogRow("IDS_STR_REBOOT", row, StepStatus::kStart);
  PointAt(m_pRestartList, Cell(row, kColIp), row, FALSE);
  // Without a request out no completion comes to move on.
  if (!TrySet(m_pRestartList)) {
    LogRow("IDS_STR_REBOOT", row, StepStatus::kFail);
    MoveOn();
  }
}

// The device's answer makes the restart a success, and a refusal a failure.
// Without an answer the device may be restarting already (it is silent until
// it is back, so the request's resends went unanswered too), or it may never
// have taken the request: the search after its restart time decides.
void CApplyPage::RestartSent(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  CApplyPage* page = PageOf(user);
  if (page->m_bStopped) return;
  if (result->nCode == SNMPCODE_TIMEOUT)
    page->SearchAfterRestart(page->m_nCurrentDevice);
  else
    page->LogRow("IDS_STR_REBOOT", page->m_nCurrentDevice, result->nCode == 0 ? StepStatus::kOk : StepStatus::kFail);
  page->MoveOn();
}

// ---------------------------------------------------------------- the searches after a restart

struct CApplyPage::RestartSearch {
  RestartSearch(CApplyPage* p, int row, CQUAVTaskClient* client)
      : page(p), ip(p->Cell(row, kColIp)), mac(p->Cell(row, kColMac)), search(client, mac, Settled, this) {}
  static void Settled(const CString& found, const CString& failure, void* user) {
    auto* restart = static_cast<RestartSearch*>(user);
    restart->settled = TRUE;
    if (!restart->page->m_bStopped) restart->page->SettleRestart(restart->ip, restart->mac, found, failure);
  }

  CApplyPage* page;
  CString ip, mac;  // the row's when the restart went out
  BOOL settled = FALSE;
  CRestartSearch search;
};

void CApplyPage::SearchAfterRestart(int row) {
  LogRow("IDS_STR_REBOOT", row, StepStatus::kNoAnswer);
  if (!m_pSearchClient) {
    try {
      auto* client = new CQUAVTaskClient;
      try {
        client->SetRequestMode(0, "");
      } catch (CVHException*) {
        delete client;
        throw;
      }
      m_pSearchClient = client;
    } catch (CVHException* e) {
      const CString text = e->GetMessage();
      delete e;
      SettleRestart(Cell(row, kColIp), Cell(row, kColMac), CString(), text);
      return;
    }
  }
  auto* restart = new RestartSearch(this, row, m_pSearchClient);
  m_restartSearches.push_back(restart);
  restart->search.Begin(restart->ip, restart->ip);  // the restart keeps the address
}

void CApplyPage::SettleRestart(const CString& ip, const CString& mac, const CString& found, const CString& failure) {
  LogDevice("IDS_STR_REBOOT", ip, mac, found == ip ? StepStatus::kOk : StepStatus::kFail);
  if (found == ip)
    Log("IDS_STR_REBOOT_FOUND", {ip, mac});
  else if (!found.IsEmpty()) {
    Log("IDS_STR_REBOOT_ELSEWHERE", {ip, mac, found});
    // Followed there: the later steps and runs use the address it answers at.
    const int row = FindRowByMac(mac);
    if (row >= 0) SetCell(row, kColIp, found);
    Record().AnswersAt(mac, found);
  }
  else if (IsQUAVFailureText(failure))
    Log("IDS_STR_QUAV_FAILURE", {ip, mac, QUAVFailureText(failure)});  // it could not be looked for
  else
    Log("IDS_STR_SETIP_LOST", {ip, mac});
}

BOOL CApplyPage::RestartSearchesPending() const {
  for (const RestartSearch* search : m_restartSearches)
    if (!search->settled) return TRUE;
  return FALSE;
}

void CApplyPage::EndRestartSearches() {
  if (m_pSearchClient) {
    m_pSearchClient->CancelAll();  // no answer handler runs after this
    delete m_pSearchClient;
    m_pSearchClient = nullptr;
  }
  for (RestartSearch* search : m_restartSearches) delete search;
  m_restartSearches.clear();
}

// ---------------------------------------------------------------- the second run

void CApplyPage::RunSecond() {
  SetMainBusy(1);
  SetBusy(TRUE);
  LogLine(Text("IDS_STR_SETUPTIPS"));
  Log("IDS_STR_SETAPPLY", {StatusText(StepStatus::kStart)});
  // The run's own apply list, to the group's Master; the one made with the
  // page is idle and goes.
  delete m_pApplyList;
  m_pApplyList = NewEngineVarList();
  m_pApplyList->m_Request.m_VarList = SnmpVarList(g_mibSettingApply, SVT_SV, 0);
  m_pApplyList->m_Request.m_strAgent = m_strAgentIp;
  m_pApplyList->m_Request.m_nPort = kSnmpPort;
  m_pApplyList->m_Request.m_strReadCommunity = m_strReadCommunity;
  m_pApplyList->m_Request.m_strWriteCommunity = m_strWriteCommunity;
  m_pApplyList->m_Request.m_nTimeout = kTargetApplyTimeout;
  m_pApplyList->BindControl(0, &m_settingApply);
  m_pApplyList->SetSetCallback(Applied, this);
  m_settingApply.SetCurSel(1);
  UpdateData(FALSE);
  m_nApplyCode = kNoAnswerYet;
  // The step takes its 20 s however soon the Master answers; its answer
  // makes it a success, or with its answer lost a Master that still answers.
  StepStatus status = StepStatus::kFail;
  if (TrySet(m_pApplyList)) {
    if (!Wait(kTargetApplyWait) || !AwaitApplyCode()) return;
    status = SettleCommand(m_pApplyList, m_nApplyCode);
  }
  const CString line = FormatLangText(Text("IDS_STR_SETAPPLY"), {StatusText(status)});
  LogLine(line);
  if (status == StepStatus::kFail) MarkFailed(MasterMac(), line);
  for (int j = 1; j <= kProgressSteps; ++j) {
    if (!Wait(kProgressStepWait)) return;
    Log("IDS_STR_DONE_PER", {20 * j, "%"});
  }
  // Every member's SNMP goes off, and every device this showing switched on
  // elsewhere, a group the operator went back from included.
  if (!SwitchSnmpOff(TRUE)) return;
  for (int i = 0; i < 2; ++i)
    if (!Wait(kOneSecond)) return;
  const std::vector<CFlowRecord::Device> stillOn = Record().OpenDevices();
  if (!stillOn.empty()) LogStillOnLine(stillOn);
  LogLastLine();
  SetBusy(FALSE);
  SetMainBusy(0);
}

void CApplyPage::Applied(SnmpBoundVarList*, SnmpRequestResult* result, void* user) {
  PageOf(user)->m_nApplyCode = result->nCode;
}

// The tries end within the step's own wait on an idle network, but a busy
// machine may deliver their time-out later: a step must not be settled
// before its request is.
BOOL CApplyPage::AwaitApplyCode() {
  while (m_nApplyCode == kNoAnswerYet)
    if (!Wait(kPollWait)) return FALSE;
  return TRUE;
}

// The target's row, for the last line; its address when no row has it.
CString CApplyPage::MasterMac() const {
  const int row = FindRowByIp(m_strAgentIp);
  return row >= 0 ? Cell(row, kColMac) : m_strAgentIp;
}
