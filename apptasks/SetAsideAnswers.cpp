/*
 * Sets an answer aside once per MAC: the DistinctMacs verdict drops a repeat, warns once when
 * memory is full, or keeps the entry and logs it in the describer's words.
 */
#include "SetAsideAnswers.h"

#include <cstdio>

void SetAsideAnswers::Clear() {
  m_entries.clear();
  m_macs.Clear();
  m_bFullSaid = false;
}

void SetAsideAnswers::Add(const Entry& entry) {
  switch (m_macs.Add(entry.mac)) {
    case DistinctMacs::kAgain:
      return;
    case DistinctMacs::kPastMemory:
      if (!m_bFullSaid)
        std::fprintf(stderr, "Trellian: discovery: %d MACs set aside in this scan; later answers are counted only\n",
                     kRememberedMacs);
      m_bFullSaid = true;
      return;
    case DistinctMacs::kFirst:
      break;
  }
  // Past kKeptEntries a new MAC is still logged but not kept.
  if (int(m_entries.size()) < kKeptEntries) m_entries.push_back(entry);
  std::fprintf(stderr, "Trellian: discovery: set aside %s\n", (m_describe ? m_describe(entry) : entry.mac).GetString());
}
