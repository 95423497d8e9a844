/*
 * Builds and reads SNMP messages by hand in BER for tests of an SNMPv3 session: it reads the
 * session's requests (ReadV3Request, decrypting with DES when the privacy flag is set), forges
 * Responses and Reports from them, and states how the engine's counters should move. V3Relay sits
 * between the session and a local snmpd: its thread forwards each datagram from the session to the
 * agent and each of the agent's answers back, and can keep one request, hold those after it,
 * inject datagrams and wait until everything sent earlier has been read. All relay state is
 * guarded by lock_, and changed_ wakes waiters after each datagram. Helpers at the end read and
 * write the agent's contact value and engine ID through net-snmp's tools.
 */
#include "V3Relay.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "HandBer.h"
#include "LoopbackUdp.h"
#include "MessageQueue.h"
#include "Snmp.h"
#include "SnmpdHarness.h"
#include "asn1.h"
#include "auth_priv.h"
#include "mp_v3.h"
#include "usm_v3.h"

#include <gtest/gtest.h>

// The platform's sockets layer has no shutdown; the C library's is reached directly.
extern "C" int shutdown(int fd, int how);

namespace v3relay {

namespace {

const char* const kForgedValue = "forged by the relay";

// ---- encoding, minimal definite lengths ---------------------------------------

// The two's-complement content of an INTEGER or a Counter32: its shortest
// form, leading bytes that only repeat the sign gone.
Bytes IntegerContent(int64_t value) {
  // Writes all eight bytes big-endian, then drops a leading 00 before a byte below 0x80 or a
  // leading FF before one at or above 0x80: 128 keeps 00 80, -1 becomes FF, 0 stays 00.
  Bytes bytes;
  for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
  while (bytes.size() > 1 && ((bytes[0] == 0x00 && !(bytes[1] & 0x80)) || (bytes[0] == 0xFF && (bytes[1] & 0x80))))
    bytes.erase(bytes.begin());
  return bytes;
}

Bytes Integer(int32_t value) { return BerTlv(0x02, IntegerContent(value)); }

Bytes Octets(const Bytes& bytes) { return BerTlv(0x04, bytes); }
Bytes Octets(const std::string& text) { return Octets(Bytes(text.begin(), text.end())); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The content of an OBJECT IDENTIFIER written "1.3.6...", without its tag.
Bytes ObjectIdContent(const char* dotted) {
  // The first two arcs share one byte, arcs[0] * 40 + arcs[1]; each later arc is written base 128,
  // high groups first, every byte but its last with the top bit set: 311 = 2 * 128 + 55 gives 0x82
  // 0x37. At least two arcs are needed.
  std::vector<uint32_t> arcs;
  for (const char* p = dotted; *p;) {
    char* end = nullptr;
    arcs.push_back(static_cast<uint32_t>(std::strtoul(p, &end, 10)));
    p = *end == '.' ? end + 1 : end;
  }
  Bytes content{static_cast<unsigned char>(arcs[0] * 40 + arcs[1])};
  for (size_t i = 2; i < arcs.size(); ++i) {
    Bytes arc{static_cast<unsigned char>(arcs[i] & 0x7F)};
    for (uint32_t rest = arcs[i] >> 7; rest; rest >>= 7)
      arc.insert(arc.begin(), static_cast<unsigned char>(0x80 | (rest & 0x7F)));
    content = content + arc;
  }
  return content;
}

// Unsigned: a value with its top bit set keeps a leading zero byte.
Bytes Counter32(uint32_t value) { return BerTlv(0x41, IntegerContent(value)); }

// A Response with the request's bindings, each with the forged text.
Bytes ResponsePdu(int32_t requestID, const std::vector<Bytes>& oids) {
  // Each request name goes back exactly as it was read, tag included, followed by the forged text
  // as an OCTET STRING; tag 0xA2 with error status and index 0.
  Bytes bindings;
  for (const Bytes& oid : oids) bindings = bindings + BerTlv(0x30, oid + Octets(std::string(kForgedValue)));
  return BerTlv(0xA2, Integer(requestID) + Integer(0) + Integer(0) + BerTlv(0x30, bindings));
}

}  // namespace

// One binding, the counter's name with a Counter32 of 7; when not parsable, the name's content
// goes under the OCTET STRING tag instead of the OBJECT IDENTIFIER tag, so it no longer reads as a
// name.
Bytes ReportPdu(int32_t requestID, const char* counter, bool parsable) {
  const Bytes content = ObjectIdContent(counter);
  const Bytes name = parsable ? BerTlv(0x06, content) : Octets(content);
  const Bytes binding = BerTlv(0x30, name + Counter32(7));
  return BerTlv(0xA8, Integer(requestID) + Integer(0) + Integer(0) + BerTlv(0x30, binding));
}

// Tag 0xA7 with two bindings: a TimeTicks (0x43) of 42 and one whose value is an OBJECT
// IDENTIFIER.
Bytes TrapPdu(int32_t requestID) {
  const Bytes uptime = BerTlv(0x30, BerTlv(0x06, ObjectIdContent("1.3.6.1.2.1.1.3.0")) + BerTlv(0x43, IntegerContent(42)));
  const Bytes trapOid = BerTlv(0x30, BerTlv(0x06, ObjectIdContent("1.3.6.1.6.3.1.1.4.1.0")) +
                                         BerTlv(0x06, ObjectIdContent("1.3.6.1.6.3.1.1.5.1")));
  return BerTlv(0xA7, Integer(requestID) + Integer(0) + Integer(0) + BerTlv(0x30, uptime + trapOid));
}

V3Answer AnswerTo(const V3Request& request) {
  V3Answer a;
  // Every request field is copied into the answer; the answer's own fields keep their defaults.
  static_cast<V3Request&>(a) = request;
  // An agent names its own engine as the context engine.
  if (a.contextEngineID.empty()) a.contextEngineID = request.engineID;
  return a;
}

V3Answer Authenticated(V3Answer a, const char* user, int protocol) {
  a.user = user;
  a.authProtocol = protocol;
  a.authPassword = kAuthPass;
  return a;
}

// Assembles version 3, the global header (msgID, 65507, one flags byte carrying only the
// authentication bit when authenticated, security model 3), the security parameters wrapped in an
// OCTET STRING, and a plain scoped PDU, so the privacy flag is never set; without a PDU of its own
// the answer carries a Response echoing the request's bindings.
Bytes Build(const V3Answer& a) {
  const bool authenticated = a.authProtocol != SNMP_AUTHPROTOCOL_NONE;
  const Bytes flags{static_cast<unsigned char>(authenticated ? 0x01 : 0x00)};
  const Bytes global = BerTlv(0x30, Integer(a.msgID) + Integer(65507) + Octets(flags) + Integer(3));
  const Bytes authField = Octets(Bytes(authenticated ? kApAuthParamsLength : 0, 0));
  const Bytes privField = Octets(Bytes());
  const Bytes params = BerTlv(0x30, Octets(a.engineID) + Integer(a.boots) + Integer(a.time) + Octets(a.user) +
                                        authField + privField);
  const Bytes scoped = BerTlv(0x30, Octets(a.contextEngineID) + Octets(a.contextName) +
                                        (a.pdu.empty() ? ResponsePdu(a.requestID, a.oids) : a.pdu));
  Bytes whole = BerTlv(0x30, Integer(3) + global + Octets(params) + scoped);
  if (!authenticated) return whole;
  // Only the privacy field and the scoped PDU follow the 12 authentication bytes.
  const size_t position = whole.size() - scoped.size() - privField.size() - kApAuthParamsLength;
  // The digest is computed over the whole message while those bytes are still zero, then written
  // over them; the key is localized with the answer's engineID, so changing that ID changes the
  // digest. The buffer is sized for the SHA key, the longer of the two.
  unsigned char key[kApSHAKeyLength];
  const auto* pass = reinterpret_cast<const unsigned char*>(a.authPassword.data());
  const int passLength = static_cast<int>(a.authPassword.size());
  const int engineLength = static_cast<int>(a.engineID.size());
  const bool md5 = a.authProtocol == SNMP_AUTHPROTOCOL_HMACMD5;
  if (md5)
    apPasswordToKeyMD5(pass, passLength, a.engineID.data(), engineLength, key);
  else
    apPasswordToKeySHA(pass, passLength, a.engineID.data(), engineLength, key);
  apHMAC96(a.authProtocol, key, md5 ? kApMD5KeyLength : kApSHAKeyLength, whole.data(), static_cast<int>(whole.size()),
           whole.data() + position);
  return whole;
}

namespace {

// Version 1 in the message field is SNMPv2c; the Response echoes the request's bindings with the
// forged text.
Bytes BuildCommunity(const std::string& community, int32_t requestID, const std::vector<Bytes>& oids) {
  return BerTlv(0x30, Integer(1) + Octets(community) + ResponsePdu(requestID, oids));
}

// ---- reading the session's request --------------------------------------------

bool GetBytes(ByteCursor& in, unsigned char wantedTag, Bytes* out) {
  unsigned char tag;
  const unsigned char* bytes;
  size_t length;
  if (!asn_get_string(in, tag, bytes, length) || tag != wantedTag) return false;
  out->assign(bytes, bytes + length);
  return true;
}

bool GetInteger(ByteCursor& in, int32_t* value) {
  unsigned char tag;
  return asn_get_int(in, tag, *value) && tag == 0x02;
}

// Error status and index are read and dropped.
bool ReadPduFields(ByteCursor& pdu, int32_t* requestID) {
  int32_t errorStatus, errorIndex;
  return GetInteger(pdu, requestID) && GetInteger(pdu, &errorStatus) && GetInteger(pdu, &errorIndex);
}

bool ReadScopedPdu(const unsigned char* bytes, size_t length, V3Request* r) {
  ByteCursor all(bytes, length), scoped, pdu, bindings;
  unsigned char tag;
  Bytes name;
  // The PDU's tag is kept as pduType whatever it is; only the binding list must be a SEQUENCE.
  if (!asn_get_header(all, tag, scoped) || tag != 0x30 || !GetBytes(scoped, 0x04, &r->contextEngineID) ||
      !GetBytes(scoped, 0x04, &name) || !asn_get_header(scoped, r->pduType, pdu))
    return false;
  r->contextName.assign(name.begin(), name.end());
  if (!ReadPduFields(pdu, &r->requestID) || !asn_get_header(pdu, tag, bindings) || tag != 0x30) return false;
  // Each binding must be a SEQUENCE starting with an OBJECT IDENTIFIER; its value is not read.
  while (!bindings.empty()) {
    ByteCursor binding;
    if (!asn_get_header(bindings, tag, binding) || tag != 0x30) return false;
    const unsigned char* start = binding.position();
    ByteCursor oid;
    if (!asn_get_header(binding, tag, oid) || tag != 0x06) return false;
    // The bytes from the name's tag to where the cursor stands after it are kept, and ResponsePdu
    // puts them back unchanged.
    r->oids.emplace_back(start, binding.position());
  }
  return true;
}

}  // namespace

// Reads only the fields the forgeries need; the request's digest is never checked. Without the
// privacy flag (0x02) the scoped PDU follows in the clear.
bool ReadV3Request(const Bytes& datagram, V3Request* r) {
  ByteCursor in(datagram.data(), datagram.size()), message, global, paramsSeq;
  unsigned char tag;
  int32_t version, maxSize, model, boots, time;
  Bytes flags, params, engineID, user, authParams, privParams;
  // Rejects any message that is not version 3 or whose flags are not exactly one byte.
  if (!asn_get_header(in, tag, message) || tag != 0x30 || !GetInteger(message, &version) || version != 3 ||
      !asn_get_header(message, tag, global) || tag != 0x30 || !GetInteger(global, &r->msgID) ||
      !GetInteger(global, &maxSize) || !GetBytes(global, 0x04, &flags) || flags.size() != 1 ||
      !GetInteger(global, &model) || !GetBytes(message, 0x04, &params))
    return false;
  r->flags = flags[0];
  ByteCursor p(params.data(), params.size());
  if (!asn_get_header(p, tag, paramsSeq) || tag != 0x30 || !GetBytes(paramsSeq, 0x04, &engineID) ||
      !GetInteger(paramsSeq, &boots) || !GetInteger(paramsSeq, &time) || !GetBytes(paramsSeq, 0x04, &user) ||
      !GetBytes(paramsSeq, 0x04, &authParams) || !GetBytes(paramsSeq, 0x04, &privParams))
    return false;
  r->engineID = engineID;
  r->boots = boots;
  r->time = time;
  r->user.assign(user.begin(), user.end());
  if (!(r->flags & 0x02)) return ReadScopedPdu(message.position(), message.remaining(), r);
  Bytes cipher;
  // An encrypted PDU needs a salt of exactly kApSaltLength bytes; the DES key is localized from
  // kPrivPass with MD5 and the request's engine ID.
  if (!GetBytes(message, 0x04, &cipher) || privParams.size() != kApSaltLength) return false;
  unsigned char key[kApMD5KeyLength];
  apPasswordToKeyMD5(reinterpret_cast<const unsigned char*>(kPrivPass), static_cast<int>(std::strlen(kPrivPass)),
                     engineID.data(), static_cast<int>(engineID.size()), key);
  // Room is the cipher's size plus 8; plainLength goes in as that room and is then used as the
  // decrypted length.
  Bytes plain(cipher.size() + 8);
  int plainLength = static_cast<int>(plain.size());
  if (apDESDecryptData(key, kApMD5KeyLength, cipher.data(), static_cast<int>(cipher.size()), plain.data(),
                       &plainLength, privParams.data(), kApSaltLength) != SNMPv3_USM_OK)
    return false;
  return ReadScopedPdu(plain.data(), static_cast<size_t>(plainLength), r);
}

// Accepts version 0 or 1 only; the PDU's tag is kept as pduType and its bindings are not read.
bool ReadCommunityRequest(const Bytes& datagram, CommunityRequest* r) {
  ByteCursor in(datagram.data(), datagram.size()), message, pdu;
  unsigned char tag;
  Bytes community;
  if (!asn_get_header(in, tag, message) || tag != 0x30 || !GetInteger(message, &r->version) ||
      (r->version != 0 && r->version != 1) || !GetBytes(message, 0x04, &community) ||
      !asn_get_header(message, r->pduType, pdu) || !ReadPduFields(pdu, &r->requestID))
    return false;
  r->community.assign(community.begin(), community.end());
  return true;
}

const char* ForgeryName(Forgery forgery) {
  switch (forgery) {
    case Forgery::kNone: return "NoAnswer";
    case Forgery::kUnauthenticated: return "Unauthenticated";
    case Forgery::kOtherUser: return "OtherUser";
    case Forgery::kOtherContext: return "OtherContext";
    case Forgery::kOtherMsgID: return "OtherMsgID";
    case Forgery::kUnknownUser: return "UnknownUser";
    case Forgery::kGuessedRequestIDs: return "GuessedRequestIDs";
    case Forgery::kVersion2c: return "Version2c";
  }
  return "?";
}

bool AtAuthPriv(Forgery forgery) { return forgery == Forgery::kGuessedRequestIDs; }

// Answers built from the request itself, one datagram per forgery except kNone (none) and
// kGuessedRequestIDs: 2 * kGuessesEachSide + 1 Responses whose request IDs run from requestID -
// kGuessesEachSide up, the request's own among them; with 2 each side and ID 100, IDs 98 to 102.
std::vector<Bytes> Forge(Forgery forgery, const V3Request& request) {
  const V3Answer own = AnswerTo(request);
  switch (forgery) {
    case Forgery::kNone: return {};
    case Forgery::kUnauthenticated: return {Build(own)};
    case Forgery::kOtherUser: return {Build(Authenticated(own, kShaUser, SNMP_AUTHPROTOCOL_HMACSHA))};
    // Authenticated as the request's own user with MD5, differing only in contextName.
    case Forgery::kOtherContext: {
      V3Answer a = Authenticated(own, request.user.c_str(), SNMP_AUTHPROTOCOL_HMACMD5);
      a.contextName = "otherContext";
      return {Build(a)};
    }
    case Forgery::kOtherMsgID: {
      V3Answer a = own;
      ++a.msgID;
      return {Build(a)};
    }
    case Forgery::kUnknownUser: return {Build(Authenticated(own, kStranger, SNMP_AUTHPROTOCOL_HMACMD5))};
    case Forgery::kGuessedRequestIDs: {
      std::vector<Bytes> sweep;
      for (int delta = -kGuessesEachSide; delta <= kGuessesEachSide; ++delta) {
        V3Answer a = own;
        a.requestID = request.requestID + delta;
        sweep.push_back(Build(a));
      }
      return sweep;
    }
    case Forgery::kVersion2c: return {BuildCommunity("public", request.requestID, request.oids)};
  }
  return {};
}

// How much the session's count of dropped responses should grow: the whole batch, except for
// kUnknownUser and kVersion2c, which expect 0.
int DroppedByMessageProcessing(Forgery forgery, int datagrams) {
  return forgery == Forgery::kUnknownUser || forgery == Forgery::kVersion2c ? 0 : datagrams;
}

namespace {

// An unauthenticated Response of `user` under a msgID the session never used.
Bytes SentinelOf(const V3Request& request, const std::string& user) {
  V3Answer a = AnswerTo(request);
  a.user = user;
  // Flipping bit 29 gives an ID that differs from the request's: 5 becomes 0x20000005.
  a.msgID = request.msgID ^ 0x20000000;
  return Build(a);
}

}  // namespace

Bytes Sentinel(const V3Request& request) { return SentinelOf(request, request.user); }

Bytes UnknownUserSentinel(const V3Request& request) { return SentinelOf(request, kStranger); }

// ---- Reports ----------------------------------------------------------------------

Bytes UnauthenticatedReport(const V3Request& answered, const char* counter) {
  // A Report under the answered request's own msgID, engine and user, carrying `counter`.
  V3Answer a = AnswerTo(answered);
  a.pdu = ReportPdu(a.requestID, counter);
  return Build(a);
}

const char* ReportForgeryName(ReportForgery forgery) {
  switch (forgery) {
    case ReportForgery::kWrongDigestsAsInitial: return "WrongDigestsAsInitialNextMsgID";
    case ReportForgery::kWrongDigestsOwnUser: return "WrongDigestsNextMsgID";
    case ReportForgery::kUnknownUserNamesAsInitial: return "UnknownUserNamesAsInitialNextMsgID";
    case ReportForgery::kUnknownUserNamesOwnUser: return "UnknownUserNamesNextMsgID";
    case ReportForgery::kUnparsableAsInitial: return "UnparsableAsInitialNextMsgID";
    case ReportForgery::kUnparsableOwnUser: return "UnparsableNextMsgID";
    case ReportForgery::kUnparsableOwnMsgID: return "Unparsable";
    case ReportForgery::kOtherUser: return "OtherUser";
    case ReportForgery::kOtherEngine: return "OtherEngine";
    case ReportForgery::kNotInTimeWindow: return "NotInTimeWindow";
    case ReportForgery::kNotInTimeWindowAuthPriv: return "NotInTimeWindowAuthPriv";
    case ReportForgery::kNotInTimeWindowNoAuth: return "NotInTimeWindowNoAuth";
    case ReportForgery::kUnknownOwnEngine: return "UnknownOwnEngine";
    case ReportForgery::kWrongDigests: return "WrongDigests";
  }
  return "?";
}

// The three NotInTimeWindow forgeries differ only in this level, and UserOf picks the user that
// goes with it.
int LevelOf(ReportForgery forgery) {
  switch (forgery) {
    case ReportForgery::kNotInTimeWindowAuthPriv: return SNMP_SECURITY_LEVEL_AUTH_PRIV;
    case ReportForgery::kNotInTimeWindowNoAuth: return SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
    default: return SNMP_SECURITY_LEVEL_AUTH_NOPRIV;
  }
}

const char* UserOf(ReportForgery forgery) {
  switch (LevelOf(forgery)) {
    case SNMP_SECURITY_LEVEL_AUTH_PRIV: return kPrivUser;
    case SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV: return "noauth";
    default: return kMd5User;
  }
}

// Starts from the request's own answer with the wrong-digests counter, then changes one or two
// things per case: AsInitial cases use the user "initial", OwnUser cases keep the request's user,
// and both move msgID on by one; Unparsable cases send the counter's name under the OCTET STRING
// tag; kOtherEngine replaces both engine IDs; the NotInTimeWindow cases move boots and time ahead.
Bytes ForgeReport(ReportForgery forgery, const V3Request& request, const Bytes& otherEngine) {
  V3Answer a = AnswerTo(request);
  const char* counter = kWrongDigestsOid;
  bool parsable = true;
  switch (forgery) {
    case ReportForgery::kWrongDigestsAsInitial:
      a.user = "initial";
      ++a.msgID;
      break;
    case ReportForgery::kWrongDigestsOwnUser: ++a.msgID; break;
    case ReportForgery::kUnknownUserNamesAsInitial:
      a.user = "initial";
      ++a.msgID;
      counter = kUnknownUserNamesOid;
      break;
    case ReportForgery::kUnknownUserNamesOwnUser:
      ++a.msgID;
      counter = kUnknownUserNamesOid;
      break;
    case ReportForgery::kUnparsableAsInitial:
      a.user = "initial";
      ++a.msgID;
      parsable = false;
      break;
    case ReportForgery::kUnparsableOwnUser:
      ++a.msgID;
      parsable = false;
      break;
    case ReportForgery::kUnparsableOwnMsgID: parsable = false; break;
    case ReportForgery::kOtherUser:
      a.user = kShaUser;
      counter = kUnknownUserNamesOid;
      break;
    case ReportForgery::kOtherEngine:
      a.engineID = otherEngine;
      a.contextEngineID = a.engineID;
      break;
    case ReportForgery::kNotInTimeWindow:
    case ReportForgery::kNotInTimeWindowAuthPriv:
    case ReportForgery::kNotInTimeWindowNoAuth:
      a.boots += kForgedBootsAhead;
      a.time += kForgedTimeAhead;
      counter = kNotInTimeWindowsOid;
      break;
    case ReportForgery::kUnknownOwnEngine: counter = kUnknownEngineIDsOid; break;
    case ReportForgery::kWrongDigests: break;
  }
  a.pdu = ReportPdu(a.requestID, counter, parsable);
  return Build(a);
}

// Every Report forgery except kWrongDigests should add one to the session's dropped responses.
int DroppedByMessageProcessing(ReportForgery forgery) {
  return forgery == ReportForgery::kWrongDigests ? 0 : 1;
}

// ---- engines of the forger's own ----------------------------------------------------

std::vector<Bytes> ForgedEngineIDs(int count) {
  // Enterprise-specific engine ids of a made-up enterprise, text after the format byte.
  std::vector<Bytes> engines;
  for (int i = 0; i < count; ++i) {
    // The number runs from 1000, so each index gives its own engine: i = 0 ends in
    // "relay-forged-1000".
    const std::string text = "relay-forged-" + std::to_string(1000 + i);
    Bytes engine{0x80, 0x00, 0x7A, 0x69, 0x04};
    engine.insert(engine.end(), text.begin(), text.end());
    engines.push_back(engine);
  }
  return engines;
}

// When authenticated, Build localizes the MD5 key with the forged engine's ID, so the digest is
// right for that engine.
Bytes ResponseFromEngine(const V3Request& request, const Bytes& engineID, bool authenticated) {
  V3Answer a = AnswerTo(request);
  a.engineID = engineID;
  a.contextEngineID = engineID;
  if (authenticated) a = Authenticated(a, request.user.c_str(), SNMP_AUTHPROTOCOL_HMACMD5);
  return Build(a);
}

// Snapshots each counter at construction; every later check compares against these values.
EngineCounters::EngineCounters()
    : dropped(mpGetDroppedResponses()),
      invalid(mpGetSnmpInvalidMsgs()),
      models(mpGetSnmpUnknownSecurityModels()),
      handlers(mpGetSnmpUnknownPDUHandlers()),
      unknownUsers(usmGetStatsUnknownUserNames()) {}

// Unsigned subtraction stays right if the counter wraps.
uint32_t EngineCounters::Dropped() const { return mpGetDroppedResponses() - dropped; }

void EngineCounters::ExpectMovedBy(Forgery forgery, int datagrams) const {
  // Expects one drop more than the forgery's own: kGuessedRequestIDs with 5 datagrams expects 6
  // and no unknown user; kUnknownUser expects 1 drop and 1 unknown user name.
  ExpectMovedBy(static_cast<uint32_t>(DroppedByMessageProcessing(forgery, datagrams) + 1),
                forgery == Forgery::kUnknownUser ? 1u : 0u);
}

void EngineCounters::ExpectMovedBy(uint32_t droppedSince, uint32_t unknownUsersSince) const {
  EXPECT_EQ(droppedSince, Dropped()) << "responses dropped";
  // The other counters must stay where the snapshot left them.
  EXPECT_EQ(invalid, mpGetSnmpInvalidMsgs());
  EXPECT_EQ(models, mpGetSnmpUnknownSecurityModels());
  EXPECT_EQ(handlers, mpGetSnmpUnknownPDUHandlers());
  EXPECT_EQ(unknownUsers + unknownUsersSince, usmGetStatsUnknownUserNames());
}

// ---- the relay ----------------------------------------------------------------

namespace {

sockaddr_in AddressIn(const unsigned char* bytes) {
  // session_ keeps the session's address as raw bytes, read back by copying them into a
  // sockaddr_in.
  static_assert(sizeof(sockaddr_in) == 16, "the relay keeps the session's address in 16 bytes");
  sockaddr_in address;
  std::memcpy(&address, bytes, sizeof address);
  return address;
}

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  address.sin_port = htons(port);
  return address;
}

}  // namespace

// Two loopback sockets on free ports: udp_ carries all relayed traffic, so the agent sees the
// relay as its peer, and probe_ only sends Drain's marks.
V3Relay::V3Relay(unsigned short agentPort)
    : udp_(new LoopbackUdp()), probe_(new LoopbackUdp()), agentPort_(agentPort) {
  thread_ = std::thread([this] { Serve(); });
}

V3Relay::~V3Relay() {
  stop_ = true;
  thread_.join();
}

unsigned short V3Relay::port() const { return udp_->port; }

std::string V3Relay::address() const { return udp_->address(); }

void V3Relay::Serve() {
  const sockaddr_in agent = Loopback(agentPort_);
  std::vector<char> buffer(65536);
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(udp_->sock, &readable);
    // Each wait lasts at most 20 ms, so a set stop_ is seen within about that long.
    timeval wait{0, 20000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) continue;
    sockaddr_in from;
    int fromLength = sizeof from;
    const int n = recvfrom(udp_->sock, buffer.data(), static_cast<int>(buffer.size()), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0) continue;
    std::lock_guard<std::mutex> guard(lock_);
    const sockaddr_in probe = Loopback(probe_->port);
    // A datagram is sorted by its sender: the probe (a Drain mark), the agent (an answer passed to
    // the last session address, counted even when there is none yet), or anyone else (a request
    // from the session).
    if (from.sin_port == probe.sin_port && from.sin_addr.s_addr == probe.sin_addr.s_addr) {
      ++marksRead_;
    } else if (from.sin_port == agent.sin_port && from.sin_addr.s_addr == agent.sin_addr.s_addr) {
      if (haveSession_) {
        const sockaddr_in session = AddressIn(session_);
        sendto(udp_->sock, buffer.data(), n, 0, reinterpret_cast<const sockaddr*>(&session), sizeof session);
      }
      ++answersPassed_;
    } else {
      // Any other sender becomes the session, so answers go to the latest requester.
      std::memcpy(session_, &from, sizeof from);
      haveSession_ = true;
      ++fromSession_;
      // keepNext_ stores one request instead of forwarding it; with kHoldLater every later request
      // is dropped until KeepNext runs again.
      if (keepNext_) {
        keepNext_ = false;
        haveKept_ = true;
        kept_.assign(buffer.data(), buffer.data() + n);
      } else if (holdLater_ && haveKept_) {
        // Held: counted in FromSession, never handed on.
      } else {
        sendto(udp_->sock, buffer.data(), n, 0, reinterpret_cast<const sockaddr*>(&agent), sizeof agent);
      }
    }
    // Wakes WaitKept, WaitAnswersPassed and Drain after every datagram; each re-checks its own
    // condition.
    changed_.notify_all();
  }
}

