#include "mp_v3.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Address.h"
#include "OctetStr.h"
#include "asn1.h"
#include "snmp_pdu.h"
#include "usm_v3.h"

namespace {

constexpr size_t kMaxLocalEngineIdLength = 32;
constexpr size_t kMaxEngineIdTableEntries = 256;
constexpr int32_t kMaxMsgId = 2147483647;
constexpr int kMinMaxMessageSize = 484;

struct EngineIdEntry {
  OctetStr engineID;
  OctetStr host;
  int port;
};

using CacheEntry = MpCacheEntry;

struct MpState {
  bool initialised = false;
  OctetStr localEngineID;
  Snmp* session = nullptr;
  int32_t nextMsgID = 1;
  bool engineTableCreated = false;
  std::vector<EngineIdEntry> engineIDs;
  std::vector<CacheEntry> cache;  // in order of arrival
  // Read by whoever watches the engine, on any thread, while a pass counts.
  std::atomic<uint32_t> unknownSecurityModels{0};
  std::atomic<uint32_t> invalidMsgs{0};
  std::atomic<uint32_t> unknownPDUHandlers{0};
  // Responses and reports dropped as no answer (see mpGetDroppedResponses).
  std::atomic<uint32_t> droppedResponses{0};
  MpReportSender reportSender = nullptr;
};

MpState& mp() {
  static MpState state;
  return state;
}

bool isRequestType(int type) {
  return type == sNMP_PDU_GET || type == sNMP_PDU_GETNEXT || type == sNMP_PDU_SET || type == sNMP_PDU_GETBULK ||
         type == sNMP_PDU_INFORM;
}

// Requests and notifications: they start a new exchange and take a new msgID.
bool startsExchange(int type) { return isRequestType(type) || type == sNMP_PDU_V1TRAP || type == sNMP_PDU_TRAP; }

bool sameOrEmpty(const OctetStr& received, const OctetStr& cached) {
  return cached.len() == 0 || received == cached;
}

// The entry of the request we sent with that request id. A received request
// that happens to bear the same id is not ours.
std::vector<CacheEntry>::iterator findSentByRequest(unsigned long reqID) {
  auto& cache = mp().cache;
  return std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) { return e.reqID == reqID && !e.state; });
}

std::vector<CacheEntry>::iterator findSent(int32_t msgID) {
  auto& cache = mp().cache;
  return std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) { return e.msgID == msgID && !e.state; });
}

std::vector<CacheEntry>::iterator findReceived(int32_t msgID) {
  auto& cache = mp().cache;
  return std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) { return e.msgID == msgID && e.state; });
}

int addToCache(CacheEntry entry) {
  auto& cache = mp().cache;
  for (const CacheEntry& e : cache) {
    if ((e.state != nullptr) == (entry.state != nullptr) && e.msgID == entry.msgID && e.reqID == entry.reqID && e.securityEngineID == entry.securityEngineID &&
        e.securityModel == entry.securityModel && e.securityName == entry.securityName &&
        e.securityLevel == entry.securityLevel && e.contextEngineID == entry.contextEngineID &&
        e.contextName == entry.contextName)
      return SNMPv3_MP_DOUBLED_MESSAGE;  // the entry's state reference is freed with it
  }
  // Bounded per kind; the oldest entry of the kind gives way.
  const bool received = entry.state != nullptr;
  auto sameKind = [received](const CacheEntry& e) { return (e.state != nullptr) == received; };
  if (static_cast<size_t>(std::count_if(cache.begin(), cache.end(), sameKind)) >=
      (received ? kMpMaxReceivedRequests : kMpMaxSentRequests))
    cache.erase(std::find_if(cache.begin(), cache.end(), sameKind));
  cache.push_back(std::move(entry));
  return SNMPv3_MP_OK;
}

int32_t takeMsgID() {
  MpState& s = mp();
  int32_t id = s.nextMsgID;
  s.nextMsgID = id >= kMaxMsgId - 1 ? 1 : id + 1;
  return id;
}

bool parseContext(ByteCursor& scoped, OctetStr& contextEngineID, OctetStr& contextName) {
  unsigned char tag;
  const unsigned char* bytes;
  size_t length;
  if (!asn_get_string(scoped, tag, bytes, length) || tag != 0x04) return false;
  contextEngineID.set_data(bytes, length);
  if (!asn_get_string(scoped, tag, bytes, length) || tag != 0x04) return false;
  contextName.set_data(bytes, length);
  return true;
}

