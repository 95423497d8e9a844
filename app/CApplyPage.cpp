/*
 * Runs the group-configuration page on the GUI thread. On entry it fills a list control (the
 * member store) from the group list, and later writes selected cells back into the records. It
 * offers lookups over the store's rows and writes a log line for each step, using language texts
 * cached once in OnInitDialog. OnInitDialog also builds the store's columns and the SNMP var lists
 * bound to the dialog's controls. OnEnterPage posts WM_PAGE_START, whose handler starts the first
 * or the second run. Failed devices are gathered in m_failed under m_failedLock. OnDestroy stops
 * the work and then pumps messages until every listed task is gone.
 */
#include "CApplyPage.h"

#include <algorithm>

#include "ApplyRes.h"
#include "CDeviceRecord.h"
#include "CWizardApp.h"
#include "CommCtrl.h"
#include "DelayPumpMessages.h"
#include "DeviceTask.h"
#include "InputChecks.h"
#include "MibTables.h"
#include "SnmpControlVarList.h"
#include "WizardFlows.h"
#include "WizardRes.h"
#include "WizardUi.h"

namespace {

// Every text the engine writes; read once, on the GUI thread.
const char* const kTextKeys[] = {
    "IDS_STR_LIST_NOMASTER", "IDS_STR_GETSNMP",   "IDS_STR_SETIP",      "IDS_STR_SET_ARRAY", "IDS_STR_DEL_APTREVAK",
    "IDS_STR_PARAM",         "IDS_STR_REPLACE",   "IDS_STR_SETAPPLY_ALL", "IDS_STR_REBOOT",  "IDS_STR_SETAPPLY",
    "IDS_STR_SNMP",          "IDS_STR_DONE_PER",  "IDS_STR_DONE",       "IDS_STR_SETUPTIPS", "IDS_STR_WAITING",
    "IDS_STR_START",         "IDS_STR_GETTING",   "IDS_STR_SETTING",    "IDS_STR_OK",        "IDS_STR_FAIL",
    "IDS_STR_PASSWORD_ERR",  "IDS_STR_VERSION",   "IDS_STR_APMODE",     "IDS_STR_DONE_FAILED", "IDS_STR_SETIP_OLD",
    "IDS_STR_SETIP_LOST",    "IDS_STR_FAILED_DEVICE", "IDS_STR_SETIP_ELSEWHERE", "IDS_STR_QUAV_FAILURE",
    "IDS_STR_NO_ANSWER",     "IDS_STR_REBOOT_FOUND", "IDS_STR_REBOOT_ELSEWHERE", "IDS_STR_OK_LOST", "IDS_STR_OK_SENT",
    "IDS_STR_MASTER_FAILED", "IDS_STR_BUSY_CLOSE_LATER", "IDS_STR_SNMP_OFF_AGAIN", "IDS_STR_SNMP_OFF_DONE",
    "IDS_STR_SNMP_STILL_ON", "IDS_MSG_SNMP_STILL_ON", "IDS_STR_BUSY_CLOSE_AFTER_PASS",
    "IDS_STR_NO_REPLY", "IDS_STR_NO_REPLY_AGAIN", "IDS_STR_SNMP_MAY_BE_ON", "IDS_MSG_SNMP_IS_ON_DEVICE",
    "IDS_MSG_SNMP_MAY_BE_ON_DEVICE", "IDS_MSG_SNMP_OFF_ADVICE", "IDS_UI_DONE_MORE", "IDS_STR_VERSION_ZERO",
    "IDS_STR_SNMP_NOT_SWITCHED_OFF", "IDS_MSG_SNMP_NOT_SWITCHED_OFF_DEVICE", "IDS_STR_BUSY_CLOSING",
    "IDS_STR_BUSY_CLOSE_AFTER_BOX", "IDS_STR_OFF_LOST",
};


// Colour indexes passed to the log's AddLine for every line this page writes.
const int kLogTextColor = 0, kLogBackColor = 1;
// CreateVarLists selects these indexes in the apply and restart combos, so their bound Sets send
// that choice.
const int kSelectApply = 1, kSelectReboot = 1;  // combo indexes of "apply" and "reboot"
// Retry count given to every list made by NewEngineVarList.
const int kEngineRetries = 3;

// Decimal text of an int, used for the store's numeric cells.
CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

// Searches the table linearly and returns the first match. Every key in the table is also in
// kTextKeys, so StatusText finds its cached text. A status with no entry, such as kNone, gets an
// empty key, and Text then returns an empty string.
LPCTSTR StepStatusKey(StepStatus status) {
  static const struct {
    StepStatus status;
    LPCTSTR key;
  } kKeys[] = {
      {StepStatus::kStart, "IDS_STR_START"},   {StepStatus::kGetting, "IDS_STR_GETTING"},
      {StepStatus::kSetting, "IDS_STR_SETTING"}, {StepStatus::kOk, "IDS_STR_OK"},
      {StepStatus::kOkLost, "IDS_STR_OK_LOST"}, {StepStatus::kOffLost, "IDS_STR_OFF_LOST"},
      {StepStatus::kOkSent, "IDS_STR_OK_SENT"},
      {StepStatus::kFail, "IDS_STR_FAIL"},     {StepStatus::kPasswordError, "IDS_STR_PASSWORD_ERR"},
      {StepStatus::kNoAnswer, "IDS_STR_NO_ANSWER"}, {StepStatus::kNoReply, "IDS_STR_NO_REPLY"},
  };
  for (const auto& k : kKeys)
    if (k.status == status) return k.key;
  return "";
}

// A success message equal to kTaskOkAnswerLost maps to kOkLost; any other message, including an
// empty one, maps to kOk.
StepStatus OkStatus(const CString& message) {
  return message == kTaskOkAnswerLost ? StepStatus::kOkLost : StepStatus::kOk;
}

// Tries each number at most once per call, because the loop runs 255 times. For example, with
// counter 5, where ".5" is taken and ".6" is free and valid, it returns prefix+"6" and leaves
// counter at 7. Starting at 254, it tries ".254", and the next try wraps to ".0".
CString PickAutoAddress(const CString& prefix, int& counter, const CString& netmask,
                        const std::function<bool(const CString&)>& taken) {
  const int kNumbers = 255;  // 0 .. 254
  for (int tried = 0; tried < kNumbers; ++tried) {
    // Also repairs a counter the caller left out of range, such as a negative one.
    if (counter > 254 || counter < 0) counter = 0;
    const CString candidate = prefix + IntText(counter);
    // The counter advances before the test, so a rejected number is not offered again on the next
    // call.
    ++counter;
    if (!taken(candidate) && IsValidHostIp(candidate, netmask)) return candidate;
  }
  return CString();
}

// A lost datagram, either way, costs a retry, not the step.
SnmpControlVarList* CApplyPage::NewEngineVarList() {
  // The caller owns the list; the page's lists are freed in DeleteVarLists.
  auto* list = new SnmpQuietVarList(this);
  list->m_Request.m_nRetries = kEngineRetries;
  return list;
}

CApplyPage::CApplyPage(CWnd* pParent) : CWizardPage(IDD_PAGE_APPLY, pParent) {}

// OnDestroy does the same clean-up first. DeleteVarLists nulls each pointer, so the second call
// deletes only null pointers, which does nothing.
CApplyPage::~CApplyPage() {
  EndRestartSearches();
  DeleteVarLists();
}

BEGIN_MESSAGE_MAP(CApplyPage, CWizardPage)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_APPLY_NEXTDEVICE, OnNextDevice)
  ON_MESSAGE(WM_APPLY_DEVICE_STEPS, OnDeviceSteps)
  ON_MESSAGE(WM_PAGE_START, OnPageStart)
  ON_MESSAGE(WM_APPLY_RETRY_SETIP, OnRetrySetIp)
  ON_MESSAGE(WM_APPLY_RETRY_GETSNMP, OnRetryGetSnmp)