// Arms the relay to keep the next request, discarding any request kept before.
void V3Relay::KeepNext(Later later) {
  std::lock_guard<std::mutex> guard(lock_);
  keepNext_ = true;
  holdLater_ = later == kHoldLater;
  haveKept_ = false;
  kept_.clear();
}

// Waits up to ms for a kept request and copies it out; false on timeout.
bool V3Relay::WaitKept(int ms, Bytes* kept) {
  std::unique_lock<std::mutex> guard(lock_);
  if (!changed_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return haveKept_; })) return false;
  *kept = kept_;
  return true;
}

// Sent from the relay's socket, so the agent's answer comes back through the relay to the session.
void V3Relay::PassKept() {
  std::lock_guard<std::mutex> guard(lock_);
  const sockaddr_in agent = Loopback(agentPort_);
  sendto(udp_->sock, reinterpret_cast<const char*>(kept_.data()), static_cast<int>(kept_.size()), 0,
         reinterpret_cast<const sockaddr*>(&agent), sizeof agent);
}

void V3Relay::SendToSession(const Bytes& datagram) {
  std::lock_guard<std::mutex> guard(lock_);
  // Nothing goes out until some request has come from a session.
  if (!haveSession_) return;
  const sockaddr_in session = AddressIn(session_);
  sendto(udp_->sock, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
         reinterpret_cast<const sockaddr*>(&session), sizeof session);
}

