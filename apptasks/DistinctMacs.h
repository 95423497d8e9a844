// MACs counted once each, in bounded memory: a scan counts what it cannot
// list or use without letting a flood of answers grow its memory. Up to
// kRemembered MACs are told apart in a hash set; past that a MAC can no
// longer be told from one already counted, and each answer is counted.
#pragma once

#include <string>
#include <unordered_set>

#include "afx.h"

class DistinctMacs {
 public:
  // A broadcast domain the scan reaches holds no more hosts than a /16
  // subnet: beyond that many distinct MACs an answer is surely bogus.
  static constexpr int kRemembered = 65536;

  enum Added { kAgain, kFirst, kPastMemory };
  // kAgain: counted before, not again; kFirst: counted and remembered;
  // kPastMemory: counted, though it may have been counted before.
  Added Add(const CString& mac);
  int Count() const { return int(m_macs.size()) + m_nPastMemory; }
  // The MAC is remembered (a MAC counted past memory is not).
  bool Contains(const CString& mac) const { return m_macs.count(mac.str()) != 0; }
  // Uncounts a remembered MAC; one counted past memory stays counted.
  void Forget(const CString& mac) { m_macs.erase(mac.str()); }
  // Some MAC was counted without being remembered.
  bool PastMemory() const { return m_nPastMemory > 0; }
  void Clear();

 private:
  std::unordered_set<std::string> m_macs;
  int m_nPastMemory = 0;
};
