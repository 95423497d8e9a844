#include "CDiscoveryTask.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "DelayPumpMessages.h"
#include "InputChecks.h"
#include "WizardTables.h"

namespace {

const unsigned long kBroadcastTimeout = 500;  // units of 10 ms
const unsigned long kListenTimeout = 2000;
const char kEveryDevice[] = "ffffffffffff";

// Where the sub-values of an answer go, in the order of the mode's response list.
typedef CString CDeviceRecord::*RecordField;
const RecordField kBroadcastFields[] = {
    &CDeviceRecord::m_strModel,    &CDeviceRecord::m_strFirmware, &CDeviceRecord::m_strMac,
    &CDeviceRecord::m_strIp,       &CDeviceRecord::m_strNetmask,  &CDeviceRecord::m_strLocation,
    &CDeviceRecord::m_strSnmpStatus,
};
const RecordField kListenFields[] = {
    &CDeviceRecord::m_strModel,           &CDeviceRecord::m_strFirmware,
    &CDeviceRecord::m_strMac,             &CDeviceRecord::m_strIp,
    &CDeviceRecord::m_strNetmask,         &CDeviceRecord::m_strLocation,
    &CDeviceRecord::m_strGroupFullStatus, &CDeviceRecord::m_strRole,
    &CDeviceRecord::m_strDiscoverNumber,  &CDeviceRecord::m_strCfgVersion,
    &CDeviceRecord::m_strGroupName,       &CDeviceRecord::m_strGroupStatus,
    &CDeviceRecord::m_strGroupPassword,   &CDeviceRecord::m_strOriginalRole,
    &CDeviceRecord::m_strSnmpStatus,
};

}  // namespace

BOOL RecordFromAnswer(basicVarList* list, int mode, CDeviceRecord& record, SetAsideAnswers::Entry* why) {
  const RecordField* fields = mode == CDiscoveryTask::kBroadcast ? kBroadcastFields : kListenFields;
  const int fieldCount =
      mode == CDiscoveryTask::kBroadcast ? int(std::size(kBroadcastFields)) : int(std::size(kListenFields));
  const int n = list->GetResponseItemCount(0);
  // Texts that are shown go on one line; the group password is compared,
  // never shown, and is kept as it came.
  for (int i = 0; i < n && i < fieldCount; ++i) {
    const CString value = list->GetResponseItemValue(0, i);
    record.*fields[i] = fields[i] == &CDeviceRecord::m_strGroupPassword ? value : OneLineText(value);
  }
  const CString& mac = record.m_strMac;
  const CString& ip = record.m_strIp;
  const CString& netmask = record.m_strNetmask;
  SetAsideAnswers::Entry aside;
  if (n < 0 || mac.IsEmpty())
    aside = {};
  else if (!IsDeviceMacText(mac))
    aside = {mac, SetAsideAnswers::kNotDeviceMac, {}};
  else if (!IsUnicastAddressText(ip))
    aside = {mac, SetAsideAnswers::kNotHostAddress, {ip}};
  // A device's netmask is a run of ones from the top, and its address a host
  // of that subnet; neither answer names a gateway.
  else if (!IsValidNetmaskText(netmask))
    aside = {mac, SetAsideAnswers::kNotNetmask, {netmask}};
  else if (!IsValidHostIp(ip, netmask))
    aside = {mac, SetAsideAnswers::kNotHostOfSubnet, {ip, netmask}};
  else
    return TRUE;
  if (why) *why = aside;
  return FALSE;
}

CDiscoveryTask::CDiscoveryTask(int mode)
    : m_nTimeout(mode == kBroadcast ? kBroadcastTimeout : kListenTimeout),
      m_nMode(mode),
      m_pClient(new CQUAVTaskClient) {
  try {
    if (mode == kBroadcast)
      m_pClient->SetRequestMode(0, "");
    else
      m_pClient->SetRequestMode_Listen("", QUAV_LISTEN_PORT);
  } catch (CVHException*) {
    delete m_pClient;
    throw;
  }
}

// Pending requests are dropped, not awaited: their answers would be handled
// by a task that is going away.
CDiscoveryTask::~CDiscoveryTask() {
  m_pClient->CancelAll();
  m_list.Clear();
  delete m_pClient;
}

void CDiscoveryTask::ClearSeenMacs() {
  m_seenMacs.RemoveAll();
  std::unordered_set<std::string>().swap(m_seenMacSet);
}

void CDiscoveryTask::AddSeenMac(const CString& mac) {
  if (int(m_seenMacSet.size()) >= kMostScannedDevices || !m_seenMacSet.insert(mac.str()).second) return;
  m_seenMacs.AddTail(mac);
}

