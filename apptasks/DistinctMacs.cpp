/*
 * Counts distinct MACs within a bound: a known MAC only gains marks, and past the bound new ones
 * are tallied in a counter rather than stored.
 */
#include "DistinctMacs.h"

#include <climits>

DistinctMacs::Added DistinctMacs::Add(const CString& mac, unsigned marks) {
  const auto found = m_macs.find(mac.str());
  if (found != m_macs.end()) {
    found->second |= marks;
    return kAgain;
  }
  if (int(m_macs.size()) >= m_nBound) {
    // Capped so Count, the map size plus this tally, stays within int.
    if (m_nPastMemory < INT_MAX - m_nBound) ++m_nPastMemory;
    return kPastMemory;
  }
  m_macs.emplace(mac.str(), marks);
  return kFirst;
}

unsigned DistinctMacs::Marks(const CString& mac) const {
  const auto found = m_macs.find(mac.str());
  return found == m_macs.end() ? 0 : found->second;
}

void DistinctMacs::Clear() {
  // The buckets of a flooded scan go too.
  std::unordered_map<std::string, unsigned>().swap(m_macs);
  m_nPastMemory = 0;
}
