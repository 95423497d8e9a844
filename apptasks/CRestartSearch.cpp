#include "CRestartSearch.h"

#include "CDiscoveryTask.h"
#include "CVHException.h"
#include "WizardTables.h"

namespace {

const unsigned long kTryTimeout = 250;  // units of 10 ms: a LAN answers well within it
const int kTries = 8;

// `when` has come at `now`, on a clock that wraps.
bool Reached(DWORD when, DWORD now) { return LONG(now - when) >= 0; }

// The address at which an answer shows the device `mac`; empty for a
// failure status, another device's answer, or an answer that names no
// device that can be configured.
CString AnswerAddress(int code, basicVarList* list, const CString& mac) {
  CDeviceRecord found;
  if (code != 0 || !RecordFromAnswer(list, CDiscoveryTask::kBroadcast, found, nullptr) ||
      found.m_strMac.CompareNoCase(mac) != 0)
    return CString();
  return found.m_strIp;
}

}  // namespace

CRestartSearch::CRestartSearch(AlQUAVClient* client, const CString& mac, SettledProc settled, void* owner)
    : m_pClient(client), m_strMac(mac), m_pfnSettled(settled), m_pOwner(owner) {}

void CRestartSearch::Begin(const CString& oldIp, const CString& newIp) {
  ++m_nGeneration;
  m_strOldIp = oldIp;
  m_strNewIp = newIp;
  m_nRestartOver = GetTickCount() + DWORD(kRestartSeconds) * 1000;
  m_nTriesLeft = kTries;
  m_bSearching = TRUE;
  if (!m_bTryOut) SendTry();
}

void CRestartSearch::SendTry() {
  m_list = QUAVVarlist(kBroadcastDiscoveryTable);
  m_list.SetSecurityMode(QUAV_SECURITY_NONE, "");
  m_list.SetCommand(QUAV_CMD_DISCOVER);
  try {
    m_pClient->SendRequest(m_strMac, &m_list, OnAnswer, kTryTimeout, this);
  } catch (CVHException* e) {
    const CString text = e->GetMessage();
    delete e;
    Settle(CString(), text);
    return;
  }
  m_bTryOut = TRUE;
  m_nTryGeneration = m_nGeneration;
}

void CRestartSearch::OnAnswer(VhQUAVError* error, basicVarList* list, void* user) {
  static_cast<CRestartSearch*>(user)->Answered(error->code, list);
}

void CRestartSearch::Answered(int code, basicVarList* list) {
  const BOOL current = m_bSearching && m_nTryGeneration == m_nGeneration;
  const DWORD now = GetTickCount();
  if (code == QUAV_TIMEOUT) {
    m_bTryOut = FALSE;
    if (!m_bSearching) return;
    if (current && Reached(m_nRestartOver, now) && --m_nTriesLeft <= 0)
      Settle(CString());
    else
      SendTry();  // the next try, or the first of a search begun while this one was out
    return;
  }
  if (!current) return;
  const CString found = AnswerAddress(code, list, m_strMac);
  if (found.IsEmpty()) return;  // not this device's answer; the try collects on
  const BOOL restarted = found == m_strNewIp && m_strNewIp != m_strOldIp;
  if (restarted || Reached(m_nRestartOver, now)) Settle(found);
}

void CRestartSearch::Settle(const CString& found, const CString& failure) {
  m_bSearching = FALSE;
  m_pfnSettled(found, failure, m_pOwner);  // last: the owner may begin again
}
