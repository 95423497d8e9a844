// The showing's record of what it may have left open, and the apply page's
// pass that switches SNMP off again on every device of it.
#include "CFlowRecord.h"

#include <algorithm>

#include "CApplyPage.h"
#include "CCommunityTask.h"
#include "WizardUi.h"

// ---------------------------------------------------------------- the record

CString CFlowRecord::Device::Where() const {
  CString where;
  for (const CString& address : addresses) where += (where.IsEmpty() ? "" : " or ") + address;
  return where;
}

const CFlowRecord::Device* CFlowRecord::Held(const CString& mac) const {
  for (const Device& device : m_open)
    if (device.mac == mac) return &device;
  return nullptr;
}

CFlowRecord::Device* CFlowRecord::Held(const CString& mac) {
  return const_cast<Device*>(static_cast<const CFlowRecord*>(this)->Held(mac));
}

void CFlowRecord::AddAddress(Device& device, const CString& address) {
  if (std::find(device.addresses.begin(), device.addresses.end(), address) == device.addresses.end())
    device.addresses.push_back(address);
}

void CFlowRecord::PutFirst(Device& device, const CString& password) {
  std::vector<CString>& passwords = device.passwords;
  passwords.erase(std::remove(passwords.begin(), passwords.end(), password), passwords.end());
  passwords.insert(passwords.begin(), password);
}

void CFlowRecord::Opened(const CString& mac, const CString& address, const CString& password) {
  std::lock_guard<std::mutex> lock(m_lock);
  Device* device = Held(mac);
  if (!device) device = &m_open.emplace_back(Device{mac, {}, {}});
  if (!address.IsEmpty()) AddAddress(*device, address);
  PutFirst(*device, password);
}

void CFlowRecord::MayAnswerAt(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (Device* device = Held(mac)) AddAddress(*device, address);
}

void CFlowRecord::AnswersAt(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (Device* device = Held(mac)) device->addresses = {address};
}

void CFlowRecord::MayBeKeyedWith(const CString& mac, const CString& password) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (Device* device = Held(mac)) PutFirst(*device, password);
}

void CFlowRecord::Closed(const CString& mac) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [&](const Device& d) { return d.mac == mac; }),
               m_open.end());
}

std::vector<CFlowRecord::Device> CFlowRecord::OpenDevices() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_open;
}

BOOL CFlowRecord::Find(const CString& mac, Device& device) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Device* held = Held(mac);
  if (held) device = *held;
  return held != nullptr;
}

BOOL CFlowRecord::IsEmpty() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_open.empty();
}

void CFlowRecord::MemberFailed(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const Device& failed : m_failed)
    if (failed.mac == mac) return;
  m_failed.push_back(Device{mac, {address}, {}});
}

void CFlowRecord::ForgetFailedMembers() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_failed.clear();
}

std::vector<CFlowRecord::Device> CFlowRecord::FailedMembers() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_failed;
}

void CFlowRecord::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_open.clear();
  m_failed.clear();
}

CString NameDevices(const std::vector<CFlowRecord::Device>& devices, const CString& format) {
  CString names;
  for (const CFlowRecord::Device& device : devices) {
    if (!names.IsEmpty()) names += "\n";
    names += FormatLangText(format, {device.Where(), CApplyPage::FormatMacText(device.mac)});
  }
  return names;
}

// ---------------------------------------------------------------- the pass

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
  m_bInPass = true;
  for (size_t i = 0; i < devices.size(); ++i) StartSwitchOff(i);
  for (;;) {
    if (!SettleSwitchOffs()) break;
    if (!Wait(kPollWait)) {
      m_bInPass = false;
      return FALSE;
    }
  }
  m_bInPass = false;
  return TRUE;
}

// The first try of a device has its lines; a try with another password after
// a refusal goes out quietly.
void CApplyPage::StartSwitchOff(size_t index) {
  PassDevice device;
  {
    std::lock_guard<std::mutex> lock(m_passLock);
    PassDevice& d = m_pass[index];
    d.state = PassDevice::kRunning;
    d.tried = std::min(d.tried + 1, d.passwords.size());
    device = d;
  }
  const BOOL first = device.tried <= 1;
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
// next password of a device that refused one. TRUE while a device is still
// at work.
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
    if (device.ok) {
      Record().Closed(device.mac);
      if (device.row >= 0) SetCell(device.row, kColSnmpStatus, kSnmpOff);
    }
    const StepStatus status =
        device.ok ? OkStatus(device.message) : refused ? StepStatus::kPasswordError : StepStatus::kFail;
    const CString line = FormatLangText(Text("IDS_STR_SNMP"), {device.where, device.mac, StatusText(status)});
    LogLine(line);
    if (!device.ok) {
      MarkFailed(device.mac, line);
      if (IsQUAVFailureText(device.message))
        Log("IDS_STR_QUAV_FAILURE", {device.where, device.mac, QUAVFailureText(device.message)});
    }
  }
  std::lock_guard<std::mutex> lock(m_passLock);
  return std::any_of(m_pass.begin(), m_pass.end(), [](const PassDevice& d) { return d.state != PassDevice::kDone; });
}

CWizardPage::FlowLeaving CApplyPage::OnCancelFlow() {
  if (!m_nEntered || m_bStopped || Record().IsEmpty()) return FlowLeaving::kNothingOpen;
  ShowInFrame();
  SetBusy(TRUE);
  SetMainBusy(1);
  LogLine(Text("IDS_STR_SNMP_OFF_AGAIN"));
  if (!SwitchSnmpOff(FALSE)) return FlowLeaving::kLeftOpen;
  const std::vector<CFlowRecord::Device> stillOn = Record().OpenDevices();
  LogStillOnLine(stillOn);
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
  CString macs;
  for (const CFlowRecord::Device& device : stillOn) macs += (macs.IsEmpty() ? "" : ", ") + device.mac;
  Log("IDS_STR_SNMP_STILL_ON", {int(stillOn.size()), macs});
}

void CApplyPage::TellStillOn(const std::vector<CFlowRecord::Device>& stillOn) {
  const CString names = NameDevices(stillOn, Text("IDS_MSG_SNMP_STILL_ON_DEVICE"));
  ShowSkinMessage(FormatLangText(Text("IDS_MSG_SNMP_STILL_ON"), {names}), FALSE);
}
