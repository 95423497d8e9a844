/*
 * Drives SNMP reads and writes of the single list m_VarList through the global session. Send
 * builds a target and a PDU, records in m_sentItems which item positions went in, and picks get,
 * get-next or set. Get and Set map the status and may parse the answer back into the list with
 * ParseResponse. GetAsync and SetAsync instead keep a context holding a copy of the list in
 * m_contexts and count it in m_nOutstanding. Completions come through SessionCallback to
 * OnResponse, which parses into that copy and calls the user callback. A table is read one row per
 * call: each get-next starts from the cursors the last answer left, until every column has left
 * its subtree.
 */
#include "SnmpRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "CVHException.h"
#include "SnmpValueText.h"
#include "Counter64.h"
#include "DateAndTime.h"
#include "Snmp.h"
#include "SnmpSession.h"
#include "VhString.h"
#include "usm_v3.h"
#include "Clock.h"
#include "afxwin.h"

namespace {

// The longest time the destructor pumps messages while asynchronous requests are still
// outstanding, in milliseconds.
const DWORD kDestroyWaitMs = 6000;

}  // namespace

using namespace snmpvalue;

SnmpRequest::SnmpRequest()
    : m_bUseGetNext(0),
      m_nTimeout(100),
      m_nRetries(1),
      m_nPort(161),
      m_nVersion(0),
      m_nSecurityModel(1),
      m_nSecurityLevel(1),
      m_nAuthProtocol(1),
      m_nPrivProtocol(1),
      m_bEnabled(1),
      m_pTrapCallback(nullptr),
      m_nOutstanding(0),
      m_StringMap(10) {
  // Overwrites most of the initial values above with the shared defaults; m_nRetries,
  // m_bUseGetNext and m_bEnabled are not among them and keep the values set here.
  LoadDefaults();
}

SnmpRequest::~SnmpRequest() {
  // Cleared first so that Get, Set and their asynchronous forms return without sending anything
  // while the object waits.
  m_bEnabled = 0;
  DWORD start = GetTickCount();
  // Dispatches messages, through which completions arrive, until the outstanding count reaches
  // zero or the wait runs out; the unsigned subtraction keeps the elapsed time right across a
  // tick-count wraparound.
  while (m_nOutstanding > 0 && GetTickCount() - start < kDestroyWaitMs) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      Sleep(1);
    }
  }
  StopTraps();
  // What is still outstanding completes after this object is gone: the
  // session frees those contexts without calling anyone.
  for (SnmpRequestContext* context : m_contexts) context->pOwner = nullptr;
}

void SnmpRequest::DropCallbacks() {
  // Contexts stay registered and their answers are still parsed in OnResponse; only the call to
  // the user callback is skipped.
  for (SnmpRequestContext* context : m_contexts) context->pCallback = nullptr;
}

void SnmpRequest::CancelOutstanding() {
  Snmp* session = SnmpGlobalSession;
  for (auto it = m_contexts.begin(); it != m_contexts.end();) {
    SnmpRequestContext* context = *it;
    // A cancel returning 0 took the request out of the session, so its context is freed and
    // uncounted here; any other result, or no session at all, leaves the context to its
    // completion, which then finds no callback.
    if (session && session->cancel(context->nRequestId) == 0) {
      it = m_contexts.erase(it);
      delete context;
      --m_nOutstanding;
    } else {
      context->pCallback = nullptr;
      ++it;
    }
  }
}

void SnmpRequest::LoadDefaults() {
  const SnmpRequestDefaultValues& d = SnmpRequestDefaults;
  m_nTimeout = d.nTimeout;
  m_strAgent = d.strAgent;
  m_strAgent2 = d.strAgent2;
  m_nPort = d.nPort;
  m_strContextEngineId = d.strContextEngineId;
  m_strContextName = d.strContextName;
  m_nVersion = d.nVersion;
  m_strReadCommunity = d.strReadCommunity;
  m_strWriteCommunity = d.strWriteCommunity;
  m_nSecurityModel = d.nSecurityModel;
  m_nSecurityLevel = d.nSecurityLevel;
  m_strSecurityName = d.strSecurityName;
  m_strAuthPassword = d.strAuthPassword;
  m_strPrivPassword = d.strPrivPassword;
  m_nAuthProtocol = d.nAuthProtocol;
  m_nPrivProtocol = d.nPrivProtocol;
}

