// The showing's record of what it may have left open.
#include "CFlowRecord.h"

#include <algorithm>

#include "FormatLangText.h"

// Joins the addresses with " or " between them: a single address comes back alone, and an empty
// list gives an empty string.
CString CFlowRecord::Device::Where() const {
  CString where;
  for (const CString& address : addresses) where += (where.IsEmpty() ? "" : " or ") + address;
  return where;
}

// Linear search by exact CString comparison; the first match wins. The pointer points into m_open
// and is valid only until m_open next grows or shrinks, so it is used under the same lock that
// found it.
const CFlowRecord::Device* CFlowRecord::Held(const CString& mac) const {
  for (const Device& device : m_open)
    if (device.mac == mac) return &device;
  return nullptr;
}

// Reuses the const search. Casting away const is sound here because this overload is only reached
// through a non-const record.
CFlowRecord::Device* CFlowRecord::Held(const CString& mac) {
  return const_cast<Device*>(static_cast<const CFlowRecord*>(this)->Held(mac));
}

// Keeps the order the addresses were learnt in and skips one already there, so repeated reports
// add nothing.
void CFlowRecord::AddAddress(Device& device, const CString& address) {
  if (std::find(device.addresses.begin(), device.addresses.end(), address) == device.addresses.end())
    device.addresses.push_back(address);
}

// Drops any earlier copy, then inserts at the front, so no password appears twice. Example: {p1,
// p2, p3} with p3 becomes {p3, p1, p2}.
void CFlowRecord::PutFirst(Device& device, const CString& password) {
  std::vector<CString>& passwords = device.passwords;
  passwords.erase(std::remove(passwords.begin(), passwords.end(), password), passwords.end());
  passwords.insert(passwords.begin(), password);
}

void CFlowRecord::Opened(const CString& mac, const CString& address, const CString& password) {
  std::lock_guard<std::mutex> lock(m_lock);
  Device* device = Held(mac);
  // A new device starts as kMayBeOn with no addresses or passwords. The pointer from emplace_back
  // is used before m_open can change again.
  if (!device) device = &m_open.emplace_back(Device{mac, {}, {}});
  // Opening it again makes it part of the group now in work, undoing the mark GroupRunStarts left.
  device->earlierGroup = false;
  // An empty address is not recorded, but the password still goes first.
  if (!address.IsEmpty()) AddAddress(*device, address);
  PutFirst(*device, password);
}

void CFlowRecord::MayAnswerAt(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  // An unknown MAC is ignored: only held devices learn addresses.
  if (Device* device = Held(mac)) AddAddress(*device, address);
}

void CFlowRecord::AnswersAt(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Replaces every candidate address with the single one it was seen at.
  if (Device* device = Held(mac)) device->addresses = {address};
}

void CFlowRecord::MayBeKeyedWith(const CString& mac, const CString& password) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (Device* device = Held(mac)) PutFirst(*device, password);
}

void CFlowRecord::Closed(const CString& mac) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Removes every entry under the MAC; a MAC not held changes nothing.
  m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [&](const Device& d) { return d.mac == mac; }),
               m_open.end());
}

void CFlowRecord::NotClosed(const CString& mac, Device::LeftOn why) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The latest pass's finding overwrites any earlier one.
  if (Device* device = Held(mac)) device->leftOn = why;
}

std::vector<CFlowRecord::Device> CFlowRecord::OpenDevices() const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Returns a copy taken under the lock, so callers can walk it while the task threads keep
  // changing the record.
  return m_open;
}

BOOL CFlowRecord::Find(const CString& mac, Device& device) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const Device* held = Held(mac);
  // The out parameter is written only when the MAC is held; otherwise it keeps what the caller put
  // in it.
  if (held) device = *held;
  return held != nullptr;
}

BOOL CFlowRecord::IsEmpty() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_open.empty();
}

void CFlowRecord::MemberFailed(const CString& mac, const CString& address) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Only a MAC's first failure is kept, with the address given then; later reports of the same MAC
  // are dropped.
  for (const Device& failed : m_failed)
    if (failed.mac == mac) return;
  m_failed.push_back(Device{mac, {address}, {}});
}

void CFlowRecord::GroupRunStarts() {
  std::lock_guard<std::mutex> lock(m_lock);
  // Failures are cleared and every held device is marked; the devices stay held.
  m_failed.clear();
  for (Device& device : m_open) device.earlierGroup = true;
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

CString MacText(const CString& mac) {
  CString text;
  // Takes six two-character pieces with colons between them. Example: "000D88C00001" gives "00",
  // "0D", "88", "C0", "00", "01", joined as "00:0D:88:C0:00:01".
  for (int i = 0; i < 12; i += 2) text += (i ? ":" : "") + mac.Mid(i, 2);
  return text;
}

CString NameDevices(const std::vector<CFlowRecord::Device>& devices, const CString& format) {
  CString names;
  for (const CFlowRecord::Device& device : devices) {
    // A newline goes between lines and none after the last.
    if (!names.IsEmpty()) names += "\n";
    // The format receives the joined addresses first and the colon MAC second.
    names += FormatLangText(format, {device.Where(), MacText(device.mac)});
  }
  return names;
}

std::vector<StillOnKind> StillOnKinds(const std::vector<CFlowRecord::Device>& stillOn) {
  using LeftOn = CFlowRecord::Device::LeftOn;
  // Static, so the StillOnTexts pointers handed out stay valid for the whole program.
  static const struct {
    LeftOn leftOn;
    StillOnTexts texts;
  } kKinds[] = {
      {LeftOn::kRefused, {"IDS_STR_SNMP_STILL_ON", "IDS_MSG_SNMP_IS_ON_DEVICE", "IDS_UI_DONE_STILL_ON"}},
      {LeftOn::kNotReached,
       {"IDS_STR_SNMP_NOT_SWITCHED_OFF", "IDS_MSG_SNMP_NOT_SWITCHED_OFF_DEVICE", "IDS_UI_DONE_NOT_SWITCHED_OFF"}},
      {LeftOn::kMayBeOn, {"IDS_STR_SNMP_MAY_BE_ON", "IDS_MSG_SNMP_MAY_BE_ON_DEVICE", "IDS_UI_DONE_MAY_BE_ON"}},
  };
  std::vector<StillOnKind> kinds;
  // The table's order fixes the output order. Example: one kRefused and two kMayBeOn devices give
  // two kinds, refused with one device and then may-be-on with two.
  for (const auto& kind : kKinds) {
    StillOnKind some{&kind.texts, {}};
    for (const CFlowRecord::Device& device : stillOn)
      if (device.leftOn == kind.leftOn) some.devices.push_back(device);
    if (!some.devices.empty()) kinds.push_back(some);
  }
  return kinds;
}