// The scoped PDU: SEQUENCE { contextEngineID, contextName, PDU }. Bytes after the
// SEQUENCE (the padding of a decrypted scoped PDU) are ignored.
bool parseScopedPDU(const unsigned char* bytes, int length, snmp_pdu* pdu, OctetStr& contextEngineID,
                    OctetStr& contextName) {
  if (length <= 0) return false;
  ByteCursor all(bytes, static_cast<size_t>(length)), scoped;
  unsigned char tag;
  if (!asn_get_header(all, tag, scoped) || tag != 0x30) return false;
  if (!parseContext(scoped, contextEngineID, contextName)) return false;
  return snmp_parse_pdu(scoped, pdu) == 0 && scoped.empty();
}

struct ReportCounter {
  const char* oid;
  uint32_t value;
  bool levelAsReceived;
};

ReportCounter chooseReportCounter(int errorCode, bool& modelAsReceived, bool& nameInitial) {
  modelAsReceived = true;
  nameInitial = false;
  switch (errorCode) {
    case SNMPv3_USM_UNSUPPORTED_SECURITY_LEVEL:
      return {"1.3.6.1.6.3.15.1.1.1.0", usmGetStatsUnsupportedSecLevels(), false};
    case SNMPv3_USM_UNKNOWN_SECURITY_NAME:
      return {"1.3.6.1.6.3.15.1.1.3.0", usmGetStatsUnknownUserNames(), false};
    case SNMPv3_USM_DECRYPTION_ERROR:
      return {"1.3.6.1.6.3.15.1.1.6.0", usmGetStatsDecryptionErrors(), false};
    case SNMPv3_USM_AUTHENTICATION_ERROR:
    case SNMPv3_USM_AUTHENTICATION_FAILURE:
      return {"1.3.6.1.6.3.15.1.1.5.0", usmGetStatsWrongDigests(), false};
    case SNMPv3_USM_PARSE_ERROR:
    case SNMPv3_MP_INVALID_MESSAGE:
      return {"1.3.6.1.6.3.11.2.1.2.0", mp().invalidMsgs, true};
    case SNMPv3_USM_UNKNOWN_ENGINEID:
    case SNMPv3_MP_INVALID_ENGINEID:
      return {kUsmStatsUnknownEngineIDs, usmGetStatsUnknownEngineIDs(), true};
    case SNMPv3_USM_NOT_IN_TIME_WINDOW:
    case SNMPv3_MP_NOT_IN_TIME_WINDOW:
      return {kUsmStatsNotInTimeWindows, usmGetStatsNotInTimeWindows(), true};
    case SNMPv3_MP_UNSUPPORTED_SECURITY_MODEL:
      modelAsReceived = false;
      return {"1.3.6.1.6.3.11.2.1.1.0", mp().unknownSecurityModels, false};
    default:
      modelAsReceived = false;
      nameInitial = true;
      return {"1.3.6.1.6.3.11.2.1.2.0", mp().invalidMsgs, false};
  }
}

// The sub-identifiers of one of the counters' dotted names.
std::vector<SmiUINT32> oidOf(const char* dotted) {
  std::vector<SmiUINT32> name;
  for (const char* p = dotted; *p;) {
    name.push_back(static_cast<SmiUINT32>(std::strtoul(p, const_cast<char**>(&p), 10)));
    if (*p == '.') ++p;
  }
  return name;
}

bool addCounterBinding(snmp_pdu* pdu, const char* dotted, uint32_t value) {
  const std::vector<SmiUINT32> name = oidOf(dotted);
  SmiVALUE counter{};
  counter.syntax = sNMP_SYNTAX_CNTR32;
  counter.value.uNumber = value;
  return snmp_add_var(pdu, name.data(), static_cast<int>(name.size()), &counter) != nullptr;
}

// The name of the first binding a parse of the scoped PDU reads, as the
// decoder read it, on its way to the PDU's own sink; without a sink it stays
// in the record's list. Set up around the parse, taken down after it.
class FirstBinding {
 public:
  explicit FirstBinding(snmp_pdu* pdu) : pdu_(pdu), sink_(pdu->binding_sink), context_(pdu->binding_context) {
    if (!sink_) return;
    pdu->binding_sink = &Take;
    pdu->binding_context = this;
  }
  ~FirstBinding() {
    if (!sink_) return;
    pdu_->binding_sink = sink_;
    pdu_->binding_context = context_;
  }
  FirstBinding(const FirstBinding&) = delete;
  FirstBinding& operator=(const FirstBinding&) = delete;