CString SnmpRequest::RequestedOid(const SnmpVarList& list, int item) {
  CString oid = list.GetItem(item)->oid;
  if (!list.m_strName.IsEmpty()) oid += "." + list.m_strName;
  return oid;
}

SnmpTarget* SnmpRequest::BuildTarget() {
  UdpAddress address(static_cast<LPCTSTR>(m_strAgent));
  if (address.valid()) address.set_port(m_nPort);
  // The port is applied only to an address that parsed; an agent text that does not parse throws
  // -509 before any target exists.
  if (!address.valid()) VhThrow(-509);
  // Version 3 uses a user-based target and registers the security name with its protocols and
  // passwords through usmAddUserName on every call; other versions carry the read and write
  // communities.
  if (m_nVersion == 3) {
    auto target = std::make_unique<UTarget>(address);
    target->set_timeout(m_nTimeout);
    target->set_retry(m_nRetries);
    target->set_version(static_cast<snmp_version>(m_nVersion));
    target->set_security_model(m_nSecurityModel);
    target->set_security_name(static_cast<LPCTSTR>(m_strSecurityName));
    usmAddUserName(OctetStr(static_cast<LPCTSTR>(m_strSecurityName)), m_nAuthProtocol, m_nPrivProtocol,
                   OctetStr(static_cast<LPCTSTR>(m_strAuthPassword)),
                   OctetStr(static_cast<LPCTSTR>(m_strPrivPassword)));
    return target.release();
  }
  auto target = std::make_unique<CTarget>(address, static_cast<LPCTSTR>(m_strReadCommunity),
                                          static_cast<LPCTSTR>(m_strWriteCommunity));
  target->set_timeout(m_nTimeout);
  target->set_retry(m_nRetries);
  target->set_version(static_cast<snmp_version>(m_nVersion));
  return target.release();
}

// Mode 0 starts a read from the items' own OIDs, mode 1 continues from each item's cursor, and
// mode 2 writes; a continued read of a scalar list throws -510, and a write of an unknown list
// type throws -515.
void SnmpRequest::BuildPdu(int mode, Pdu& pdu, SnmpVarList& list, std::vector<int>* items) {
  if (items) items->clear();
  pdu.set_security_level(m_nSecurityLevel);
  pdu.set_context_name(static_cast<LPCTSTR>(m_strContextName));
  pdu.set_context_engine_id(static_cast<LPCTSTR>(m_strContextEngineId));
  int type = list.m_nItemType;
  if (mode == 1 && (type == SVT_SV || type == MVT_SV)) VhThrow(-510);
  if (mode == 2 && (type < 0 || type > MVT_UMV)) VhThrow(-515);
  CString rowIndex;
  if (mode == 2 && IsTable(list)) rowIndex = RowIndex(list);
  for (int i = 0; i < list.GetCount(); ++i) {
    SnmpVarItem* item = list.GetItem(i);
    if (mode == 2) {
      // Key columns of a table row only make up the instance OID and are never written themselves.
      if (IsTable(list) && i < list.m_nKeyCount) continue;
      // Items marked invalid (PrepareSet marks every item not chosen) or lacking write access stay
      // out of a Set.
      if ((item->access & SVA_INVALID) || !(item->access & SVA_WRITE)) continue;
      CString oid = RequestedOid(list, i);
      // A scalar gets instance .0; a table column gets the row index built from the key values, so
      // column 1.2.3 with keys giving 7.3 becomes 1.2.3.7.3.
      if (type == SVT_SV) oid += ".0";
      else if (IsTable(list)) oid += "." + rowIndex;
      Vb vb{Oid(static_cast<LPCTSTR>(oid))};
      vb.set_syntax(item->syntax);
      ValueToVb(i, vb, list);
      pdu += vb;
      if (items) items->push_back(i);
      continue;
    }
    if (!list.IsReadable(i)) continue;
    CString oid;
    if (mode == 0) {
      // Clearing the cursor marks a fresh start; ParseResponse refills it with the OID each answer
      // returns.
      item->cursor->Empty();
      oid = RequestedOid(list, i);
      if (type == SVT_SV) oid += ".0";
    } else {
      // The cursor holds the OID the previous answer returned for this item, so a get-next moves
      // on by one row.
      oid = *item->cursor;
    }
    pdu += Vb(Oid(static_cast<LPCTSTR>(oid)));
    if (items) items->push_back(i);
  }
}