END_MESSAGE_MAP()

void CApplyPage::DoDataExchange(CDataExchange* pDX) {
  CWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_APPLY_LOG, m_log);
  DDX_Control(pDX, IDC_APPLY_STORE, m_store);
  DDX_Control(pDX, IDC_APPLY_AP_MODE, m_apMode);
  DDX_Control(pDX, IDC_APPLY_GROUP_STATUS, m_groupStatus);
  DDX_Control(pDX, IDC_APPLY_MODE_SELECT, m_modeSelect);
  DDX_Control(pDX, IDC_APPLY_GROUP_NAME, m_groupName);
  DDX_Control(pDX, IDC_APPLY_GROUP_PASSWORD, m_groupPassword);
  DDX_Control(pDX, IDC_APPLY_SETTING_APPLY, m_settingApply);
  DDX_Control(pDX, IDC_APPLY_VERSION, m_version);
  DDX_Control(pDX, IDC_APPLY_RESTART, m_restart);
  DDX_Control(pDX, IDC_APPLY_USERS_NAME, m_usersName);
  DDX_Control(pDX, IDC_APPLY_USERS_PASSWORD, m_usersPassword);
  DDX_Control(pDX, IDC_APPLY_SYNC_SSID, m_syncSsid);
  DDX_Control(pDX, IDC_APPLY_SYNC_SSIDVISI, m_syncSsidVisible);
  DDX_Control(pDX, IDC_APPLY_SYNC_AUTOCHANNEL, m_syncAutoChannel);
  DDX_Control(pDX, IDC_APPLY_SYNC_SECURITY, m_syncSecurity);
  DDX_Control(pDX, IDC_APPLY_SYNC_LOGIN, m_syncLogin);
}

