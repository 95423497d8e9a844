// The apply page's pass that switches SNMP off again on every device of the
// showing's record (CFlowRecord) and, at the end of the second run, on every
// member; and the leaving pass a way out of the flow runs.
#include <algorithm>

#include "CApplyPage.h"
#include "CCommunityTask.h"
#include "WizardUi.h"

CFlowRecord& CApplyPage::Record() { return m_pFlowRecord ? *m_pFlowRecord : m_ownRecord; }

BOOL CApplyPage::SwitchSnmpOff(BOOL members) {
  std::vector<PassDevice> devices;
  auto listed = [&devices](const CString& mac) {
    return std::any_of(devices.begin(), devices.end(), [&](const PassDevice& d) { return d.mac == mac; });
  };
  auto fromRecord = [](const CFlowRecord::Device& held, int row) {
    PassDevice device;
    device.mac = held.mac;
    device.where = held.Where();
    device.passwords = held.passwords;
    device.row = row;
    return device;
  };
  // A member the record does not hold was never switched on by this showing
  // (its read failed before any Set): the group's password, which its login
  // may have made its own, then the one it had.
  for (int row = 0; members && row < RowCount(); ++row) {
    if (Cell(row, kColDelete) == kNotInGroup) continue;
    CFlowRecord::Device held;
    if (!Record().Find(Cell(row, kColMac), held)) {
      held.mac = Cell(row, kColMac);
      held.addresses = {Cell(row, kColIp)};
      held.passwords = {m_strGroupPassword};
      if (Cell(row, kColPassword) != m_strGroupPassword) held.passwords.push_back(Cell(row, kColPassword));
    }
    devices.push_back(fromRecord(held, row));
  }
  for (const CFlowRecord::Device& held : Record().OpenDevices())
    if (!listed(held.mac)) devices.push_back(fromRecord(held, FindRowByMac(held.mac)));
  {
    std::lock_guard<std::mutex> lock(m_passLock);
    m_pass = devices;
  }
  HWND self = m_hWnd;
  m_bInPass = true;
  for (size_t i = 0; i < devices.size(); ++i) StartSwitchOff(i);
  for (;;) {
    if (!SettleSwitchOffs() && !AskUnansweredAgain()) break;
    if (!Wait(kPollWait)) {
      if (::IsWindow(self)) m_bInPass = false;  // else the page is gone with its flag
      return FALSE;
    }
  }
  m_bInPass = false;
  return TRUE;
}

// The first try of a device has its lines; a try with another password after
// a refusal, or the round after the others, goes out quietly.
void CApplyPage::StartSwitchOff(size_t index) {
  PassDevice device;
  {
    std::lock_guard<std::mutex> lock(m_passLock);
    PassDevice& d = m_pass[index];
    d.state = PassDevice::kRunning;
    d.tried = std::min(d.tried + 1, d.passwords.size());
    device = d;
  }
  const BOOL first = device.round == 1 && device.tried <= 1;
  const CString password = device.passwords.empty() ? CString() : device.passwords[device.tried - 1];
  if (first) LogDevice("IDS_STR_SNMP", device.where, device.mac, StepStatus::kStart);
  CCommunityTask* task = nullptr;
  try {
    task = NewCommunityTask(device.mac, password);
  } catch (CVHException* e) {
    const CString text = e->GetMessage();
    delete e;
    std::lock_guard<std::mutex> lock(m_passLock);
    PassDevice& d = m_pass[index];
    d.state = PassDevice::kReported;
    d.ok = FALSE;
    d.message = text;
    d.tried = d.passwords.size();  // no other password can help
    return;
  }
  if (first) LogDevice("IDS_STR_SNMP", device.where, device.mac, StepStatus::kSetting);
  task->SetMode(CCommunityTask::kDisable);
  task->SetCallback(FinalPassDone, this);
  m_tasks.Add(CApplyTaskLists::kFinalPass, task, device.mac);
  task->Start();
}

