// Finds the access points of the local network over QUAV and reports each one
// as a device record. Mode 1 broadcasts one Discover request and collects the
// answers for 5 s; mode 0 listens on UDP port 55000 for the announcements that
// group members send by themselves, for 20 s. The first time-out of a task's
// life is retried once, with the devices already heard listed in the request
// so that they keep quiet: as many as one request holds (about 680), the
// first heard; on a larger LAN the others answer again, and the owner takes
// their answers as repeats. A device that answers with a failure status, and
// an answer that names no valid device, is set aside in the owner's list
// (SetAsideAnswers); the scan goes on for the others.
//
// Everything runs on the thread that created the task: the client's window
// drives the answer handler, which calls the owner's DiscoveryResultProc.
#pragma once

#include "CDeviceRecord.h"
#include "DeviceTask.h"
#include "SetAsideAnswers.h"

#include <string>
#include <unordered_set>

// The most devices one scan lists, and the most MACs a task remembers as
// heard: 4,096. A group is at most 32 access points on one Ethernet segment,
// one broadcast domain. Networks keep a broadcast domain well within a /20
// (4,094 hosts): beyond that, the broadcasts of its hosts load every one of
// them; and access points are a small part of a segment's hosts. More
// distinct devices than this answering one scan are a flood, forged or
// broken: they are counted, not listed, so that the lists, the result and
// the next page keep the size of a real LAN.
const int kMostScannedDevices = 4096;

// Status 0: one device; the record lives only for the call (the owner copies
// it). Status 1: the scan is finished. Status -1: it failed; no record.
typedef int (*DiscoveryResultProc)(int status, CDeviceRecord* record, void* owner);

// The record of one answer (a Discover answer, mode 1, or an announcement,
// mode 0), its device texts on one line. FALSE, with the answer's MAC and the
// reason in `why`, for an answer that names no device that can be
// configured: a MAC that is not 12 hex digits (or the broadcast MAC), an
// address that is not a unicast IPv4 host address, a netmask that is not a
// run of ones from the top, or an address that is its subnet's network or
// broadcast address. An answer without a response list or a MAC leaves the
// MAC in `why` empty: it is noise, not worth naming. MACs come upper-case
// from the QUAV library's decoder, as every list of the program compares them.
BOOL RecordFromAnswer(basicVarList* list, int mode, CDeviceRecord& record, SetAsideAnswers::Entry* why);

class CDiscoveryTask {
 public:
  enum Mode { kListen = 0, kBroadcast = 1 };

  // A failure to set up the client (port 55000 taken, in listen mode) is the
  // creator's CVHException.
  explicit CDiscoveryTask(int mode);
  ~CDiscoveryTask();
  CDiscoveryTask(const CDiscoveryTask&) = delete;
  CDiscoveryTask& operator=(const CDiscoveryTask&) = delete;

  // Starts a scan. What it sets aside goes into `aside` (null: nowhere),
  // which the owner keeps until the task forgets it.
  void Run(DiscoveryResultProc proc, void* owner, SetAsideAnswers* aside = nullptr);
  void ClearSeenMacs();
  // Remembers a MAC heard, once, while fewer than kMostScannedDevices are.
  void AddSeenMac(const CString& mac);
  // The owner is going away: the running scan reports nothing more to it,
  // and sets nothing more aside in its list.
  void Forget(void* owner);
  void StartListen();
  void StopListen();

  BOOL IsDone() const { return m_bDone; }
  const CStringList& SeenMacs() const { return m_seenMacs; }
  // 0: Run waits, pumping messages, until the scan is done.
  void SetAsync(BOOL async) { m_bAsync = async; }

 private:
  static void OnResponse(VhQUAVError* error, basicVarList* list, void* user);
  void HandleResponse(int code, basicVarList* list);
  void ReportDevice(basicVarList* list);
  void End(int status);
  void SetAside(const SetAsideAnswers::Entry& entry);
  void NameSeenMacs();

  DiscoveryResultProc m_pfnResult = nullptr;
  void* m_pOwner = nullptr;
  SetAsideAnswers* m_pSetAside = nullptr;
  BOOL m_bAsync = TRUE;
  unsigned long m_nTimeout;
  int m_nRetries = 1;
  BOOL m_bDone = FALSE;
  int m_nMode;
  CStringList m_seenMacs;  // in the order heard
  std::unordered_set<std::string> m_seenMacSet;
  CQUAVTaskClient* m_pClient;
  QUAVVarlist m_list;
};