  bool Is(const char* dotted) const {
    const std::vector<SmiUINT32> wanted = oidOf(dotted);
    if (sink_) return seen_ && name_ == wanted;
    const variable_list* first = pdu_->variables;
    return first && first->name_length == static_cast<int>(wanted.size()) &&
           std::equal(wanted.begin(), wanted.end(), first->name);
  }

 private:
  static int Take(void* self, const SmiUINT32* name, int length, unsigned char type, const void* val, int val_len) {
    FirstBinding* tap = static_cast<FirstBinding*>(self);
    if (!tap->seen_ && name && length > 0) tap->name_.assign(name, name + length);
    tap->seen_ = true;
    return tap->sink_(tap->context_, name, length, type, val, val_len);
  }

  snmp_pdu* pdu_;
  int (*sink_)(void*, const SmiUINT32*, int, unsigned char, const void*, int);
  void* context_;
  bool seen_ = false;
  std::vector<SmiUINT32> name_;
};

}  // namespace

void v3DebugLog(int, const char*, ...) {}

// ---- local engine ------------------------------------------------------------

int mpInit(Snmp* session, const OctetStr& engine_id, unsigned int engine_boots) {
  if (!session) return SNMPv3_MP_ERROR;
  V3EngineLock lock;
  MpState& s = mp();
  s.localEngineID.set_data(engine_id.data(), std::min<size_t>(engine_id.len(), kMaxLocalEngineIdLength));
  s.session = session;
  s.initialised = true;
  return usmInit(engine_boots, &s.nextMsgID) == SNMPv3_USM_OK ? SNMPv3_MP_OK : SNMPv3_MP_ERROR;
}

int mpFinish() {
  V3EngineLock lock;
  MpState& s = mp();
  s.initialised = false;
  s.session = nullptr;
  s.localEngineID.set_data(nullptr, 0);
  s.engineIDs.clear();
  s.engineTableCreated = false;
  s.cache.clear();
  usmFinish();
  return SNMPv3_MP_OK;
}

int mpGetLocalEngineID(OctetStr& engine_id) {
  V3EngineLock lock;
  if (!mp().initialised) return SNMPv3_MP_ERROR;
  engine_id = mp().localEngineID;
  return SNMPv3_MP_OK;
}

unsigned char* mpGetLocalEngineID() {
  V3EngineLock lock;
  return mp().localEngineID.data();
}
int mpGetLocalEngineIDLength() {
  V3EngineLock lock;
  return static_cast<int>(mp().localEngineID.len());
}

void mpSetReportSender(MpReportSender sender) {
  V3EngineLock lock;
  mp().reportSender = sender;
}

// ---- engine-id table ---------------------------------------------------------

int mpAddToEngineIDTable(const OctetStr& engine_id, const OctetStr& host, int port) {
  V3EngineLock lock;
  MpState& s = mp();
  s.engineTableCreated = true;
  for (EngineIdEntry& e : s.engineIDs) {
    if (e.port == port && e.host == host) {
      e.engineID = engine_id;
      return SNMPv3_MP_OK;
    }
  }
  // Every agent that answered a request of ours lands here; the oldest gives way.
  if (s.engineIDs.size() >= kMaxEngineIdTableEntries) s.engineIDs.erase(s.engineIDs.begin());
  s.engineIDs.push_back({engine_id, host, port});
  return SNMPv3_MP_OK;
}

int mpGetFromEngineIDTable(OctetStr& engine_id, const OctetStr& host, int port) {
  V3EngineLock lock;
  MpState& s = mp();
  if (!s.engineTableCreated) return SNMPv3_MP_NOT_INITIALIZED;
  for (const EngineIdEntry& e : s.engineIDs) {
    if (e.port == port && e.host == host) {
      engine_id = e.engineID;
      return SNMPv3_MP_OK;
    }
  }
  return SNMPv3_MP_ERROR;
}

int mpGetFromEngineIDTable(OctetStr& engine_id, const OctetStr& address) {
  const std::string text(reinterpret_cast<const char*>(address.data()), address.len());
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return SNMPv3_MP_ERROR;
  const int port = static_cast<int>(std::strtol(text.c_str() + slash + 1, nullptr, 10));
  return mpGetFromEngineIDTable(engine_id, OctetStr(text.substr(0, slash).c_str()), port);
}

namespace {

// The table's key for a UDP address: its IPv4 text and its port.
OctetStr hostOf(const UdpAddress& address) { return OctetStr(IpAddress(address).get_printable()); }

}  // namespace