void CApplyPage::FinalPassDone(BOOL ok, CString mac, CString message, void* owner) {
  CApplyPage* page = static_cast<CApplyPage*>(owner);
  {
    std::lock_guard<std::mutex> lock(page->m_passLock);
    for (PassDevice& d : page->m_pass) {
      if (d.mac != mac || d.state != PassDevice::kRunning) continue;
      d.state = PassDevice::kReported;
      d.ok = ok;
      d.message = message;
      break;
    }
  }
  // Once the entry is gone the page may go too.
  page->m_tasks.Remove(CApplyTaskLists::kFinalPass, mac);
}

// The reports that came, on the GUI thread: their lines, the record, and the
// next password of a device that refused one. A device that did not answer
// waits for the round after the others. TRUE while a device is still at work.
BOOL CApplyPage::SettleSwitchOffs() {
  std::vector<size_t> reported;
  {
    std::lock_guard<std::mutex> lock(m_passLock);
    for (size_t i = 0; i < m_pass.size(); ++i)
      if (m_pass[i].state == PassDevice::kReported) reported.push_back(i);
  }
  for (size_t i : reported) {
    PassDevice device;
    {
      std::lock_guard<std::mutex> lock(m_passLock);
      device = m_pass[i];
      m_pass[i].state = PassDevice::kDone;
    }
    const BOOL refused = !device.ok && device.message == kTaskPasswordError;
    if (refused && device.tried < device.passwords.size()) {
      StartSwitchOff(i);
      continue;
    }
    // A switch-off that never reached the device is a switch-off it did not
    // answer, whether or not it answered the reads.
    const BOOL notReached = !device.ok && device.message == kTaskSetUnanswered;
    const BOOL unanswered = notReached || (!device.ok && device.message == kTaskNoAnswer);
    if (unanswered && device.round == 1) {
      {
        std::lock_guard<std::mutex> lock(m_passLock);
        m_pass[i].state = PassDevice::kAskAgain;
      }
      LogLine(FormatLangText(Text("IDS_STR_SNMP"), {device.where, device.mac, Text("IDS_STR_NO_REPLY_AGAIN")}));
      continue;
    }
    // What is known of a device the pass could not switch off: one that
    // answered the switch-off refused it; one that answered only the reads
    // still has SNMP on; after no answer, or a request that could not go
    // out, it may have.
    using LeftOn = CFlowRecord::Device::LeftOn;
    const LeftOn leftOn = notReached                                         ? LeftOn::kNotReached
                          : unanswered || IsQUAVFailureText(device.message) ? LeftOn::kMayBeOn
                                                                             : LeftOn::kRefused;
    if (device.ok) {
      Record().Closed(device.mac);
      if (device.row >= 0) SetCell(device.row, kColSnmpStatus, kSnmpOff);
    } else {
      Record().NotClosed(device.mac, leftOn);
    }
    // A switch-off whose answer was lost is settled by SNMP off alone: the
    // device need not hold the communities it was sent.
    const StepStatus ok = device.message == kTaskOkAnswerLost ? StepStatus::kOffLost : StepStatus::kOk;
    const StepStatus status = device.ok    ? ok
                              : refused    ? StepStatus::kPasswordError
                              : unanswered ? StepStatus::kNoReply
                                           : StepStatus::kFail;
    const CString line = FormatLangText(Text("IDS_STR_SNMP"), {device.where, device.mac, StatusText(status)});
    LogLine(line);
    if (!device.ok) {
      MarkFailed(device.mac, line);
      if (IsQUAVFailureText(device.message))
        Log("IDS_STR_QUAV_FAILURE", {device.where, device.mac, QUAVFailureText(device.message)});
    }
  }
  std::lock_guard<std::mutex> lock(m_passLock);
  return std::any_of(m_pass.begin(), m_pass.end(), [](const PassDevice& d) {
    return d.state == PassDevice::kRunning || d.state == PassDevice::kReported;
  });
}

