// CFlowRecord: what one showing of a flow may have left open on the devices,
// and which members failed a step of the group's runs.
//
// A device is held from the moment an SNMP-on Set goes out to it, or the
// first pass finds SNMP on there and uses it, whatever comes back: a Set
// whose answers were lost may have taken effect. It keeps every address it
// may answer at (before and after a set-IP whose outcome is unknown) and
// every password that may key its QUAV requests (its own, the group's old,
// the group's new), the likeliest first. It leaves only when its switch-off
// is confirmed, by an answer or by a read that shows SNMP off.
//
// The frame owns one record per showing and hands it to its pages; it
// outlives Back and later first runs, so that a group the operator went back
// from is still switched off at whichever end the showing comes to, and it
// is cleared when the flow is left. The device tasks report on their own
// threads, so every operation takes the record's lock.
#pragma once

#include <mutex>
#include <vector>

#include "afx.h"

class CFlowRecord {
 public:
  struct Device {
    CString mac;
    std::vector<CString> addresses;  // in the order learnt; a single one once it is known
    std::vector<CString> passwords;  // the likeliest first
    // What the last pass that tried it, and could not switch it off, learnt.
    enum class LeftOn {
      kMayBeOn,     // nothing: no pass tried it, or none had an answer from it
      kRefused,     // it answered the switch-off with a refusal: SNMP is on
      kNotReached,  // it answered the reads, never the switch-off, and has SNMP on
    };
    LeftOn leftOn = LeftOn::kMayBeOn;
    // Held since before the first run of the group now in work: it was
    // switched on for a group the operator went back from.
    bool earlierGroup = false;
    // The addresses as the log and the boxes name them: "a or b" while it is
    // not known which one it answers at.
    CString Where() const;
  };

  // SNMP may be on at the device from now on; `password` keyed the request
  // and is tried first. A device already held learns the address and the
  // password.
  void Opened(const CString& mac, const CString& address, const CString& password);
  // A set-IP went out: it may answer at `address` as well.
  void MayAnswerAt(const CString& mac, const CString& address);
  // It was seen at `address`, and only there.
  void AnswersAt(const CString& mac, const CString& address);
  // A write of its login went out: `password` may key it from now on and is
  // tried first.
  void MayBeKeyedWith(const CString& mac, const CString& password);
  // Its switch-off was confirmed.
  void Closed(const CString& mac);
  // A pass could not switch it off, and learnt `why`.
  void NotClosed(const CString& mac, Device::LeftOn why);
  // The devices still held, in the order they were opened.
  std::vector<Device> OpenDevices() const;
  // The device held under `mac`; FALSE when none is.
  BOOL Find(const CString& mac, Device& device) const;
  BOOL IsEmpty() const;

  // A member failed a step of this group's runs; its first address is kept.
  void MemberFailed(const CString& mac, const CString& address);
  // A first run of a group starts: the failures so far were another
  // group's, and so is every device held so far until it is opened again.
  void GroupRunStarts();
  // The members that failed, in the order they failed: MAC and address.
  std::vector<Device> FailedMembers() const;

  // The showing is over.
  void Clear();

 private:
  // Callers hold the lock.
  const Device* Held(const CString& mac) const;
  Device* Held(const CString& mac);
  static void AddAddress(Device& device, const CString& address);
  static void PutFirst(Device& device, const CString& password);

  mutable std::mutex m_lock;
  std::vector<Device> m_open;
  std::vector<Device> m_failed;
};

// A MAC as the operator reads it: "000D88C00001" as "00:0D:88:C0:00:01".
CString MacText(const CString& mac);
// A line per device, each `format` with its addresses and its MAC in the colon form.
CString NameDevices(const std::vector<CFlowRecord::Device>& devices, const CString& format);
// How the operator is told of one kind of device left on, as language keys:
// in the pass's last lines (a count and the MACs), in the box after a
// leaving pass (a line per device: its addresses and MAC) and on the
// completion page (a heading over the names).
struct StillOnTexts {
  LPCTSTR line, box, page;
};
// The devices left on, kind by kind in the order they are told: those that
// refused, those the switch-off never reached, those that did not answer;
// only the kinds that have a device.
struct StillOnKind {
  const StillOnTexts* texts;
  std::vector<CFlowRecord::Device> devices;
};
std::vector<StillOnKind> StillOnKinds(const std::vector<CFlowRecord::Device>& stillOn);