// Joins the index texts of the first m_nKeyCount items with dots, so keys giving 7 and 3 yield
// 7.3; a key count above the item count is cut off at the list's end.
CString SnmpRequest::RowIndex(SnmpVarList& list) {
  CString index;
  for (int i = 0; i < list.m_nKeyCount && i < list.GetCount(); ++i) {
    CString part;
    ValueToIndex(i, part, list);
    if (i > 0) index += ".";
    index += part;
  }
  return index;
}

// The reverse of RowIndex: each key item's IndexToValue takes its own part of the index and
// returns the rest for the next key.
void SnmpRequest::StoreRowIndex(CString index, SnmpVarList& list) {
  for (int i = 0; i < list.m_nKeyCount && i < list.GetCount(); ++i) {
    // Running out of index text before every key is served throws -514; an empty index with a
    // nonzero key count throws at once.
    if (index.IsEmpty()) VhThrow(-514);
    // A key that was not read gets no cursor from the answer, so one is built from its OID and the
    // index text left at this point.
    if (!list.IsReadable(i)) *list.GetItem(i)->cursor = RequestedOid(list, i) + "." + index;
    index = IndexToValue(i, index, list);
  }
}

// A column's walk is over once the returned OID is no longer below the
// requested one. The prefix must end on a sub-identifier boundary, or column
// 1.2.1 would run on into column 1.2.10.
BYTE SnmpRequest::IsWalkDone(const CString& requested, const CString& cursor, const CString& returned) {
  // Scalar lists are never walked, so their answers are always taken as values.
  if (m_VarList.m_nItemType == SVT_SV || m_VarList.m_nItemType == MVT_SV) return 0;
  int n = requested.GetLength();
  bool below = returned.GetLength() > n && strncmp(returned, requested, n) == 0 && returned[n] == '.';
  // A returned OID equal to the cursor made no progress, so the walk ends instead of asking for
  // the same OID again.
  return (below && returned != cursor) ? 0 : 1;
}

namespace {

bool HoldsException(const Vb& vb) {
  const SmiUINT32 syntax = vb.get_syntax();
  return syntax == sNMP_SYNTAX_NOSUCHOBJECT || syntax == sNMP_SYNTAX_NOSUCHINSTANCE ||
         syntax == sNMP_SYNTAX_ENDOFMIBVIEW;
}

}  // namespace

int SnmpRequest::MissingValueIndex(const Pdu& pdu, bool walk) {
  for (int i = 0; i < pdu.get_vb_count(); ++i) {
    const Vb& vb = pdu[i];
    // In a walk, endOfMibView only ends that column and is left for ParseResponse.
    if (HoldsException(vb) && !(walk && vb.get_syntax() == sNMP_SYNTAX_ENDOFMIBVIEW)) return i + 1;
  }
  return 0;
}

