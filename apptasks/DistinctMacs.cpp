#include "DistinctMacs.h"

#include <climits>

DistinctMacs::Added DistinctMacs::Add(const CString& mac) {
  if (m_macs.count(mac.str())) return kAgain;
  if (int(m_macs.size()) >= kRemembered) {
    if (m_nPastMemory < INT_MAX - kRemembered) ++m_nPastMemory;
    return kPastMemory;
  }
  m_macs.insert(mac.str());
  return kFirst;
}

void DistinctMacs::Clear() {
  // The buckets of a flooded scan go too.
  std::unordered_set<std::string>().swap(m_macs);
  m_nPastMemory = 0;
}
