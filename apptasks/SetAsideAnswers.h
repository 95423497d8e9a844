// The answers a scan set aside: answers that name no device the wizard could
// address safely, and devices that refused the search. A scan page owns one
// list, empties it when its scan starts and hands it to both discovery tasks,
// so that a MAC set aside by both, or again after a resend, is one entry, and
// nothing outlives the scan it tells of.
//
// A flood of bogus answers costs bounded memory and time: MACs are
// remembered in a hash set as they arrive, at most kRememberedMacs of them,
// and only the first kKeptEntries keep their words, more than a page's result
// box shows. Once the set is full an answer is counted each time it comes, as
// it can no longer be told from one already counted. Each MAC remembered is
// written once to standard error, in the words the owner's describer gives;
// the set's filling up is written once.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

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

  // A broadcast domain the scan reaches holds no more hosts than a /16
  // subnet: beyond that many distinct MACs an answer is surely bogus.
  static constexpr int kRememberedMacs = 65536;
  static constexpr int kKeptEntries = 16;

  explicit SetAsideAnswers(Describer describe) : m_describe(std::move(describe)) {}

  void Clear();
  void Add(const Entry& entry);
  // The first entries, one per MAC, in the order they came.
  const std::vector<Entry>& Entries() const { return m_entries; }
  // The MACs remembered and the answers that came after the set was full.
  int Count() const { return int(m_macs.size()) + m_nUnremembered; }

 private:
  Describer m_describe;
  std::vector<Entry> m_entries;
  std::unordered_set<std::string> m_macs;
  int m_nUnremembered = 0;
};
