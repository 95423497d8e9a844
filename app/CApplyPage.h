// CApplyPage: the wizard page that configures the members of a group. The
// create and the modify wizards hold two: the first gives every member SNMP
// access and its address over QUAV, then configures it over SNMP one device
// at a time; the second has the Master apply the wireless settings and ends
// with a last QUAV pass that switches SNMP off on every member, and on every
// other device the showing switched it on for (CFlowRecord).
//
// The member store (list 1104, MemberStore.h) is the
// working state of the run: it is filled on entry from the group list the
// frame hands forward, written by the engine and by the device tasks'
// reports, and written back into the records. Every step adds a line to the
// log (1030) from a language text used as a format (FormatLangText).
//
// Threads: everything runs on the GUI thread except the reports of the
// device tasks (TaskDoneProc), which run on the tasks' worker threads. They
// write store cells and log lines (the controls carry such calls to the GUI
// thread), remove their task from one of the three task lists (one lock,
// ApplyTaskLists.h) and post the page a retry message. The page waits for
// every listed task before its window goes.
#pragma once

#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "ApplyTaskLists.h"
#include "CExtListCtrl.h"
#include "CFlowRecord.h"
#include "CLogListBox.h"
#include "CWizardPage.h"
#include "FormatLangText.h"
#include "MemberStore.h"
#include "NotifyControls.h"

class CCommunityTask;
class CQUAVTaskClient;
class CSetIpTask;
class QUAVVarlist;
class SnmpBoundVarList;
class SnmpControlVarList;
struct SnmpRequestResult;

#define WM_APPLY_NEXTDEVICE (WM_USER + 201)
#define WM_APPLY_DEVICE_STEPS (WM_USER + 203)
#define WM_APPLY_RETRY_SETIP (WM_USER + 211)
#define WM_APPLY_RETRY_GETSNMP (WM_USER + 212)

// How a step stands, as the end of its log line tells it.
enum class StepStatus {
  kNone,  // the line tells no status
  kStart,
  kGetting,
  kSetting,
  kOk,
  kOkLost,  // the answer was lost; the device shows that it holds what was written
  kOffLost,  // a switch-off whose answer was lost; the device shows SNMP off
  kOkSent,  // a command whose answer was lost; the device still answers
  kFail,
  kPasswordError,
  kNoAnswer,
  kNoReply,  // the switch-off pass had no answer from the device
};
// The language key of the status's text; empty for kNone.
LPCTSTR StepStatusKey(StepStatus status);
// The status of a step a task reports as a success: its answers lost
// (kTaskOkAnswerLost) or not.
StepStatus OkStatus(const CString& message);

// The automatic plan's address for one row: `prefix` + the counter, passing
// over numbers that `taken` names and numbers that are no valid host under
// `netmask`; the counter starts again at 0 after 254 and stands after the
// accepted number. Empty when none of the 255 numbers fits.
CString PickAutoAddress(const CString& prefix, int& counter, const CString& netmask,
                        const std::function<bool(const CString&)>& taken);

// The box after a leaving pass that left SNMP on: a line per device, as
// many as the box has room for, each saying what is known of it
// (StillOnKinds); `text` gives a language text by its key.
CString StillOnBoxText(const std::vector<CFlowRecord::Device>& stillOn, const std::function<CString(LPCTSTR)>& text);

class CApplyPage : public CWizardPage {
 public:
  explicit CApplyPage(CWnd* pParent = nullptr);
  ~CApplyPage() override;

