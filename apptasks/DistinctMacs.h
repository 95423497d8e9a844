// MACs counted once each, in bounded memory: a scan counts what it cannot
// list or use without letting a flood of answers grow its memory. Up to
// kRemembered MACs (fewer where a test sets a smaller bound) are told apart
// in a hash map, each with the marks its owner gave it; past that a MAC can
// no longer be told from one already counted: each of its answers is
// counted, and its marks are lost. Once full, the map stays full until
// Clear, so a remembered MAC holds every mark it was given.
#pragma once

#include <string>
#include <unordered_map>

#include "afx.h"

class DistinctMacs {
 public:
  // A broadcast domain the scan reaches holds no more hosts than a /16
  // subnet: beyond that many distinct MACs an answer is surely bogus.
  static constexpr int kRemembered = 65536;

  enum Added { kAgain, kFirst, kPastMemory };
  // kAgain: counted before, not again; kFirst: counted and remembered;
  // kPastMemory: counted, though it may have been counted before. The marks
  // are added to those of a remembered MAC.
  Added Add(const CString& mac, unsigned marks = 0);
  int Count() const { return Remembered() + m_nPastMemory; }
  int Remembered() const { return int(m_macs.size()); }
  // The MAC is remembered (a MAC counted past memory is not).
  bool Contains(const CString& mac) const { return m_macs.count(mac.str()) != 0; }
  // The marks of a remembered MAC; 0 for one that is not.
  unsigned Marks(const CString& mac) const;
  // Some MAC was counted without being remembered.
  bool PastMemory() const { return m_nPastMemory > 0; }
  void Clear();
  // Calls f(mac, marks) for every remembered MAC.
  template <class F>
  void ForEach(F f) const {
    for (const auto& entry : m_macs) f(entry.first, entry.second);
  }
  // How many MACs are told apart (a test makes it small to reach the bound).
  void SetBound(int bound) { m_nBound = bound; }

 private:
  std::unordered_map<std::string, unsigned> m_macs;
  int m_nPastMemory = 0;
  int m_nBound = kRemembered;
};