void mpForgetEngineOf(const UdpAddress& address, unsigned long req_id) {
  V3EngineLock lock;
  MpState& s = mp();
  auto sent = findSentByRequest(req_id);
  // A probe named no engine, and a request no longer cached names none we know.
  if (sent == s.cache.end() || sent->securityEngineID.len() == 0) return;
  const OctetStr host = hostOf(address);
  const int port = address.get_port();
  // Only the engine the request went out under: another request may have
  // learnt the agent's new engine meanwhile.
  s.engineIDs.erase(std::remove_if(s.engineIDs.begin(), s.engineIDs.end(),
                                   [&](const EngineIdEntry& e) {
                                     return e.port == port && e.host == host && e.engineID == sent->securityEngineID;
                                   }),
                    s.engineIDs.end());
}

// ---- answers -------------------------------------------------------------------

MpTake mpTakeAnswer(const MpAnswer& answer, const UdpAddress& destination, const UdpAddress& sender) {
  V3EngineLock lock;
  MpState& s = mp();
  auto it = findSent(answer.msgID);
  // Matched by the parse, so still there, unless the request ended meanwhile.
  if (it == s.cache.end() || it->reqID != answer.reqID) {
    ++s.droppedResponses;
    return MpTake::Refused;
  }
  // A discovery probe asks the agent at its destination for its engine, and
  // only that agent says which engine it has now.
  const bool fromDestination = sender == destination;
  if ((answer.probe || answer.engineChanged) && !fromDestination) {
    ++s.droppedResponses;
    return MpTake::Refused;
  }
  // Not the answer: the request's entry stays for the genuine one, and the
  // engine is not learnt from an unauthenticated report.
  if (answer.engineChanged) return MpTake::EngineChanged;
  s.cache.erase(it);
  usmLearn(answer.engineID, answer.learnt);
  mpAddToEngineIDTable(answer.engineID, hostOf(destination), destination.get_port());
  return MpTake::Taken;
}

// ---- request cache -----------------------------------------------------------

void mpDeleteCacheEntry(unsigned long req_id) {
  V3EngineLock lock;
  // Only our own requests end here.
  auto it = findSentByRequest(req_id);
  if (it != mp().cache.end()) mp().cache.erase(it);
}

size_t mpGetCacheSize() {
  V3EngineLock lock;
  return mp().cache.size();
}

int mpAddToCache(int32_t msg_id, uint32_t req_id, const OctetStr& security_engine_id, int security_model,
                 const OctetStr& security_name, int security_level, const OctetStr& context_engine_id,
                 const OctetStr& context_name, std::unique_ptr<SecurityStateReference> state, int error_code) {
  V3EngineLock lock;
  return addToCache({msg_id, req_id, security_engine_id, security_model, security_name, security_level,
                     context_engine_id, context_name, std::move(state), error_code});
}

int mpGetFromCache(int32_t msg_id, MpCacheEntry* entry) {
  V3EngineLock lock;
  auto& cache = mp().cache;
  auto it = std::find_if(cache.begin(), cache.end(), [&](const CacheEntry& e) { return e.msgID == msg_id; });
  if (!entry || it == cache.end()) return SNMPv3_MP_ERROR;
  *entry = std::move(*it);
  cache.erase(it);
  return SNMPv3_MP_OK;
}

int mpGetFromCache(int32_t msg_id, int& error_code, std::unique_ptr<SecurityStateReference>& state) {
  MpCacheEntry entry;
  if (mpGetFromCache(msg_id, &entry) != SNMPv3_MP_OK) return SNMPv3_MP_ERROR;
  error_code = entry.errorCode;
  state = std::move(entry.state);
  return SNMPv3_MP_OK;
}

// ---- messages ----------------------------------------------------------------

int mpTestV3(const unsigned char* message, int length) {
  if (!message || length <= 0) return 0;
  ByteCursor in(message, static_cast<size_t>(length)), seq;
  unsigned char tag;
  int32_t version;
  return asn_get_header(in, tag, seq) && tag == 0x30 && asn_get_int(seq, tag, version) && tag == 0x02 &&
                 version == 3
             ? 1
             : 0;
}