// Swallows Enter and Escape key presses, so the dialog's default keyboard handling cannot act on
// this page.
BOOL CApplyPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  return CWizardPage::PreTranslateMessage(pMsg);
}

BOOL CApplyPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  // Texts come from the application object and are read once here. A missing application object
  // leaves every text empty.
  m_pApp = static_cast<CWizardApp*>(::AfxGetApp());
  // Filling the map on the GUI thread lets later readers use Text without loading anything.
  for (const char* key : kTextKeys) m_texts[key] = m_pApp ? m_pApp->Text(key) : CString();
  CreateColumns();
  CreateVarLists();
  // The log shows five-digit line numbers, white on grey.
  m_log.SetShowLineNumbers(TRUE);
  m_log.SetLineNumberDigits(5);
  m_log.SetLineNumberTextColor(RGB(0xFF, 0xFF, 0xFF));
  m_log.SetLineNumberBackColor(RGB(0x80, 0x80, 0x80));
  m_log.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return TRUE;
}

// Column titles and widths come from the shared member-column table, so column indexes match the
// kCol constants used throughout.
void CApplyPage::CreateColumns() {
  for (int c = 0; c < kMemberColumnCount; ++c)
    m_store.InsertColumn(c, kMemberColumnHeaders[c].title, LVCFMT_LEFT, kMemberColumnHeaders[c].storeWidth);
  m_store.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

// Each list gets the engine's quiet list with its retries and a table-built var list. A timeout of
// 0 keeps the list's own default per-try timeout.
void CApplyPage::CreateVarLists() {
  auto make = [this](const SnmpVarItem* table, int itemType, SnmpBoundVarList::RequestMode mode, int timeout) {
    SnmpControlVarList* list = NewEngineVarList();
    list->m_Request.m_VarList = SnmpVarList(table, itemType, 0);
    list->SetMode(mode);
    if (timeout) list->m_Request.m_nTimeout = timeout;
    return list;
  };
  const auto kSync = SnmpBoundVarList::kSynchronous, kAsync = SnmpBoundVarList::kAsynchronous;
  // The AP-mode list reports both reads and writes to static callbacks, with the page as their
  // user pointer.
  m_pApModeList = make(g_mibApMode, MVT_SV, kAsync, kTryTimeout);
  m_pApModeList->BindControl(0, &m_apMode);
  m_pApModeList->SetGetCallback(ApModeRead, this);
  m_pApModeList->SetSetCallback(ApModeWritten, this);

  // Bind indexes follow the items of g_mibApTrevak: status, mode, name, password.
  m_pGroupSettingsList = make(g_mibApTrevak, SVT_SV, kAsync, kTryTimeout);
  m_pGroupSettingsList->BindControl(0, &m_groupStatus);
  m_pGroupSettingsList->BindControl(1, &m_modeSelect);
  m_pGroupSettingsList->BindControl(2, &m_groupName);
  m_pGroupSettingsList->BindControl(3, &m_groupPassword);
  m_pGroupSettingsList->SetSetCallback(GroupSettingsWritten, this);

  // Each try of the apply command waits kApplyTryTimeout (10 s in units of 10 ms), not the 2.5 s
  // of kTryTimeout.
  m_pApplyList = make(g_mibSettingApply, SVT_SV, kAsync, kApplyTryTimeout);
  m_pApplyList->m_Request.m_nPort = 161;
  m_pApplyList->SetSetCallback(Applied, this);
  m_pApplyList->BindControl(0, &m_settingApply);
  m_settingApply.SetCurSel(kSelectApply);

  // Synchronous, so a version read returns only once it is answered or its tries run out.
  m_pVersionList = make(g_mibApTrevakVersion, SVT_SV, kSync, kTryTimeout);
  m_pVersionList->m_Request.m_nPort = 161;
  m_pVersionList->BindControl(0, &m_version);

  m_pRestartList = make(g_mibRestart, SVT_SV, kAsync, 0);
  // The restart item is made read-write here so that its bound combo's value can be Set.
  m_pRestartList->m_Request.m_VarList.GetItem(0)->access = SVA_READWRITE;
  m_pRestartList->BindControl(0, &m_restart);
  m_restart.SetCurSel(kSelectReboot);
  m_pRestartList->SetSetCallback(RestartSent, this);

  // Also synchronous; its edits are filled in OnEnterPage.
  m_pUserList = make(g_mibUsers, MVT_SV, kSync, 0);
  m_pUserList->BindControl(0, &m_usersName);
  m_pUserList->BindControl(1, &m_usersPassword);
}

void CApplyPage::DeleteVarLists() {
  // Each pointer is nulled after deletion, so a repeated call is harmless.
  for (SnmpControlVarList** list : {&m_pGroupSettingsList, &m_pVersionList, &m_pUserList, &m_pRestartList,
                                    &m_pApplyList, &m_pSyncFlagsList, &m_pApModeList}) {
    delete *list;
    *list = nullptr;
  }
}

// Only stores the target; the lists are aimed at a device later, when a step uses them.
void CApplyPage::SetSnmpTarget(CString agentIp, CString readCommunity, CString writeCommunity) {
  m_strAgentIp = agentIp;
  m_strReadCommunity = readCommunity;
  m_strWriteCommunity = writeCommunity;
}

// The login is set to "admin" with the group password, and the edits show both.
void CApplyPage::OnEnterPage() {
  m_nEntered = 1;
  m_strUserName = "admin";
  m_strUserPassword = m_strGroupPassword;
  m_usersName.SetWindowText(m_strUserName);
  m_usersPassword.SetWindowText(m_strUserPassword);
  // Clears the log and any restart search left from an earlier showing before the store is
  // rebuilt.
  m_log.Clear();
  EndRestartSearches();
  FillStore();
  // Posted rather than called, so the run starts only after entering the page has returned and
  // queued messages have been handled.
  PostMessage(WM_PAGE_START);
}

// Resets all run state so the next showing starts clean: failures, the pass flag, the page's own
// record, the retry flags of each task list, and the apply code.
void CApplyPage::OnFlowLeft() {
  m_nEntered = 0;
  EndRestartSearches();
  {
    std::lock_guard<std::mutex> lock(m_failedLock);
    m_failed.clear();
  }
  m_bInPass = false;
  m_ownRecord.Clear();
  for (int which = 0; which < CApplyTaskLists::kListCount; ++which) m_bInRetry[which] = m_bRetryAgain[which] = FALSE;
  m_nApplyCode = kNoAnswerYet;
  m_nCurrentDevice = 0;
  m_log.Clear();
  m_store.DeleteAllItems();
}

// A rebuilt store starts with no failures, because failures are looked up by MAC in the rows.
void CApplyPage::FillStore() {
  {
    std::lock_guard<std::mutex> lock(m_failedLock);
    m_failed.clear();
  }
  m_store.DeleteAllItems();
  for (POSITION pos = m_groupList.GetHeadPosition(); pos;) {
    auto* record = static_cast<CDeviceRecord*>(m_groupList.GetNext(pos));
    if (!record) continue;
    // Rows are appended in group-list order; null records get no row.
    const int row = m_store.InsertItem(m_store.GetItemCount(), "");
    CString cells[kMemberColumnCount];
    cells[kColRole] = record->m_strRole;
    cells[kColIp] = record->m_strIp;
    cells[kColMac] = record->m_strMac;
    cells[kColAuto] = IntText(record->m_nAutoIp);
    cells[kColManual] = IntText(record->m_nManualIp);
    cells[kColDelete] = IntText(record->m_nMembership);
    cells[kColReadCommunity] = record->m_strReadCommunity;
    cells[kColWriteCommunity] = record->m_strWriteCommunity;
    cells[kColNewIp] = record->m_strNewIp;
    cells[kColNewMask] = record->m_strNewNetmask;
    cells[kColNewGateway] = record->m_strNewGateway;
    cells[kColPassword] = record->m_strDevicePassword;
    cells[kColSnmpStatus] = record->m_strSnmpStatus;
    // Empty cells are skipped, leaving the new row's cell blank.
    for (int c = 0; c < kMemberColumnCount; ++c)
      if (!cells[c].IsEmpty()) m_store.SetItemText(row, c, cells[c]);
    // Group name and password come from records marked as members; when several are members, the
    // last one wins.
    if (record->m_nMembership == CDeviceRecord::kMember) {
      m_groupName.SetWindowText(record->m_strGroupName);
      m_groupPassword.SetWindowText(record->m_strGroupPassword);
    }
  }
}

// Rows are matched by MAC; a record with no row stays untouched. Only role, address, MAC, SNMP
// status and communities go back.
void CApplyPage::WriteBack() {
  for (POSITION pos = m_groupList.GetHeadPosition(); pos;) {
    auto* record = static_cast<CDeviceRecord*>(m_groupList.GetNext(pos));
    if (!record) continue;
    const int row = FindRowByMac(record->m_strMac);
    if (row < 0) continue;
    record->m_strRole = Cell(row, kColRole);
    record->m_strIp = Cell(row, kColIp);
    record->m_strMac = Cell(row, kColMac);
    record->m_strSnmpStatus = Cell(row, kColSnmpStatus);
    record->m_strReadCommunity = Cell(row, kColReadCommunity);
    record->m_strWriteCommunity = Cell(row, kColWriteCommunity);
  }
}

int CApplyPage::OnNextPage() {
  // The second run always leaves for a completion page; the first needs a Master with SNMP on
  // before the wireless page.
  if (m_nSecondRun) return m_nModifyFlow ? int{kModifyDone} : int{kCreateDone};
  if (FindMaster()) return m_nModifyFlow ? int{kModifyWireless} : int{kCreateWireless};
  // A Master that failed a step is named with it; only a group without one
  // is told to choose one.
  const int master = MasterRow();
  // The step stays empty when there is no Master row or the Master failed nothing, and then the
  // generic "no Master" box is shown.
  const CString step = master >= 0 ? FailedStep(Cell(master, kColMac)) : CString();
  if (step.IsEmpty())
    ShowSkinMessage(Text("IDS_STR_LIST_NOMASTER"), FALSE);
  else
    ShowSkinMessage(FormatLangText(Text("IDS_STR_MASTER_FAILED"), {Cell(master, kColIp), Cell(master, kColMac), step}),
                    FALSE);
  return kStayOnPage;
}

int CApplyPage::OnBackPage() { return kStayOnPage; }

// The first row whose role is Master and whose membership cell says it stays in the group.
int CApplyPage::MasterRow() const {
  for (int row = 0; row < RowCount(); ++row)
    if (Cell(row, kColRole) == kRoleMaster && Cell(row, kColDelete) == kStaysInGroup) return row;
  return -1;
}

BOOL CApplyPage::FindMaster() {
  const int row = MasterRow();
  if (row < 0) return FALSE;
  // The target is taken from the Master row even when its SNMP is off; only the return value tells
  // whether it is usable.
  m_strAgentIp = Cell(row, kColIp);
  m_strReadCommunity = Cell(row, kColReadCommunity);
  m_strWriteCommunity = Cell(row, kColWriteCommunity);
  return Cell(row, kColSnmpStatus) == kSnmpOn;
}

void CApplyPage::StopWork() { m_bStopped = TRUE; }

void CApplyPage::OnDestroy() {
  // The waits below pump messages: a posted step or a late answer must not
  // start another request.
  StopWork();
  // The lists are deleted only after StopWork, so no step in progress can start another request on
  // them.
  CWizardPage::OnDestroy();
  EndRestartSearches();
  DeleteVarLists();
  // The reports of running tasks still write to the store and the log.
  for (auto which : {CApplyTaskLists::kSetIp, CApplyTaskLists::kGetSnmp, CApplyTaskLists::kFinalPass})
    while (m_tasks.Count(which) > 0) DelayPumpMessages(10);
}

// ---------------------------------------------------------------- the store

int CApplyPage::RowCount() const { return m_store.GetSafeHwnd() ? m_store.GetItemCount() : 0; }

// An empty text when the control has no window, as before OnInitDialog or after destruction.
CString CApplyPage::Cell(int row, int column) const {
  if (!m_store.GetSafeHwnd()) return CString();
  return m_store.GetItemText(row, column);
}

void CApplyPage::SetCell(int row, int column, const CString& text) {
  if (m_store.GetSafeHwnd()) m_store.SetItemText(row, column, text);
}

// The first match wins; -1 when the store is empty or has no window.
int CApplyPage::FindRowByMac(const CString& mac) const {
  for (int row = 0, rows = RowCount(); row < rows; ++row)
    if (Cell(row, kColMac) == mac) return row;
  return -1;
}

int CApplyPage::FindRowByIp(const CString& ip) const {
  for (int row = 0, rows = RowCount(); row < rows; ++row)
    if (Cell(row, kColIp) == ip) return row;
  return -1;
}

BOOL CApplyPage::IsIpInOtherRow(const CString& ip, int row) const {
  for (int other = 0, rows = RowCount(); other < rows; ++other)
    if (other != row && Cell(other, kColIp) == ip) return TRUE;
  return FALSE;
}

// Every row but this one: the row's own address may come back to it, and a
// later row with the same address still counts.
BOOL CApplyPage::IsHeldByAnother(const CString& ip, int row) const {
  // For example, row 2 is a manual row with new address .10. When row 0 plans its addresses, .10
  // counts as held even though no row's current address is .10 yet.
  for (int other = 0, rows = RowCount(); other < rows; ++other) {
    if (other == row) continue;
    if (Cell(other, kColIp) == ip) return TRUE;
    const CString membership = Cell(other, kColDelete);
    if (membership == kNotInGroup || membership == kLeavesGroup) continue;  // gets no new address
    // An address is counted as coming when the set-IP is pending (auto), planned (manual) or
    // already done.
    const BOOL coming = Cell(other, kColAuto) == kSetIpPending || Cell(other, kColManual) == kFlagOn ||
                        Cell(other, kColAction) == kSetIpOk;
    if (coming && Cell(other, kColNewIp) == ip) return TRUE;
  }
  return FALSE;
}

// Compares every pair of rows, so an empty store counts as unique.
BOOL CApplyPage::AreIpsUnique() const {
  for (int row = 0, rows = RowCount(); row < rows; ++row)
    if (IsIpInOtherRow(Cell(row, kColIp), row)) return FALSE;
  return TRUE;
}

BOOL CApplyPage::AnyRowWithCell(int column, LPCTSTR text) const {
  for (int row = 0, rows = RowCount(); row < rows; ++row)
    if (Cell(row, column) == text) return TRUE;
  return FALSE;
}

BOOL CApplyPage::IsPending() {
  // A failed UpdateData counts as pending, so the caller treats the page as still busy.
  if (!UpdateData(TRUE)) return TRUE;
  return AnyRowWithCell(kColSnmpStatus, kSnmpPending);
}

// ---------------------------------------------------------------- texts and log

CString CApplyPage::Text(LPCTSTR key) const {
  // Reads only the cached map; a key not listed in kTextKeys gives an empty text.
  auto it = m_texts.find(key);
  return it != m_texts.end() ? it->second : CString();
}

void CApplyPage::LogLine(const CString& line) {
  // Lines written while the log has no window are dropped.
  if (m_log.GetSafeHwnd()) m_log.AddLine(kLogTextColor, kLogBackColor, line);
}

void CApplyPage::Log(LPCTSTR key, std::initializer_list<LangArg> args) { LogLine(FormatLangText(Text(key), args)); }

void CApplyPage::LogDevice(LPCTSTR key, const CString& ip, const CString& mac, StepStatus status) {
  const CString line = FormatLangText(Text(key), {ip, mac, StatusText(status)});
  LogLine(line);
  // A FAIL line also records the device as failed, with this line as its step.
  if (status == StepStatus::kFail) MarkFailed(mac, line);
}

void CApplyPage::LogRow(LPCTSTR key, int row, StepStatus status) {
  LogDevice(key, Cell(row, kColIp), Cell(row, kColMac), status);
}

void CApplyPage::LogIpStep(LPCTSTR key, int row, StepStatus status) {
  // Same as LogDevice, but the line names only the row's IP; failures are still keyed by the row's
  // MAC.
  const CString line = FormatLangText(Text(key), {Cell(row, kColIp), StatusText(status)});
  LogLine(line);
  if (status == StepStatus::kFail) MarkFailed(Cell(row, kColMac), line);
}

void CApplyPage::LogQUAVFailure(int row, const CString& message) {
  // Writes nothing unless the message is a QUAV library failure text.
  if (IsQUAVFailureText(message))
    Log("IDS_STR_QUAV_FAILURE", {Cell(row, kColIp), Cell(row, kColMac), QUAVFailureText(message)});
}

void CApplyPage::MarkFailed(const CString& mac, const CString& line) {
  {
    std::lock_guard<std::mutex> lock(m_failedLock);
    // Duplicates are ignored, so each MAC appears once and keeps its first failed line.
    const bool seen =
        std::any_of(m_failed.begin(), m_failed.end(), [&](const FailedDevice& failed) { return failed.mac == mac; });
    if (!seen) m_failed.push_back({mac, line});  // the first failed step is kept
  }
  // During the switch-off pass the record is not told of member failures; only the failure list
  // grows.
  if (m_bInPass) return;
  const int row = FindRowByMac(mac);
  // The record gets the row's IP, or an empty one when the MAC has no row.
  Record().MemberFailed(mac, row >= 0 ? Cell(row, kColIp) : CString());
}

CString CApplyPage::FailedStep(const CString& mac) const {
  std::lock_guard<std::mutex> lock(m_failedLock);
  for (const FailedDevice& failed : m_failed)
    if (failed.mac == mac) return failed.line;
  return CString();
}

std::vector<CString> CApplyPage::FailedDevices() const {
  // Returns a copy taken under the lock, so callers can iterate it without holding the lock.
  std::lock_guard<std::mutex> lock(m_failedLock);
  std::vector<CString> macs;
  for (const FailedDevice& failed : m_failed) macs.push_back(failed.mac);
  return macs;
}

void CApplyPage::LogLastLine() {
  const std::vector<CString> failed = FailedDevices();
  if (failed.empty()) {
    LogLine(Text("IDS_STR_DONE"));
    return;
  }
  // A line per device first: the last line may be wider than the log.
  CString macs;
  for (const CString& mac : failed) {
    const int row = FindRowByMac(mac);
    // The line falls back to the MAC when the device no longer has a row.
    Log("IDS_STR_FAILED_DEVICE", {row >= 0 ? Cell(row, kColIp) : mac, mac});
    // For failures a then b, this builds "a, b", and the summary gets count 2.
    macs += (macs.IsEmpty() ? "" : ", ") + mac;
  }
  Log("IDS_STR_DONE_FAILED", {int(failed.size()), macs});
}

void CApplyPage::OnRefusedWhileBusy() {
  LPCTSTR key = "IDS_STR_BUSY_CLOSE_LATER";
  // Order of precedence: closing wait, then the box, then a running pass; otherwise the close is
  // offered for later.
  if (m_leaving == Leaving::kClosing)
    key = "IDS_STR_BUSY_CLOSING";
  else if (m_leaving == Leaving::kBox)
    key = "IDS_STR_BUSY_CLOSE_AFTER_BOX";
  else if (m_bInPass || m_leaving == Leaving::kPass)
    key = "IDS_STR_BUSY_CLOSE_AFTER_PASS";
  Log(key, {});
}

void CApplyPage::SetMainBusy(int busy) {
  // Raising the wait cursor defers it to the pointer's next move, while dropping it restores the
  // ordinary cursor at once.
  SetWaitCursor(busy, busy ? CursorChange::kAtNextMove : CursorChange::kAtOnce);
}

BOOL CApplyPage::Wait(int n) {
  // The handle is copied first because the pump may destroy the page; IsWindow on the copy tells
  // whether it still exists.
  HWND self = m_hWnd;
  DelayPumpMessages(n);
  return ::IsWindow(self) && !m_bStopped;
}

LRESULT CApplyPage::OnPageStart(WPARAM, LPARAM) {
  // A stop requested before the posted start arrived means neither run begins.
  if (m_bStopped) return 0;
  if (m_nSecondRun)
    RunSecond();
  else
    RunFirst();
  return 0;
}
