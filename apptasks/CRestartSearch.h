// Looks for one access point by its MAC after it was asked to restart and
// the answer never came: the set-IP task's restart after a new address, and
// the apply engine's SNMP restart. It tells its owner the address the device
// answered from, or that it was not found.
//
// Each try is a Discover sent to that MAC alone, which only that device
// answers, collecting answers for 2.5 s; the tries follow one another from
// Begin on. A device that answers at its new address has restarted (nothing
// else answers there) and is taken at once. An answer from anywhere else, its
// old address among them (the only one when the restart keeps the address),
// counts only once the restart time is over: until then a device that has
// not yet restarted answers there too. After that time the search gives up
// when kTries more tries have gone unanswered. Tries are counted, not time,
// so that a while in which the thread is held elsewhere (a synchronous
// request of the apply chain) costs the device one try at most.
//
// Everything runs on the thread of the client, which the owner gives and
// keeps alive; before the search goes, the owner drops the client's requests
// (CancelAll) or deletes the client. The search owns its variable list. Begin
// supersedes the search before it: a try of that one still out (a Discover
// collects until its time-out) reports nothing, and the new search's first
// try goes out when that try ends, since it would reuse the list.
#pragma once

#include "AlQUAVClient.h"

class CRestartSearch {
 public:
  // The time a restarting access point is given to come back, wherever the
  // program restarts one.
  static constexpr int kRestartSeconds = 50;

  // Called once per Begin, last thing of the search: `found` is the address
  // the device answered from, empty when it was not found; `failure` is the
  // QUAV library's text when a try could not be sent. It may Begin again.
  using SettledProc = void (*)(const CString& found, const CString& failure, void* owner);

  CRestartSearch(AlQUAVClient* client, const CString& mac, SettledProc settled, void* owner);
  CRestartSearch(const CRestartSearch&) = delete;
  CRestartSearch& operator=(const CRestartSearch&) = delete;

  // The restart went out about now: the device was at `oldIp` and comes
  // back at `newIp`, the same address when the restart keeps it.
  void Begin(const CString& oldIp, const CString& newIp);
  BOOL Searching() const { return m_bSearching; }

 private:
  static void OnAnswer(VhQUAVError* error, basicVarList* list, void* user);
  void Answered(int code, basicVarList* list);
  void SendTry();
  void Settle(const CString& found, const CString& failure = CString());

  AlQUAVClient* m_pClient;
  CString m_strMac;
  SettledProc m_pfnSettled;
  void* m_pOwner;
  CString m_strOldIp, m_strNewIp;
  QUAVVarlist m_list;
  BOOL m_bSearching = FALSE;
  BOOL m_bTryOut = FALSE;        // a try's Discover is collecting into m_list
  unsigned m_nGeneration = 0;    // counts Begin
  unsigned m_nTryGeneration = 0;  // the search that sent the try out
  DWORD m_nRestartOver = 0;      // tick at which the restart time is over
  int m_nTriesLeft = 0;          // unanswered tries after that before it gives up
};