int mpSnmpBuild(snmp_pdu* pdu, unsigned char* out, int* out_length, const OctetStr& security_engine_id,
                const OctetStr& security_name, int security_model, int security_level,
                const OctetStr& context_engine_id, const OctetStr& context_name) {
  V3EngineLock lock;
  MpState& s = mp();
  if (!s.initialised) return SNMPv3_MP_NOT_INITIALIZED;
  if (!pdu || !out || !out_length || *out_length <= 0) return SNMPv3_MP_ERROR;
  const int type = pdu->command;
  OctetStr engineID = security_engine_id;
  std::unique_ptr<SecurityStateReference> state;
  int32_t msgID;
  if (startsExchange(type)) {
    if (engineID.len() == 0) {
      // Discovery: an unauthenticated probe without bindings.
      security_level = SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
      security_model = SNMP_SECURITY_MODEL_USM;
      snmp_free_pdu_contents(pdu);
    }
    msgID = takeMsgID();
  } else if (type == sNMP_PDU_RESPONSE || type == sNMP_PDU_REPORT) {
    msgID = static_cast<int32_t>(pdu->msgid);
    auto it = findReceived(msgID);
    if (it == s.cache.end()) return SNMPv3_MP_MATCH_ERROR;
    state = std::move(it->state);
    s.cache.erase(it);
  } else {
    return SNMPv3_MP_BUILD_ERROR;
  }

  // The scoped PDU.
  unsigned char pduBytes[SNMP_MSG_LENGTH];
  int room = sizeof pduBytes;
  unsigned char* end = snmp_build_pdu(pduBytes, &room, pdu);
  std::vector<unsigned char> context, scoped;
  bool ok = end && v3AppendElement(context, 0x04, context_engine_id.data(), context_engine_id.len()) &&
            v3AppendElement(context, 0x04, context_name.data(), context_name.len());
  if (ok) context.insert(context.end(), pduBytes, end);
  ok = ok && v3AppendSequence(scoped, context);
  if (!ok || scoped.size() > static_cast<size_t>(*out_length)) return SNMPv3_MP_BUILD_ERROR;

  // msgGlobalData.
  unsigned char flags = security_level == SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV ? 0x00
                        : security_level == SNMP_SECURITY_LEVEL_AUTH_NOPRIV ? 0x01
                                                                              : 0x03;
  if (isRequestType(type)) flags |= 0x04;
  // msgMaxSize: what the receive step takes, not what we send.
  std::vector<unsigned char> fields, global;
  ok = v3AppendInt(fields, msgID) && v3AppendInt(fields, SNMP_MAX_DATAGRAM) &&
       v3AppendElement(fields, 0x04, &flags, 1) &&
       v3AppendInt(fields, security_model) && v3AppendSequence(global, fields);
  if (!ok) return SNMPv3_MP_BUILD_ERROR;
  if (security_model != SNMP_SECURITY_MODEL_USM) return SNMPv3_MP_UNSUPPORTED_SECURITY_MODEL;

  // Responses, reports and notifications speak for this engine.
  if (type == sNMP_PDU_RESPONSE || type == sNMP_PDU_V1TRAP || type == sNMP_PDU_TRAP || type == sNMP_PDU_REPORT)
    engineID = s.localEngineID;

  int status = usmGenerateMsg(global.data(), static_cast<int>(global.size()), *out_length, engineID, security_name,
                              security_level, scoped.data(), static_cast<int>(scoped.size()), std::move(state), out,
                              out_length);
  if (status != SNMPv3_USM_OK) return status;
  if (isRequestType(type))
    addToCache({msgID, pdu->reqid, engineID, SNMP_SECURITY_MODEL_USM, security_name, security_level,
                context_engine_id, context_name, nullptr, SNMPv3_MP_OK});
  return SNMPv3_MP_OK;
}