// Once every other device is settled: each one that did not answer is asked
// once more, with every password again. FALSE when none waits for it.
BOOL CApplyPage::AskUnansweredAgain() {
  std::vector<size_t> again;
  {
    std::lock_guard<std::mutex> lock(m_passLock);
    for (size_t i = 0; i < m_pass.size(); ++i) {
      PassDevice& d = m_pass[i];
      if (d.state != PassDevice::kAskAgain) continue;
      d.round = 2;
      d.tried = 0;
      again.push_back(i);
    }
  }
  for (size_t i : again) StartSwitchOff(i);
  return !again.empty();
}

CWizardPage::FlowLeaving CApplyPage::OnCancelFlow() {
  if (!m_nEntered || m_bStopped || Record().IsEmpty()) return FlowLeaving::kNothingOpen;
  // Until the flow is gone, a close is told where the leaving stands.
  HWND self = m_hWnd;
  m_leaving = Leaving::kPass;
  const FlowLeaving leaving = LeavingPass();
  if (::IsWindow(self)) m_leaving = Leaving::kNo;  // else the page is gone with its flag
  return leaving;
}

CWizardPage::FlowLeaving CApplyPage::LeavingPass() {
  ShowInFrame();
  SetBusy(TRUE);
  SetMainBusy(1);
  LogLine(Text("IDS_STR_SNMP_OFF_AGAIN"));
  if (!SwitchSnmpOff(FALSE)) return FlowLeaving::kLeftOpen;
  const std::vector<CFlowRecord::Device> stillOn = Record().OpenDevices();
  LogStillOnLine(stillOn);
  m_leaving = stillOn.empty() ? Leaving::kClosing : Leaving::kBox;
  if (stillOn.empty() && !Wait(kLastLineShown)) return FlowLeaving::kSettled;
  SetMainBusy(0);
  SetBusy(FALSE);
  if (stillOn.empty()) return FlowLeaving::kSettled;
  // After the pass's wait, not inside it: nothing waits for the operator there.
  TellStillOn(stillOn);
  return FlowLeaving::kLeftOpen;
}

void CApplyPage::LogStillOnLine(const std::vector<CFlowRecord::Device>& stillOn) {
  if (stillOn.empty()) {
    LogLine(Text("IDS_STR_SNMP_OFF_DONE"));
    return;
  }
  for (const StillOnKind& kind : StillOnKinds(stillOn)) {
    CString macs;
    for (const CFlowRecord::Device& device : kind.devices) macs += (macs.IsEmpty() ? "" : ", ") + device.mac;
    Log(kind.texts->line, {int(kind.devices.size()), macs});
  }
}

void CApplyPage::TellStillOn(const std::vector<CFlowRecord::Device>& stillOn) {
  ShowSkinMessage(StillOnBoxText(stillOn, [this](LPCTSTR key) { return Text(key); }), FALSE);
}

CString StillOnBoxText(const std::vector<CFlowRecord::Device>& stillOn, const std::function<CString(LPCTSTR)>& text) {
  // Kind by kind; a line each, as many as the box has room for.
  std::vector<std::pair<CFlowRecord::Device, LPCTSTR>> ordered;
  for (const StillOnKind& kind : StillOnKinds(stillOn))
    for (const CFlowRecord::Device& device : kind.devices) ordered.emplace_back(device, kind.texts->box);
  const size_t kLines = 3;
  const size_t shown = ordered.size() > kLines ? kLines - 1 : ordered.size();
  CString names;
  for (size_t i = 0; i < shown; ++i)
    names += (names.IsEmpty() ? "" : "\n") + NameDevices({ordered[i].first}, text(ordered[i].second));
  if (shown < ordered.size()) names += "\n" + FormatLangText(text("IDS_UI_DONE_MORE"), {int(ordered.size() - shown)});
  return FormatLangText(text("IDS_MSG_SNMP_STILL_ON"), {names}) + "\n" + text("IDS_MSG_SNMP_OFF_ADVICE");
}