int SnmpRequest::ParseResponse(int code, const Pdu& pdu, SnmpVarList& list, const std::vector<int>& items) {
  const bool table = IsTable(list);
  const int count = pdu.get_vb_count();
  int position = 0, read = 0, done = 0;
  CString rowIndex;
  for (int i : items) {
    // A position that does not fit the list takes no binding from the answer and is not counted as
    // read.
    if (i < 0 || i >= list.GetCount()) continue;
    SnmpVarItem* item = list.GetItem(i);
    ++read;
    // An answer with fewer bindings than asked leaves the rest without value.
    if (position >= count) {
      *item->value = kNull;
      continue;
    }
    const Vb& vb = pdu[position++];
    CString returned = vb.get_printable_oid();
    CString requested = RequestedOid(list, i);
    // A noSuchName in a table walk ends the parse at the first item: it is the walk's normal end
    // (0) when the returned OID equals that item's cursor, and an error (-1) otherwise.
    if (code == SNMPCODE_NO_SUCH_NAME && table) {
      if (*item->cursor == returned) return 0;
      return -1;
    }
    // A column that left its subtree gets kNotDone, and its cursor is reset to its OID plus the
    // row index of the current key values.
    if (IsWalkDone(requested, *item->cursor, returned) || (table && vb.get_syntax() == sNMP_SYNTAX_ENDOFMIBVIEW)) {
      *item->value = kNotDone;
      *item->cursor = requested + "." + RowIndex(list);
      ++done;
    } else if (HoldsException(vb)) {
      // A read fails before it gets here (MissingValueIndex); a Set's
      // read-back without a value leaves the item as it is.
    } else {
      VbToValue(i, vb, list);
      *item->cursor = returned;
    }
    // The row index comes from the first binding whose OID is longer than the requested one:
    // requested 1.2.1 and returned 1.2.1.7.3 give 7.3.
    if (rowIndex.IsEmpty() && requested.GetLength() < returned.GetLength())
      rowIndex = returned.Mid(requested.GetLength() + 1);
  }
  // When every column read is done, the walk is over: no row is stored and no derived values are
  // updated.
  if (read > 0 && done == read) return 0;
  // Sets the key items from the row index; this throws -514 when no binding gave one.
  if (table) StoreRowIndex(rowIndex, list);
  // Phase 1 lets each item's hook derive values after a read, while PrepareSet uses phase 0 before
  // a write.
  for (int i = 0; i < list.GetCount(); ++i) UpdateDerived(i, 1, list);
  return table ? 1 : 0;
}

int SnmpRequest::Send(int mode, SnmpRequestContext* context, Pdu& pdu) {
  // The target is built first, so an invalid agent throws -509 before the PDU is built or the
  // session is touched.
  std::unique_ptr<SnmpTarget> target(BuildTarget());
  if (m_VarList.m_nItemType > MVT_UMV || m_VarList.m_nItemType < 0) VhThrow(-515);
  BuildPdu(mode, pdu, m_VarList, &m_sentItems);
  Snmp* session = SnmpGlobalSession;
  if (!session) return SNMP_CLASS_INVALID;
  // Tables are always walked with get-next; a multi-value scalar list uses it only when
  // m_bUseGetNext is set.
  bool next = IsTable(m_VarList) || (m_VarList.m_nItemType == MVT_SV && m_bUseGetNext);
  if (!context) return mode == 2 ? session->set(pdu, *target) : next ? session->get_next(pdu, *target) : session->get(pdu, *target);
  SnmpCallback callback = &SnmpRequest::SessionCallback;
  return mode == 2 ? session->set(pdu, *target, callback, context)
         : next    ? session->get_next(pdu, *target, callback, context)
                   : session->get(pdu, *target, callback, context);
}

bool SnmpRequest::Get(bool first) {
  if (!m_bEnabled) return false;
  Pdu pdu;
  int status = Send(first ? 0 : 1, nullptr, pdu);
  int code;
  CString message;
  MapSnmpStatus(status, &code, &message);
  // An exception in a binding fails the read as noSuchName does, so no value of that answer is
  // taken.
  if (code == 0 && MissingValueIndex(pdu, IsTable(m_VarList))) {
    MapSnmpStatus(SNMP_ERROR_NO_SUCH_NAME, &code, &message);
    throw new CVHException(message, code);
  }
  // Every read of a table is a step of its walk, which noSuchName may end.
  if (code != 0 && !(code == SNMPCODE_NO_SUCH_NAME && IsTable(m_VarList))) throw new CVHException(message, code);
  int parsed = ParseResponse(code, pdu, m_VarList, m_sentItems);
  // A -1 from the parser is thrown with this answer's noSuchName code and message.
  if (parsed < 0) throw new CVHException(message, code);
  return parsed == 1;
}