int mpSnmpParse(snmp_pdu* pdu, const unsigned char* message, int length, OctetStr& security_engine_id,
                OctetStr& security_name, OctetStr& context_engine_id, OctetStr& context_name,
                int32_t& security_level, int32_t& security_model, snmp_version& version, const UdpAddress& from,
                MpAnswer* answer) {
  if (!message || length <= 0 || length > SNMP_MAX_DATAGRAM || !pdu) return SNMPv3_MP_ERROR;
  V3EngineLock lock;
  MpState& s = mp();
  if (!s.initialised) return SNMPv3_MP_NOT_INITIALIZED;
  // The authentication check zeroes and restores bytes in place: work on our own copy.
  std::vector<unsigned char> wholeCopy(message, message + length);
  unsigned char* whole = wholeCopy.data();

  ByteCursor in(whole, static_cast<size_t>(length)), msg, global;
  unsigned char tag;
  int32_t msgVersion, msgID, maxSize, model;
  const unsigned char* flagBytes;
  size_t flagLength;
  if (!asn_get_header(in, tag, msg) || tag != 0x30 || !in.empty()) return SNMPv3_MP_PARSE_ERROR;
  if (!asn_get_int(msg, tag, msgVersion) || tag != 0x02 || msgVersion != 3) return SNMPv3_MP_PARSE_ERROR;
  version = version3;
  if (!asn_get_header(msg, tag, global) || tag != 0x30) return SNMPv3_MP_PARSE_ERROR;
  if (!asn_get_int(global, tag, msgID) || tag != 0x02 || msgID < 0 || !asn_get_int(global, tag, maxSize) ||
      tag != 0x02 || !asn_get_string(global, tag, flagBytes, flagLength) || tag != 0x04 || flagLength != 1 ||
      !asn_get_int(global, tag, model) || tag != 0x02 || !global.empty())
    return SNMPv3_MP_PARSE_ERROR;
  pdu->msgid = static_cast<uint32_t>(msgID);
  if (maxSize < kMinMaxMessageSize) return SNMPv3_MP_PARSE_ERROR;
  pdu->maxsize_scopedpdu = static_cast<uint32_t>(maxSize);

  const unsigned char* params;
  size_t paramsLength;
  if (!asn_get_string(msg, tag, params, paramsLength) || tag != 0x04) return SNMPv3_MP_PARSE_ERROR;
  const int paramsPosition = static_cast<int>(params - whole);
  const unsigned char* msgData = msg.position();
  const int msgDataLength = static_cast<int>(msg.remaining());

  const unsigned char flags = flagBytes[0];
  const bool reportable = flags & 0x04;
  int error = SNMPv3_MP_OK;
  switch (flags & 0x03) {
    case 0: security_level = SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV; break;
    case 1: security_level = SNMP_SECURITY_LEVEL_AUTH_NOPRIV; break;
    case 3: security_level = SNMP_SECURITY_LEVEL_AUTH_PRIV; break;
    default:  // privacy without authentication
      security_level = SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
      error = SNMPv3_MP_INVALID_MESSAGE;
      ++s.invalidMsgs;
  }
  security_model = model;

  auto state = std::make_unique<SecurityStateReference>();
  // What the message would teach about its engine (usmProcessMsg).
  UsmLearnt learnt;
  // The scoped PDU, decrypted or not, is never longer than the message.
  std::vector<unsigned char> scopedBuffer(static_cast<size_t>(length));
  unsigned char* scoped = scopedBuffer.data();
  int scopedLength = 0;
  if (error == SNMPv3_MP_OK) {
    if (model == SNMP_SECURITY_MODEL_USM) {
      scopedLength = length;
      int32_t maxResponse = 0;
      // Only what may answer a request we sent may come from an engine we
      // do not know yet (which engine may, is decided below).
      const bool answersOurRequest = answer && findSent(msgID) != s.cache.end();
      int usm = usmProcessMsg(maxSize, params, static_cast<int>(paramsLength), paramsPosition, security_level, whole,
                              length, msgData, msgDataLength, security_engine_id, security_name, scoped,
                              &scopedLength, &maxResponse, *state, answersOurRequest, learnt);
      pdu->maxsize_scopedpdu = static_cast<uint32_t>(maxResponse);
      if (usm == SNMPv3_USM_NOT_IN_TIME_WINDOW)
        error = SNMPv3_MP_NOT_IN_TIME_WINDOW;
      else if (usm != SNMPv3_USM_OK)
        error = usm;
      // An empty engine id (a discovery probe) is an invalid engine, once the parameters could be read at all.
      if (usm != SNMPv3_USM_PARSE_ERROR && security_engine_id.len() == 0) error = SNMPv3_MP_INVALID_ENGINEID;
    } else {
      error = SNMPv3_MP_UNSUPPORTED_SECURITY_MODEL;
      ++s.unknownSecurityModels;
    }
  }

  if (error != SNMPv3_MP_OK) {
    if (reportable) {
      // The report built below takes the entry back by its msgID and answers with its state.
      addToCache({msgID, pdu->reqid, security_engine_id, model, security_name, security_level, OctetStr(),
                  OctetStr(), std::move(state), error});
      mpSendReport(scoped, scopedLength, pdu, error, security_level, model, security_name, from);
      auto leftover = findReceived(msgID);
      if (leftover != s.cache.end() && leftover->errorCode == error) s.cache.erase(leftover);
    }
    return error;
  }

  const FirstBinding first(pdu);
  if (!parseScopedPDU(scoped, scopedLength, pdu, context_engine_id, context_name)) {
    // What claims to answer a request and does not parse is dropped like any
    // answer that is none.
    if (pdu->command == sNMP_PDU_RESPONSE || pdu->command == sNMP_PDU_REPORT) ++s.droppedResponses;
    return SNMPv3_MP_PARSE_ERROR;
  }

  switch (pdu->command) {
    case sNMP_PDU_RESPONSE:
    case sNMP_PDU_REPORT: {
      const bool response = pdu->command == sNMP_PDU_RESPONSE;
      auto it = answer ? findSent(msgID) : s.cache.end();
      if (it == s.cache.end()) {
        ++s.droppedResponses;
        return SNMPv3_MP_UNKNOWN_MSGID;
      }
      const bool unauthenticated = security_level == SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
      bool accepted, engineChanged = false;
      if (!response) {
        // An agent reports a message outside its time window authenticated,
        // and only to an authenticated request: an unauthenticated one could
        // only have a request resent for nothing, or move a clock.
        const bool unauthenticatedClock = unauthenticated && first.Is(kUsmStatsNotInTimeWindows);
        // An agent reports an engine id unknown when the request named
        // another than its own, and names its own: a report that the very
        // engine the request named is unknown is none of its. One that names
        // another engine says that the agent's engine changed (a device reset
        // or replaced).
        const bool unknownEngine = it->securityEngineID.len() != 0 && first.Is(kUsmStatsUnknownEngineIDs);
        engineChanged = unknownEngine && security_engine_id != it->securityEngineID;
        // A report answers the request its msgID names and no other: a
        // request id of another request must not end that one.
        const bool sameRequest = pdu->reqid == 0 || pdu->reqid == it->reqID;
        accepted = (sameOrEmpty(security_engine_id, it->securityEngineID) || engineChanged) &&
                   (security_model == it->securityModel || security_model == SNMP_SECURITY_MODEL_USM) &&
                   (security_name == it->securityName || security_name == "initial") && !unauthenticatedClock &&
                   (!unknownEngine || engineChanged) && sameRequest;
      } else {
        // The context as the request named it: an empty context name is the
        // default context, not any context, and a request that named no
        // context engine meant the agent's own. The request id too: a
        // response under one request's msgID must not end another request.
        const bool sameContextEngine = context_engine_id == it->contextEngineID ||
                                       (it->contextEngineID.len() == 0 &&
                                        (context_engine_id.len() == 0 || context_engine_id == security_engine_id));
        accepted = sameOrEmpty(security_engine_id, it->securityEngineID) && security_model == it->securityModel &&
                   security_name == it->securityName && security_level == it->securityLevel && sameContextEngine &&
                   context_name == it->contextName && pdu->reqid == it->reqID;
      }
      // A stray datagram that does not match leaves the entry for the genuine answer.
      if (!accepted) {
        ++s.droppedResponses;
        return SNMPv3_MP_MATCH_ERROR;
      }
      if (pdu->reqid == 0) pdu->reqid = it->reqID;
      // Nothing is kept yet: the request's owner takes the answer (mpTakeAnswer).
      answer->msgID = msgID;
      answer->reqID = it->reqID;
      answer->probe = it->securityEngineID.len() == 0;
      answer->engineID = security_engine_id;
      answer->engineChanged = engineChanged;
      answer->learnt = UsmLearnt();
      if (!engineChanged) {
        answer->learnt.newEngine = learnt.newEngine;
        // The clock of an authentic answer in the request's own user.
        if (learnt.clock && security_name == it->securityName) {
          answer->learnt.clock = true;
          answer->learnt.boots = learnt.boots;
          answer->learnt.time = learnt.time;
        }
      }
      return SNMPv3_MP_OK;
    }
    case sNMP_PDU_GET:
    case sNMP_PDU_GETNEXT:
    case sNMP_PDU_SET:
    case sNMP_PDU_GETBULK:
    case sNMP_PDU_INFORM:
      if (security_engine_id.len() && security_engine_id != s.localEngineID) return SNMPv3_MP_MATCH_ERROR;
      addToCache({msgID, pdu->reqid, security_engine_id, model, security_name, security_level, context_engine_id,
                  context_name, std::move(state), SNMPv3_MP_OK});
      return SNMPv3_MP_OK;
    case sNMP_PDU_V1TRAP:
    case sNMP_PDU_TRAP:
      return SNMPv3_MP_OK;
    default:
      return SNMPv3_MP_ERROR;
  }
}