// Sent from the relay's socket, so it arrives from the relay's address.
void V3Relay::SendToPort(const Bytes& datagram, unsigned short port) {
  std::lock_guard<std::mutex> guard(lock_);
  const sockaddr_in to = Loopback(port);
  sendto(udp_->sock, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
         reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

int V3Relay::AnswersPassed() const {
  std::lock_guard<std::mutex> guard(lock_);
  return answersPassed_;
}

// True once at least count answers have passed, false when ms runs out first.
bool V3Relay::WaitAnswersPassed(int count, int ms) {
  std::unique_lock<std::mutex> guard(lock_);
  return changed_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return answersPassed_ >= count; });
}

bool V3Relay::Drain(int ms) {
  std::unique_lock<std::mutex> guard(lock_);
  // marksSent_ numbers the marks, so each call waits only for its own to be read.
  const int mark = ++marksSent_;
  // Datagrams on one socket are read in the order they came: once the mark is
  // read, so is everything that came before it.
  const sockaddr_in relay = Loopback(udp_->port);
  const char byte = 0;
  sendto(probe_->sock, &byte, 1, 0, reinterpret_cast<const sockaddr*>(&relay), sizeof relay);
  // The wait releases lock_, which Serve needs to count the mark.
  return changed_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return marksRead_ >= mark; });
}

