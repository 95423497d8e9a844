#include "SetAsideAnswers.h"

#include <climits>
#include <cstdio>

void SetAsideAnswers::Clear() {
  m_entries.clear();
  // The buckets of a flooded scan go too.
  std::unordered_set<std::string>().swap(m_macs);
  m_nUnremembered = 0;
}

void SetAsideAnswers::Add(const Entry& entry) {
  const std::string& mac = entry.mac.str();
  if (m_macs.count(mac)) return;
  if (int(m_macs.size()) >= kRememberedMacs) {
    if (m_nUnremembered == 0)
      std::fprintf(stderr, "Trellian: discovery: %d MACs set aside in this scan; later answers are counted only\n",
                   kRememberedMacs);
    if (m_nUnremembered < INT_MAX - kRememberedMacs) ++m_nUnremembered;
    return;
  }
  m_macs.insert(mac);
  if (int(m_entries.size()) < kKeptEntries) m_entries.push_back(entry);
  std::fprintf(stderr, "Trellian: discovery: set aside %s\n", (m_describe ? m_describe(entry) : entry.mac).GetString());
}