int mpSendReport(const unsigned char* scoped_pdu, int scoped_pdu_length, snmp_pdu* pdu, int error_code,
                 int security_level, int security_model, const OctetStr& security_name,
                 const UdpAddress& destination) {
  if (!pdu) return SNMPv3_MP_ERROR;
  V3EngineLock lock;
  MpState& s = mp();
  bool wasInform = false;
  OctetStr contextEngineID, contextName;
  uint32_t reqID = 0;
  if (scoped_pdu_length > 0) {
    snmp_pdu* received = snmp_pdu_create(0);
    if (received && parseScopedPDU(scoped_pdu, scoped_pdu_length, received, contextEngineID, contextName)) {
      reqID = received->reqid;
      wasInform = received->command == sNMP_PDU_INFORM;
    } else {
      contextEngineID.set_data(nullptr, 0);
      contextName.set_data(nullptr, 0);
      if (security_level == SNMP_SECURITY_LEVEL_AUTH_PRIV) security_level = SNMP_SECURITY_LEVEL_AUTH_NOPRIV;
    }
    snmp_free_pdu(received);
  }
  snmp_free_pdu_contents(pdu);
  pdu->command = sNMP_PDU_REPORT;
  pdu->reqid = reqID;
  pdu->errstat = 0;
  pdu->errindex = 0;

  bool modelAsReceived, nameInitial;
  const ReportCounter counter = chooseReportCounter(error_code, modelAsReceived, nameInitial);
  if (!addCounterBinding(pdu, counter.oid, counter.value)) return SNMPv3_MP_ERROR;
  const int level = counter.levelAsReceived ? security_level : SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
  const int model = modelAsReceived ? security_model : SNMP_SECURITY_MODEL_USM;
  const OctetStr name = nameInitial ? OctetStr("initial") : security_name;

  unsigned char message[SNMP_MSG_LENGTH];
  int length = sizeof message;
  int status = mpSnmpBuild(pdu, message, &length, s.localEngineID, name, model, level, contextEngineID, contextName);
  if (status != SNMPv3_MP_OK) return SNMPv3_MP_ERROR;
  if (!s.reportSender) return SNMPv3_MP_ERROR;
  return s.reportSender(s.session, message, static_cast<unsigned int>(length), destination, wasInform) == SNMPv3_MP_OK
             ? SNMPv3_MP_OK
             : SNMPv3_MP_ERROR;
}