void SnmpRequest::GetAsync(SnmpRequestCallback callback, bool first, void* user) {
  if (!m_bEnabled) return;
  // bProcessResponse is 1, so every answer to a read is parsed; the unique_ptr frees the context
  // if the send or the status check throws.
  auto context = std::make_unique<SnmpRequestContext>(SnmpRequestContext{this, SnmpVarList(), 1, callback, user, {}});
  Pdu pdu;
  int status = Send(first ? 0 : 1, context.get(), pdu);
  // Completions run later, from the event window: the copy can follow the send.
  context->list = m_VarList;
  context->items = m_sentItems;
  context->nRequestId = pdu.get_request_id();
  context->bWalkStep = IsTable(m_VarList);
  context->bRead = true;
  int code;
  CString message;
  MapSnmpStatus(status, &code, &message);
  if (code != 0) throw new CVHException(message, code);
  // The context is registered and counted only after a successful send, so CancelOutstanding,
  // DropCallbacks and the destructor's wait see only requests the session holds.
  m_contexts.insert(context.release());
  ++m_nOutstanding;
}

void SnmpRequest::PrepareSet(const CString& indexes, CStringList* values) {
  // An empty selection leaves every item's access as it is, so BuildPdu writes every writable
  // item.
  if (!indexes.IsEmpty()) {
    std::vector<bool> chosen(m_VarList.GetCount(), false);
    CStringList positions;
    VhSplit(indexes, positions, ',');
    POSITION valuePos = values ? values->GetHeadPosition() : nullptr;
    for (POSITION pos = positions.GetHeadPosition(); pos;) {
      CString text = positions.GetNext(pos);
      text.Trim();
      // "2.5" is 2 plus fractional digits weighted 0.1, 0.01, ...: position 2.
      int index = static_cast<int>(atof(text));
      bool hasValue = valuePos != nullptr;
      // A value is used up by each position before the range check: positions 1,9,3 with values
      // A,B,C on a four-item list give item 1 A and item 3 C.
      CString value = hasValue ? values->GetNext(valuePos) : CString();
      if (index < 0 || index >= m_VarList.GetCount()) continue;
      chosen[index] = true;
      if (values && hasValue) *m_VarList.GetItem(index)->value = value;
    }
    for (int i = 0; i < m_VarList.GetCount(); ++i) {
      int& access = m_VarList.GetItem(i)->access;
      // Items not chosen get SVA_INVALID, which makes BuildPdu skip them.
      access = chosen[i] ? (access & ~SVA_INVALID) : (access | SVA_INVALID);
    }
  }
  // Phase 0 runs each item's hook before the PDU is built, whether or not a selection was given.
  for (int i = 0; i < m_VarList.GetCount(); ++i) UpdateDerived(i, 0, m_VarList);
}

namespace {

// Puts a list back as it was on every way out of a set.
class ListRestorer {
 public:
  explicit ListRestorer(SnmpVarList& list) : m_list(list), m_saved(list) {}
  ~ListRestorer() { m_list = m_saved; }
  // Copying and assignment are deleted, so the saved list is put back exactly once.
  ListRestorer(const ListRestorer&) = delete;
  ListRestorer& operator=(const ListRestorer&) = delete;

 private:
  SnmpVarList& m_list;
  SnmpVarList m_saved;
};

}  // namespace

bool SnmpRequest::Set(bool reread, CString indexes, CStringList* values) {
  if (!m_bEnabled) return false;
  Pdu pdu;
  int status = 0;
  {
    // The scope closes right after the send, so PrepareSet's values and access marks reach the PDU
    // only, and m_VarList is back as it was before the status is checked.
    ListRestorer restore(m_VarList);
    PrepareSet(indexes, values);
    status = Send(2, nullptr, pdu);
  }
  int code;
  CString message;
  MapSnmpStatus(status, &code, &message);
  if (code != 0) throw new CVHException(message, code);
  if (!reread) return false;
  // The answer to a set carries the written items, and they are parsed into the restored list in
  // m_sentItems order.
  int parsed = ParseResponse(code, pdu, m_VarList, m_sentItems);
  if (parsed < 0) throw new CVHException(message, code);
  return parsed == 1;
}