  // The group's SNMP target, which the second instance is given.
  void SetSnmpTarget(CString agentIp, CString readCommunity, CString writeCommunity) override;
  void OnEnterPage() override;
  int OnNextPage() override;
  int OnBackPage() override;
  // Ends the run where it stands: no further step is started and no answer
  // that still comes in moves it on.
  void StopWork() override;
  // After a run that switched SNMP on anywhere: the page shows itself and
  // switches SNMP off again on every device of the showing's record, a line
  // each, as the second run does at its end; the last line counts the
  // devices left on, which a box names once the pass is over. With every
  // device off the flow is left once that line has been seen.
  FlowLeaving OnCancelFlow() override;
  void OnFlowLeft() override;
  // A line in the log, saying when the wizard can be closed: once the run,
  // or the pass that switches SNMP off again, has ended; in a moment, in the
  // wait before a leaving flow closes; once the box that names the devices
  // left on is answered.
  void OnRefusedWhileBusy() override;
  BOOL IsStopped() const { return m_bStopped; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The member store.
  int RowCount() const;
  CString Cell(int row, int column) const;
  void SetCell(int row, int column, const CString& text);
  // The first row whose MAC (kColMac) or IP (kColIp) is the text; -1 if none.
  int FindRowByMac(const CString& mac) const;
  int FindRowByIp(const CString& ip) const;
  // TRUE when a row other than `row` has `ip` in kColIp.
  BOOL IsIpInOtherRow(const CString& ip, int row) const;
  BOOL AreIpsUnique() const;
  // The automatic plan passes over `ip` for `row`: another row holds it or
  // is about to hold it. Held: any other row's current address (kColIp);
  // a device that is still to move may keep it when its set-IP fails, and a
  // leaving or skipped one stays on the LAN there. About to hold: the new
  // address (kColNewIp) of a group row whose set-IP is pending, planned (a
  // manual row) or done.
  BOOL IsHeldByAnother(const CString& ip, int row) const;
  // Fills the store from the group list, and writes it back into the records.
  void FillStore();
  void WriteBack();
  // Looks for the Master row and makes it the SNMP target; TRUE when it is
  // found and its SNMP is usable.
  BOOL FindMaster();
  // Some row waits for its community task (kSnmpPending).
  BOOL IsPending();
  // The devices (MACs) that failed a step of this run, in the order seen.
  std::vector<CString> FailedDevices() const;
  // The log line of the first step `mac` failed in this run; empty if none.
  CString FailedStep(const CString& mac) const;
  // The row of the Master that stays in the group; -1 if none.
  int MasterRow() const;

  // The reports of the device tasks (worker threads); `owner` is the page.
  static void GetSnmpDone(BOOL ok, CString mac, CString message, void* owner);
  static void SetIpDone(BOOL ok, CString mac, CString message, void* owner);
  static void FinalPassDone(BOOL ok, CString mac, CString message, void* owner);
  // The record of this showing: the frame's, or the page's own when no
  // frame holds it.
  CFlowRecord& Record();

  CString m_strUserName;
  CString m_strUserPassword;
  CApplyTaskLists m_tasks;
  int m_nEntered = 0;
  SnmpControlVarList* m_pGroupSettingsList = nullptr;
  SnmpControlVarList* m_pApplyList = nullptr;
  SnmpControlVarList* m_pSyncFlagsList = nullptr;
  SnmpControlVarList* m_pRestartList = nullptr;
  SnmpControlVarList* m_pUserList = nullptr;
  SnmpControlVarList* m_pVersionList = nullptr;
  SnmpControlVarList* m_pApModeList = nullptr;

  CLogListBox m_log;
  CClickListCtrl m_store;
  CNotifyComboBox m_apMode;
  CNotifyComboBox m_groupStatus;
  CNotifyComboBox m_modeSelect;
  CNotifyEdit m_groupName;
  CNotifyEdit m_groupPassword;
  CNotifyComboBox m_settingApply;
  CNotifyEdit m_version;
  CNotifyComboBox m_restart;
  CNotifyEdit m_usersName;
  CNotifyEdit m_usersPassword;
  CButton m_syncSsid;
  CButton m_syncSsidVisible;
  CButton m_syncAutoChannel;
  CButton m_syncSecurity;
  CButton m_syncLogin;
  int m_nCurrentDevice = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // The device tasks of a row. Their QUAV client may fail to set up (no
  // socket to be had), which throws; a test can make that happen.
  virtual CCommunityTask* NewCommunityTask(const CString& mac, const CString& password);
  virtual CSetIpTask* NewSetIpTask(int row, const CString& newIp);

  afx_msg void OnDestroy();
  afx_msg LRESULT OnNextDevice(WPARAM, LPARAM);
  // The steps of the device in work after its group settings, each awaited
  // in turn.
  afx_msg LRESULT OnDeviceSteps(WPARAM, LPARAM);
  afx_msg LRESULT OnPageStart(WPARAM, LPARAM);
  afx_msg LRESULT OnRetrySetIp(WPARAM, LPARAM);
  afx_msg LRESULT OnRetryGetSnmp(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Texts and log lines. The texts are read once on the GUI thread, so that
  // the reports read them from their threads without touching the file.
  CString Text(LPCTSTR key) const;
  CString StatusText(StepStatus status) const { return Text(StepStatusKey(status)); }
  void LogLine(const CString& line);
  void Log(LPCTSTR key, std::initializer_list<LangArg> args);
  // A step line of a row: the key's text with the row's IP, MAC and status.
  void LogRow(LPCTSTR key, int row, StepStatus status);
  void LogDevice(LPCTSTR key, const CString& ip, const CString& mac, StepStatus status);
  // A step line of a row that names only its IP.
  void LogIpStep(LPCTSTR key, int row, StepStatus status);
  // After a FAIL line: the QUAV library's text, when `message` is one (a
  // request that could not be made or sent), on a line of the row's own.
  void LogQUAVFailure(int row, const CString& message);
  // A device that ends the run with a failed step; the run's last line names
  // it, and the completion page a member that failed a step other than the
  // switch-off, which names the devices left on instead.
  void MarkFailed(const CString& mac, const CString& line);
  // "All steps are done.", or the count and MACs of the devices that failed.
  void LogLastLine();
  // The run's wait cursor: raised, it shows at the pointer's next move;
  // dropped, the ordinary cursor comes back at once.
  void SetMainBusy(int busy);
  // Waits n units of 10 ms; FALSE when the page's window went meanwhile.
  BOOL Wait(int n);
  static constexpr int kFiveSeconds = 500, kOneSecond = 100;  // units of Wait
  // How often a wait looks again at what it awaits outside its fixed waits.
  static constexpr int kPollWait = 10;
  // An engine request that reads or writes settings waits 10 s for its
  // answer, spread over its tries as the QUAV client spreads its resends: a
  // lost datagram costs 2.5 s, a lost exchange 10 s before what the device
  // holds is asked, and a device slow to answer is settled by that read.
  // The apply command is sent once per try (a device applies each copy), so
  // its tries keep 10 s each; they run within the time the device is given
  // to apply.
  static constexpr int kTryTimeout = 250, kApplyTryTimeout = 1000;  // units of 10 ms
  // Leaving with every member switched off: the pass's last line stays in
  // sight this long before the flow closes.
  static constexpr int kLastLineShown = 300;
  BOOL AnyRowWithCell(int column, LPCTSTR text) const;
  void CreateColumns();
  void CreateVarLists();
  void DeleteVarLists();

  // The QUAV phase.
  void RunFirst();
  // Some device whose set-IP was answered through to its restart has not
  // yet had its restart time since its report; one found by a search after
  // its restart is back already.
  BOOL RestartsUnderWay() const;
  BOOL SetIpForAllRows();
  // The row's set-IP task to `newIp`; with `settingLine` its "setting" line
  // is written before the task starts (a failure to send reports at once).
  BOOL StartSetIpTask(int row, const CString& newIp, BOOL settingLine);
  BOOL RetrySetIp(int row);
  // Asks the device password of a row (the main dialog's wait cursor off
  // meanwhile); FALSE on Cancel.
  BOOL AskPassword(int row, CString& password);
  // A report's last acts: its task leaves the list `which`, and the page is
  // posted `retryMessage`.
  void EndReport(CApplyTaskLists::Which which, const CString& mac, UINT retryMessage);
  // A retry handler: once no task of `which` runs and something `waiting`
  // is left, `retry` for every row whose `column` shows `mark`, one after
  // the other (each may prompt). Asked again meanwhile, it posts `message`
  // again when done.
  void RetryPass(CApplyTaskLists::Which which, UINT message, BOOL waiting, int column, LPCTSTR mark,
                 BOOL (CApplyPage::*retry)(int row));
  // The community tasks of the first pass, which read and enable SNMP: a
  // task for the row's MAC with `password`; with `gettingLine` its
  // "getting" line is written before it starts (a failure to send reports
  // at once). One that cannot be made leaves the row failed (kSnmpOff) with
  // its line, and FALSE. The record holds the device from the moment its
  // SNMP-on Set goes out.
  BOOL StartCommunityTask(int row, const CString& password, BOOL gettingLine);
  static void SnmpOnSent(const CString& mac, const CString& password, void* owner);
  // Every row that takes part, pending until its report, with the password
  // its row holds; a row whose task cannot be made fails with its line, and
  // the pass goes on.
  void CommunityPass();
  BOOL RetryCommunity(int row);

  // The pass that switches SNMP off again (CApplyPagePass.cpp): every
  // device of the showing's record and, in the second run's last pass, every
  // member too, a line each. A refused password is followed, quietly, by
  // the next one the record holds for the device, so that nothing waits for
  // the operator inside the pass; a device that refuses them all is named
  // after it. A device that did not answer the switch-off (whether or not
  // it answered the reads) is asked once more, with each password again,
  // once the others are settled. A device whose switch-off is confirmed
  // leaves the record; the record learns of one that is not what is known
  // of it (CFlowRecord::Device::LeftOn). FALSE when the page went or
  // stopped meanwhile.
  BOOL SwitchSnmpOff(BOOL members);
  struct PassDevice {
    enum State { kRunning, kReported, kAskAgain, kDone };
    CString mac;
    CString where;  // its addresses, as its lines name it
    int row = -1;   // a row of this page's store, or -1
    std::vector<CString> passwords;
    size_t tried = 0;  // passwords given so far in this round
    int round = 1;     // 2: asked again after no answer
    State state = kRunning;
    BOOL ok = FALSE;  // the task's report
    CString message;
  };
  void StartSwitchOff(size_t index);
  // The reports that came: their lines, the record, the next password after
  // a refusal. TRUE while some device is still at work.
  BOOL SettleSwitchOffs();
  BOOL AskUnansweredAgain();
  // The leaving pass of OnCancelFlow.
  FlowLeaving LeavingPass();
  // The leaving pass's last line, and the box that names each device left on.
  void LogStillOnLine(const std::vector<CFlowRecord::Device>& stillOn);
  void TellStillOn(const std::vector<CFlowRecord::Device>& stillOn);

  // The SNMP phase and the second run.
  void RunSecond();
  // The apply command's answer, into m_nApplyCode (both runs).
  static void Applied(SnmpBoundVarList* list, SnmpRequestResult* result, void* user);
  // Waits for it; FALSE when the page went or stopped meanwhile.
  BOOL AwaitApplyCode();
  void MoveOn();
  void FinishChain();
  void PointAt(SnmpBoundVarList* list, const CString& ip, int row, BOOL port161);
  void GroupSettings(int row);
  void SyncFlags(int row);
  BOOL GroupVersion(int row);
  void Login(int row);
  void Apply(int row);
  void Restart(int row);
  static void ApModeRead(SnmpBoundVarList* list, SnmpRequestResult* result, void* user);
  static void ApModeWritten(SnmpBoundVarList* list, SnmpRequestResult* result, void* user);
  static void GroupSettingsWritten(SnmpBoundVarList* list, SnmpRequestResult* result, void* user);
  static void RestartSent(SnmpBoundVarList* list, SnmpRequestResult* result, void* user);

  // A restart whose answer never came may have been carried out, its answer
  // lost: the device is looked for by its MAC after its restart time
  // (CRestartSearch), while the chain goes on, and its restart line waits
  // for what the search finds. Each search ends after its last try, normally
  // inside the waits that follow; the run's last line waits for every one.
  struct RestartSearch;
  void SearchAfterRestart(int row);
  // The restart line of the device that was at `ip`: `found` is the address
  // it answered from; empty: not found, with the QUAV library's text in
  // `failure` when it could not be looked for.
  void SettleRestart(const CString& ip, const CString& mac, const CString& found, const CString& failure);
  BOOL RestartSearchesPending() const;
  // Drops every search without a line: the run is over or the page goes.
  void EndRestartSearches();

  // What a read after an unanswered Set found: the device holds what was
  // written, answered without holding it, or could not be asked.
  enum Holding { kHolds, kHoldsNot, kNotAsked };
  // A synchronous Set of the whole list, settled by `holds` (by default a
  // read of what was written) when its answers never came, and written once
  // more when the device answers without holding it: the status of its
  // line (kOkLost when the device holds what was written).
  StepStatus SetAndSettle(SnmpControlVarList* list, const std::function<Holding()>& holds = nullptr);
  // Secrets are not compared: an agent may not show them.
  static Holding HoldsWhatWasWritten(SnmpControlVarList* list);
  // A Get with one try more than a write has: a read changes nothing on the
  // device, and an unanswered one would fail a device that may be fine.
  static void GetPatiently(SnmpBoundVarList* list);
  // The status of a command's line (deviceSettingApply) from the code of
  // its Set: kOkSent when its answer was lost and the device still answers a
  // read.
  StepStatus SettleCommand(SnmpBoundVarList* list, int code);
  BOOL StillAnswers(SnmpBoundVarList* command);
  // The login and the group settings with their secrets, the device in work
  // at `row`.
  Holding HoldsLogin(int row);
  Holding HoldsGroupSettings(int row);
  // A QUAV Get of `list` from the row's device keyed with `password`, awaited
  // here: 0, QUAV_PASSWORD_ERROR, QUAV_TIMEOUT, or the code of a request that
  // could not be made.
  int QuavGet(int row, const CString& password, QUAVVarlist& list);
  // The lists the engine writes through: their failures become log lines.
  SnmpControlVarList* NewEngineVarList();
  // The AP-mode step of the device in work failed: its line, then the next device.
  void ApModeFailed();
  CString MasterMac() const;

  std::map<CString, CString> m_texts;
  BOOL m_bStopped = FALSE;
  // Written by the reports on their threads as well.
  mutable std::mutex m_failedLock;
  // The devices that failed, in the order seen, each with the line of its
  // first failed step.
  struct FailedDevice {
    CString mac;
    CString line;
  };
  std::vector<FailedDevice> m_failed;
  // The switch-off pass's devices; the reports write their outcome from
  // their threads.
  std::mutex m_passLock;
  std::vector<PassDevice> m_pass;
  std::atomic<bool> m_bInPass{false};  // read by the reports on their threads
  // Where OnCancelFlow stands: its pass, the wait before the flow closes, or
  // the box that names the devices left on.
  enum class Leaving { kNo, kPass, kClosing, kBox };
  Leaving m_leaving = Leaving::kNo;
  CFlowRecord m_ownRecord;
  // The apply command's outcome (the member's in the first run, the
  // target's in the second): kNoAnswerYet until its answer or time-out.
  static constexpr int kNoAnswerYet = INT_MIN;
  int m_nApplyCode = kNoAnswerYet;
  // A retry pass is running; a retry message that comes meanwhile is taken
  // up again once it ends, so that a refusal reported during the prompts is
  // not lost.
  BOOL m_bInRetry[CApplyTaskLists::kListCount] = {};
  BOOL m_bRetryAgain[CApplyTaskLists::kListCount] = {};
  // The tick (made odd) of this run's last set-IP report of a device that
  // restarts from then on, its answers having come; 0: none. Written by the
  // reports on their threads.
  std::atomic<DWORD> m_nRestartReported{0};
  // The searches after unanswered restarts, and their client (made at the
  // first); both the GUI thread's.
  std::vector<RestartSearch*> m_restartSearches;
  CQUAVTaskClient* m_pSearchClient = nullptr;
};