// ---- counters ----------------------------------------------------------------

uint32_t mpGetSnmpUnknownSecurityModels() { return mp().unknownSecurityModels; }
uint32_t mpGetSnmpInvalidMsgs() { return mp().invalidMsgs; }
uint32_t mpGetSnmpUnknownPDUHandlers() { return mp().unknownPDUHandlers; }
uint32_t mpGetDroppedResponses() { return mp().droppedResponses; }
void mpSetNextMsgID(int32_t msg_id) {
  V3EngineLock lock;
  mp().nextMsgID = msg_id;
}
void mpIncSnmpUnknownSecurityModels() { ++mp().unknownSecurityModels; }
void mpIncSnmpInvalidMsgs() { ++mp().invalidMsgs; }
void mpIncSnmpUnknownPDUHandlers() { ++mp().unknownPDUHandlers; }

// ---- byte helpers --------------------------------------------------------------

unsigned char* v3strcpy(const unsigned char* bytes, int length) {
  if (length < 0 || (!bytes && length > 0)) return nullptr;
  unsigned char* copy = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, bytes, static_cast<size_t>(length));
  copy[length] = 0;
  return copy;
}

int unsignedCharCompare(const unsigned char* a, long length_a, const unsigned char* b, long length_b) {
  if (length_a != length_b || length_a < 0) return 0;
  return length_a == 0 || (a && b && std::memcmp(a, b, static_cast<size_t>(length_a)) == 0) ? 1 : 0;
}

bool v3AppendElement(std::vector<unsigned char>& out, unsigned char tag, const unsigned char* bytes, size_t length) {
  if (length > 0xFFFF) return false;
  unsigned char header[8];
  int room = sizeof header;
  unsigned char* end = asn_build_header(header, &room, tag, static_cast<int>(length));
  if (!end) return false;
  out.insert(out.end(), header, end);
  if (length) out.insert(out.end(), bytes, bytes + length);
  return true;
}

bool v3AppendInt(std::vector<unsigned char>& out, int32_t value) {
  unsigned char buffer[8];
  int room = sizeof buffer;
  unsigned char* end = asn_build_int(buffer, &room, 0x02, &value, 4);
  if (!end) return false;
  out.insert(out.end(), buffer, end);
  return true;
}

bool v3AppendSequence(std::vector<unsigned char>& out, const std::vector<unsigned char>& content, unsigned char tag) {
  unsigned char header[4];
  int room = sizeof header;
  if (!asn_build_sequence(header, &room, tag, static_cast<int>(content.size()))) return false;
  out.insert(out.end(), header, header + 4);
  out.insert(out.end(), content.begin(), content.end());
  return true;
}