void SnmpRequest::SetAsync(SnmpRequestCallback callback, bool reread, CString indexes, CStringList* values,
                           void* user) {
  if (!m_bEnabled) return;
  std::unique_ptr<SnmpRequestContext> context;
  Pdu pdu;
  int status = 0;
  {
    ListRestorer restore(m_VarList);
    PrepareSet(indexes, values);
    // bProcessResponse carries reread, while bRead and bWalkStep stay false, so OnResponse neither
    // checks the answer for exceptions nor treats noSuchName as a walk end.
    context.reset(new SnmpRequestContext{this, SnmpVarList(), static_cast<BYTE>(reread ? 1 : 0), callback, user, {}});
    status = Send(2, context.get(), pdu);
  }
  // The context keeps the list as it is after the restore.
  int code;
  CString message;
  MapSnmpStatus(status, &code, &message);
  if (code != 0) throw new CVHException(message, code);
  SnmpRequestContext* sent = context.release();
  sent->list = m_VarList;
  sent->items = m_sentItems;
  sent->nRequestId = pdu.get_request_id();
  m_contexts.insert(sent);
  ++m_nOutstanding;
}

void SnmpRequest::FillAgent(SnmpTarget& target, SnmpRequestResult& result) {
  GenAddress address;
  target.get_address(address);
  CString printable = address.get_printable();
  int slash = printable.Find('/');
  result.strAgent = slash < 0 ? printable : printable.Left(slash);
  // With no slash the port is 0; a.b.c.d/161 gives agent a.b.c.d and port 161.
  result.nPort = slash < 0 ? 0 : static_cast<unsigned short>(atoi(printable.Mid(slash + 1)));
}

void SnmpRequest::SessionCallback(int status, Snmp*, Pdu& pdu, SnmpTarget& target, void* data) {
  auto* context = static_cast<SnmpRequestContext*>(data);
  if (!context) return;
  // The context is deleted here after OnResponse in every case, so OnResponse must neither keep it
  // nor free it; a context whose owner is gone is only freed.
  if (context->pOwner) context->pOwner->OnResponse(status, pdu, target, context);
  delete context;
}

void SnmpRequest::OnResponse(int status, Pdu& pdu, SnmpTarget& target, SnmpRequestContext* context) {
  m_contexts.erase(context);
  // A session being destroyed only releases the count; no callback is made.
  if (status == SNMP_CLASS_SESSION_DESTROYED) {
    --m_nOutstanding;
    return;
  }
  SnmpRequestResult result{};
  // An answer (-6) carries the agent's own error status; every other status,
  // a failed SNMPv3 resend included, stands for itself.
  MapSnmpStatus(status == SNMP_CLASS_ASYNC_RESPONSE ? pdu.get_error_status() : status, &result.nCode,
                &result.strMessage);
  result.nErrorIndex = pdu.get_error_index();
  // Only reads that succeeded are checked, and the 1-based position found becomes the error index.
  const int missing = result.nCode == 0 && context->bRead ? MissingValueIndex(pdu, context->bWalkStep) : 0;
  if (missing) {
    MapSnmpStatus(SNMP_ERROR_NO_SUCH_NAME, &result.nCode, &result.strMessage);
    result.nErrorIndex = missing;
  }
  result.bNotSent = snmp_request_unsent(pdu) ? 1 : 0;
  FillAgent(target, result);
  result.bFinished = 1;
  SnmpVarList& list = context->list;
  // Parses on success when the context asks for it, or on a noSuchName that ends a table walk; a
  // noSuchName made from an exception binding is not parsed.
  if ((result.nCode == 0 && context->bProcessResponse) ||
      (result.nCode == SNMPCODE_NO_SUCH_NAME && context->bWalkStep && !missing)) {
    try {
      int parsed = ParseResponse(result.nCode, pdu, list, context->items);
      // A walk that ended on noSuchName is reported as a success.
      if (parsed >= 0 && result.nCode != 0) MapSnmpStatus(0, &result.nCode, &result.strMessage);
      // bFinished is 0 only when a row was read, so the operation goes on.
      result.bFinished = parsed == 1 ? 0 : 1;
    } catch (CVHException* e) {
      result.nCode = e->GetCode();
      result.strMessage = e->GetMessage();
      result.bFinished = 1;
      delete e;
    }
  }
  // The callback receives the context's copy of the list, not m_VarList.
  if (context->pCallback) context->pCallback(&result, &list, context->pUser);
  // The count drops only after the callback, so the destructor's wait cannot end while a callback
  // is running.
  --m_nOutstanding;
}