void CDiscoveryTask::Forget(void* owner) {
  if (m_pOwner != owner) return;
  m_pfnResult = nullptr;
  m_pOwner = nullptr;
  m_pSetAside = nullptr;
}

void CDiscoveryTask::StartListen() { m_pClient->StartListen(); }
void CDiscoveryTask::StopListen() { m_pClient->StopListen(); }

void CDiscoveryTask::Run(DiscoveryResultProc proc, void* owner, SetAsideAnswers* aside) {
  m_bDone = FALSE;
  m_pfnResult = proc;
  m_pOwner = owner;
  m_pSetAside = aside;
  try {
    m_list = QUAVVarlist(m_nMode == kBroadcast ? kBroadcastDiscoveryTable : kListenDiscoveryTable);
    NameSeenMacs();
    m_list.SetSecurityMode(QUAV_SECURITY_NONE, "");
    if (m_nMode == kBroadcast) {
      m_list.SetCommand(QUAV_CMD_DISCOVER);
      m_pClient->SendRequest(kEveryDevice, &m_list, OnResponse, m_nTimeout, this);
    } else {
      m_list.SetCommand(QUAV_CMD_ANNOUNCE);
      m_pClient->Listen(QUAV_LISTEN_PORT, kEveryDevice, &m_list, OnResponse, m_nTimeout, this, 0, "");
    }
  } catch (CVHException* e) {
    ShowQUAVFailure(e);
    End(-1);
    return;
  }
  while (!m_bAsync && !m_bDone) DelayPumpMessages(200);
}

// The seen MACs go into the request, the first heard first, as long as the
// request stays within what the client sends: past about 680 MACs it would
// not, and the request would fail instead of going out.
void CDiscoveryTask::NameSeenMacs() {
  std::vector<BYTE> buffer(QUAV_MAX_REQUEST_SIZE);
  m_list.SetCommand(QUAV_CMD_DISCOVER);  // the items a Discover carries
  const int tableBytes = m_list.PutValuesToBuff(buffer.data(), int(buffer.size()));
  int room = QUAV_MAX_REQUEST_SIZE - QUAV_HEADER_SIZE - std::max(tableBytes, 0);
  for (POSITION pos = m_seenMacs.GetHeadPosition(); pos;) {
    const CString& mac = m_seenMacs.GetNext(pos);
    if (mac.IsEmpty()) continue;
    const int itemBytes = m_list.PutValueToBuffer(1, "0007", 14, mac, buffer.data(), room);
    if (itemBytes == QUAV_BAD_PACKET) break;  // no room left
    if (itemBytes < 0) continue;            // no MAC a device could have
    room -= itemBytes;
    int index = m_list.Append(1, "0007", "MacAddress", 14, QUAV_WRITE, nullptr, nullptr) - 1;
    m_list[index]->value = mac;
  }
}

void CDiscoveryTask::OnResponse(VhQUAVError* error, basicVarList* list, void* user) {
  auto* task = static_cast<CDiscoveryTask*>(user);
  // One device's refusal says nothing of the others: the scan goes on.
  if (error->code != 0 && error->code != QUAV_TIMEOUT && !error->extra.IsEmpty()) {
    task->SetAside({error->extra, SetAsideAnswers::kRefused, {QUAVFailureText(error->message)}});
    return;
  }
  task->HandleResponse(error->code, list);
}

void CDiscoveryTask::HandleResponse(int code, basicVarList* list) {
  if (code == QUAV_TIMEOUT) {
    if (m_nRetries > 0) {
      --m_nRetries;
      Run(m_pfnResult, m_pOwner, m_pSetAside);
    } else {
      End(1);
    }
  } else if (code != 0) {
    End(-1);
  } else {
    ReportDevice(list);
  }
}

void CDiscoveryTask::ReportDevice(basicVarList* list) {
  CDeviceRecord record;
  SetAsideAnswers::Entry why;
  if (!RecordFromAnswer(list, m_nMode, record, &why)) {
    if (!why.mac.IsEmpty()) SetAside(why);
    return;
  }
  AddSeenMac(record.m_strMac);
  if (m_pfnResult) m_pfnResult(0, &record, m_pOwner);
}

void CDiscoveryTask::SetAside(const SetAsideAnswers::Entry& entry) {
  if (m_pSetAside) m_pSetAside->Add(entry);
}

void CDiscoveryTask::End(int status) {
  m_bDone = TRUE;
  if (m_pfnResult) m_pfnResult(status, nullptr, m_pOwner);
}