// ---- the agent's sysContact, the session's socket and queue -----------------------

bool WriteContact(const SnmpdHarness& agent, const std::string& value) {
  // Sets the value through the read-write community, then reads it back; true only when snmpset
  // succeeded and the agent returns the same text.
  int status = -1;
  agent.RunTool("snmpset", "-v2c -c private -Oqv", std::string(kSysContact) + " s '" + value + "'", &status);
  return status == 0 && ContactOf(agent) == value;
}

std::string ContactOf(const SnmpdHarness& agent) {
  // Trailing line breaks and one pair of surrounding quotes are removed from the printed value.
  std::string out = agent.RunTool("snmpget", "-v2c -c public -Oqv", kSysContact);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (out.size() >= 2 && out.front() == '"' && out.back() == '"') out = out.substr(1, out.size() - 2);
  return out;
}

std::string FreshContact(const char* what) {
  // Each call takes the next number, across threads too: a first FreshContact("x") returns "x 1".
  static std::atomic<int> serial{0};
  return std::string(what) + " " + std::to_string(++serial);
}

Bytes EngineIDOf(const SnmpdHarness& agent) {
  // -Ox prints the octets as hexadecimal pairs, in quotes, over one line or more.
  const std::string out = agent.RunTool("snmpget", "-v2c -c public -Oqvx", "1.3.6.1.6.3.10.2.1.1.0");
  // Hex digits are taken two at a time, and spaces, line breaks and quotes only separate; any
  // other character, or an odd digit left before a separator or at the end, gives an empty result.
  // Printed as "0A 1B" with quotes, it gives the bytes 0A and 1B.
  Bytes engine;
  std::string pair;
  for (const char c : out) {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      pair += c;
      if (pair.size() == 2) {
        engine.push_back(static_cast<unsigned char>(std::stoul(pair, nullptr, 16)));
        pair.clear();
      }
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '"') {
      if (!pair.empty()) return Bytes();
    } else {
      return Bytes();  // an error text
    }
  }
  return pair.empty() ? engine : Bytes();
}

void ShutForWriting(const Snmp& session) {
  // 1 is the write half: afterwards the session's socket can no longer send.
  const int kShutWrite = 1;
  shutdown(session.get_socket(), kShutWrite);
}

// The count that the session's message queue reports.
int QueuedRequests() { return snmpMessageQueue().GetCount(); }

}  // namespace v3relay
