// The answers a scan set aside: answers that name no device the wizard could
// address safely, and devices that refused the search. A scan page owns one
// list, empties it when its scan starts and hands it to both discovery tasks,
// so that a MAC set aside by both, or again after a resend, is one entry, and
// nothing outlives the scan it tells of.
//
// A flood of bogus answers costs bounded memory and time: MACs are counted
// as they arrive (DistinctMacs: at most kRememberedMacs told apart), and only
// the first kKeptEntries keep their words, more than a page's result box
// shows. Each MAC remembered is written once to standard error, in the words
// the owner's describer gives; the set's filling up is written once.
#pragma once

#include <functional>
#include <vector>

#include "DistinctMacs.h"
#include "afx.h"

class SetAsideAnswers {
 public:
  enum Reason {
    kNotDeviceMac,     // not 12 hex digits, or the broadcast or zero MAC
    kNotHostAddress,   // details: the address
    kNotNetmask,       // details: the netmask
    kNotHostOfSubnet,  // details: the address, the netmask
    kRefused,          // details: the device's failure
    kReasonCount
  };
  struct Entry {
    CString mac;
    Reason reason = kNotDeviceMac;
    CString details[2];  // what the reason's words name after the MAC, in their order
  };
  using Describer = std::function<CString(const Entry&)>;

  static constexpr int kRememberedMacs = DistinctMacs::kRemembered;
  static constexpr int kKeptEntries = 16;

  explicit SetAsideAnswers(Describer describe) : m_describe(std::move(describe)) {}

  void Clear();
  void Add(const Entry& entry);
  // The first entries, one per MAC, in the order they came.
  const std::vector<Entry>& Entries() const { return m_entries; }
  // The MACs remembered and the answers that came after the set was full.
  int Count() const { return m_macs.Count(); }

 private:
  Describer m_describe;
  std::vector<Entry> m_entries;
  DistinctMacs m_macs;
  bool m_bFullSaid = false;
};
