// A man in the middle between an SNMPv3 session and net-snmp's snmpd on
// loopback, on a thread of its own. It hands every datagram on both ways
// (engine discovery, the time-window report, a first request) until told to
// keep the session's next one: that request stays with the relay, which may
// answer it with forgeries of its own, and later pass it on to the agent so
// that the genuine answer follows.
//
// The forgeries are the answers an attacker on the path, or another user of
// the agent, can make to a request it has seen: an unauthenticated copy, a
// Response of another user or in another context, one under another msgID,
// one of a user the session does not know, a sweep of request ids under the
// msgID of a request whose PDU is encrypted, and a community-based copy; the
// Reports such a path can make (under another msgID, unparsable, of another
// user or engine, a time window of its own); Responses that each name an
// engine of their own. They are built here byte by byte (not by the library
// under test), and authenticated where a row needs it with keys made from the
// harness's pass phrases.
//
// The header stays free of socket headers: test programs that include the
// BSD ones and those that include the platform's sockets may both use it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "auth_priv.h"

class LoopbackUdp;
class Snmp;
class SnmpdHarness;

namespace v3relay {

using Bytes = std::vector<unsigned char>;

// The users of SnmpdHarness that the forgeries involve.
const char* const kAuthPass = "authpass123";
const char* const kPrivPass = "privpass123";
const char* const kMd5User = "authMD5";    // authNoPriv, MD5
const char* const kShaUser = "authSHA";    // authNoPriv, SHA: the "other user" the session knows
const char* const kPrivUser = "privDES";   // authPriv, MD5 and DES
const char* const kStranger = "intruder";  // a user the session does not know

// The kept request's one try, and how a row that ends in its time-out moves
// the platform clock: half the try before the forgery comes, the rest of it
// and a small margin once the forgery has been taken in. A session that put
// the deadline back when it dropped a datagram would not time out then.
// Each try waits 200 s: however busy the machine, a genuine answer never
// becomes a time-out.
constexpr int kTryUnits = 20000;  // units of 10 ms
constexpr unsigned long long kTryMs = kTryUnits * 10ULL;
constexpr unsigned long long kHalfTry = kTryMs / 2;
constexpr unsigned long long kMargin = 1000;
constexpr unsigned long long kRestOfTheTry = kTryMs - kHalfTry + kMargin;
// Past every deadline a failed row may have left.
constexpr unsigned long long kPastTheTry = kTryMs + kMargin;
// How long a row waits for what must come soon, in real time (the platform
// clock runs with it); only a failure waits it out.
constexpr int kWaitMs = 30000;
// A deadline put back when the forgery was dropped (half a try in) would come
// half a try less the margin after the second step: far more than a row
// waits for the time-out.
static_assert(kHalfTry - kMargin > 3ULL * kWaitMs, "a deadline put back must not come within the wait");
// An authenticated forgery carries the agent's time as the request had it:
// after the first step, and whatever real time the row takes, it must still
// be inside the engine's time window of 150 s.
static_assert(kHalfTry + kWaitMs < 150 * 1000ULL, "the first step leaves the time window");

// What the relay reads of a request of the session. A request at authPriv is
// decrypted with the privacy key of the harness's pass phrase, which only the
// test knows: it lets a sweep of request ids be centred on the real one
// (an attacker would sweep them all).
struct V3Request {
  int32_t msgID = 0;
  unsigned char flags = 0;
  Bytes engineID;
  int32_t boots = 0;
  int32_t time = 0;
  std::string user;
  Bytes contextEngineID;
  std::string contextName;
  unsigned char pduType = 0;
  int32_t requestID = 0;
  std::vector<Bytes> oids;  // the encoded OBJECT IDENTIFIER of each binding
};
// False when the bytes are no SNMPv3 request of ours.
bool ReadV3Request(const Bytes& datagram, V3Request* request);

// A forged SNMPv3 message, field by field: by default what an agent answers
// `request` with (AnswerTo), any field open to change before it is built.
// Authenticated when a protocol is given (with `authPassword` localized for
// `engineID`); `pdu`, when given, replaces the Response with the request's
// bindings. msgFlags say the level only: nothing forged here is reportable.
struct V3Answer : V3Request {
  int authProtocol = SNMP_AUTHPROTOCOL_NONE;
  std::string authPassword;
  Bytes pdu;
};
V3Answer AnswerTo(const V3Request& request);
// The same as `user`, authenticated with the harness's pass phrase under `protocol`.
V3Answer Authenticated(V3Answer answer, const char* user, int protocol);
Bytes Build(const V3Answer& answer);
// A Report PDU for `requestID` whose one binding is `counter` with a small
// count. Unparsable: the binding's name is an OCTET STRING, so nothing after
// the request id reads.
Bytes ReportPdu(int32_t requestID, const char* counter, bool parsable = true);
// An SNMPv2-Trap PDU: sysUpTime.0 and snmpTrapOID.0 coldStart.
Bytes TrapPdu(int32_t requestID);

// What the relay reads of a version 1 or 2c request of the session.
struct CommunityRequest {
  int32_t version = -1;  // 0 for version 1, 1 for version 2c
  std::string community;
  unsigned char pduType = 0;
  int32_t requestID = 0;
};
// False when the bytes are no community-based request.
bool ReadCommunityRequest(const Bytes& datagram, CommunityRequest* request);

enum class Forgery {
  kNone,               // nothing comes for the kept request
  kUnauthenticated,    // the request's own user, msgID and request id, msgFlags 0
  kOtherUser,          // authSHA, correctly authenticated with its own key
  kOtherContext,       // the request's user, correctly authenticated, context "otherContext"
  kOtherMsgID,         // as kUnauthenticated, under msgID + 1
  kUnknownUser,        // "intruder", authenticated with a key of its own
  kGuessedRequestIDs,  // a request at authPriv: unauthenticated, its msgID, ids around the real one
  kVersion2c,          // community "public", the request's request id
};
const Forgery kForgeries[] = {Forgery::kNone,       Forgery::kUnauthenticated, Forgery::kOtherUser,
                              Forgery::kOtherContext, Forgery::kOtherMsgID,    Forgery::kUnknownUser,
                              Forgery::kGuessedRequestIDs, Forgery::kVersion2c};
const char* ForgeryName(Forgery forgery);
// How gtest shows a row's forgery.
inline void PrintTo(Forgery forgery, std::ostream* out) { *out << ForgeryName(forgery); }
// The request ids the sweep of kGuessedRequestIDs tries on each side of the real one.
constexpr int kGuessesEachSide = 16;
// The user whose request the row keeps: privDES at authPriv for the sweep,
// authMD5 at authNoPriv for every other row.
bool AtAuthPriv(Forgery forgery);
// The datagrams of the forgery, answers to `request`; each binding carries the
// text "forged by the relay".
std::vector<Bytes> Forge(Forgery forgery, const V3Request& request);
// How many of those SNMPv3 message processing itself refuses and counts as
// dropped (mpGetDroppedResponses): none for a user that the security model
// refuses first, nor for the version 2c copy, which the message queue drops.
int DroppedByMessageProcessing(Forgery forgery, int datagrams);
// An unauthenticated Response under a msgID far from any the session used:
// message processing drops it and counts it. Sent after a forgery from the
// same socket, it reaches the session after it, so once it is counted the
// session has taken the forgery in as well, whatever the scheduling.
Bytes Sentinel(const V3Request& request);
// The same for rows whose forgeries may or may not be counted as dropped: a
// Response of a user the session does not know (kStranger, unauthenticated),
// which the security model refuses and counts in usmStatsUnknownUserNames.
Bytes UnknownUserSentinel(const V3Request& request);

// ---- Reports --------------------------------------------------------------------

// The counters a Report names.
const char* const kWrongDigestsOid = "1.3.6.1.6.3.15.1.1.5.0";
const char* const kUnknownUserNamesOid = "1.3.6.1.6.3.15.1.1.3.0";
const char* const kNotInTimeWindowsOid = "1.3.6.1.6.3.15.1.1.2.0";
const char* const kUnknownEngineIDsOid = "1.3.6.1.6.3.15.1.1.4.0";

// An unauthenticated Report (msgFlags 0) of `answered`'s engine, boots, time
// and user, under its msgID and request id, in the agent's context; its one
// binding is `counter` as a Counter32.
Bytes UnauthenticatedReport(const V3Request& answered, const char* counter);

// The Reports a path can forge for a kept request. All are unauthenticated;
// all but kWrongDigests are no answer to the request.
enum class ReportForgery {
  kWrongDigestsAsInitial,      // user "initial", msgID + 1, usmStatsWrongDigests
  kWrongDigestsOwnUser,        // the request's user, msgID + 1, usmStatsWrongDigests
  kUnknownUserNamesAsInitial,  // user "initial", msgID + 1, usmStatsUnknownUserNames
  kUnknownUserNamesOwnUser,    // the request's user, msgID + 1, usmStatsUnknownUserNames
  kUnparsableAsInitial,        // as kWrongDigestsAsInitial, a binding whose name is no OBJECT IDENTIFIER
  kUnparsableOwnUser,          // as kWrongDigestsOwnUser, the same binding
  kUnparsableOwnMsgID,         // the same under the request's own msgID
  kOtherUser,                  // authSHA, the request's msgID, usmStatsUnknownUserNames
  kOtherEngine,                // the request's user and msgID, another engine the session knows (a second agent's)
  kNotInTimeWindow,            // the request's user and msgID, boots and time far from the agent's
  kNotInTimeWindowAuthPriv,    // the same for a request at authPriv
  kNotInTimeWindowNoAuth,      // the same for a noAuthNoPriv request, of user "noauth"
  kUnknownOwnEngine,           // the request's user and msgID, usmStatsUnknownEngineIDs of the very engine it named
  kWrongDigests,               // the request's user and msgID: what the agent sends for a wrong digest
};
// Those the session must refuse.
const ReportForgery kRefusedReports[] = {
    ReportForgery::kWrongDigestsAsInitial, ReportForgery::kWrongDigestsOwnUser,
    ReportForgery::kUnknownUserNamesAsInitial, ReportForgery::kUnknownUserNamesOwnUser,
    ReportForgery::kUnparsableAsInitial, ReportForgery::kUnparsableOwnUser,
    ReportForgery::kUnparsableOwnMsgID, ReportForgery::kOtherUser,
    ReportForgery::kOtherEngine, ReportForgery::kNotInTimeWindow,
    ReportForgery::kNotInTimeWindowAuthPriv, ReportForgery::kNotInTimeWindowNoAuth,
    ReportForgery::kUnknownOwnEngine};
const char* ReportForgeryName(ReportForgery forgery);
inline void PrintTo(ReportForgery forgery, std::ostream* out) { *out << ReportForgeryName(forgery); }
// The level of the kept request: authPriv (privDES) for
// kNotInTimeWindowAuthPriv, noAuthNoPriv ("noauth") for
// kNotInTimeWindowNoAuth, authNoPriv (authMD5) otherwise.
int LevelOf(ReportForgery forgery);
const char* UserOf(ReportForgery forgery);
// `otherEngine` is the engine kOtherEngine names.
Bytes ForgeReport(ReportForgery forgery, const V3Request& request, const Bytes& otherEngine = Bytes());
// What the forgery's boots and time are off the agent's by (kNotInTimeWindow*).
constexpr int32_t kForgedBootsAhead = 3;
constexpr int32_t kForgedTimeAhead = 250000;
// Whether message processing itself refuses the Report and counts it as
// dropped (mpGetDroppedResponses): yes under an unknown msgID, for a scoped
// PDU that does not parse, for another user of the session, another engine
// and a time window that is not authenticated, for an engine said to be
// unknown by itself; not for the agent's own kind of Report, which is taken.
int DroppedByMessageProcessing(ReportForgery forgery);

// ---- engines of the forger's own ----------------------------------------------------

// `count` engine ids, each different, none an agent's.
std::vector<Bytes> ForgedEngineIDs(int count);
// A Response to `request` under its msgID and request id that names `engineID`
// as its engine and context engine; authenticated with the request's user's
// pass phrase localized for that engine when asked.
Bytes ResponseFromEngine(const V3Request& request, const Bytes& engineID, bool authenticated);

// The engine's counters when a row starts. What a row's forgery may move:
// the responses message processing dropped (the forgery's and the sentinel's)
// and, for a user the session does not know, usmStatsUnknownUserNames; the
// counters of message processing itself (invalid messages, unknown security
// models, unknown PDU handlers) never.
struct EngineCounters {
  EngineCounters();
  // Those message processing dropped since the row started.
  uint32_t Dropped() const;
  // Adds a gtest failure for each counter that moved otherwise than the
  // forgery's `datagrams` and the sentinel should have moved it.
  void ExpectMovedBy(Forgery forgery, int datagrams) const;
  // The same for `droppedSince` responses dropped and `unknownUsersSince` unknown user names.
  void ExpectMovedBy(uint32_t droppedSince, uint32_t unknownUsersSince) const;

  uint32_t dropped, invalid, models, handlers, unknownUsers;
};

class V3Relay {
 public:
  explicit V3Relay(unsigned short agentPort);
  ~V3Relay();
  V3Relay(const V3Relay&) = delete;
  V3Relay& operator=(const V3Relay&) = delete;

  unsigned short port() const;
  // "127.0.0.1/<port>", an SNMP target's address.
  std::string address() const;

  // What becomes of the session's datagrams after the kept one.
  enum Later {
    kPassLater,  // handed on to the agent as before
    kHoldLater,  // held here and dropped: a resend of the session never reaches the agent
  };
  // The session's next datagram stays here instead of going to the agent.
  void KeepNext(Later later = kPassLater);
  // Waits up to `ms` of real time for the kept datagram.
  bool WaitKept(int ms, Bytes* kept);
  // Hands the kept datagram on to the agent; its answer comes back as any other.
  void PassKept();
  // One datagram to the session, from the relay's address (the session must
  // have sent something first).
  void SendToSession(const Bytes& datagram);
  // One datagram from the relay's address to a port of 127.0.0.1.
  void SendToPort(const Bytes& datagram, unsigned short port);
  // Datagrams of the session seen so far (kept or handed on).
  int FromSession() const { return fromSession_; }
  // Answers of the agent handed back to the session so far.
  int AnswersPassed() const;
  // Waits up to `ms` of real time until `count` answers of the agent went back to the session.
  bool WaitAnswersPassed(int count, int ms);
  // Waits up to `ms` of real time until the relay has read every datagram
  // that reached it before the call: a datagram the session sent before then
  // is in FromSession().
  bool Drain(int ms);

 private:
  void Serve();

  std::unique_ptr<LoopbackUdp> udp_;
  std::unique_ptr<LoopbackUdp> probe_;  // Drain's marks come from here
  unsigned short agentPort_;
  std::atomic<bool> stop_{false};
  std::atomic<int> fromSession_{0};
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool keepNext_ = false;
  bool holdLater_ = false;
  bool haveKept_ = false;
  Bytes kept_;
  bool haveSession_ = false;
  unsigned char session_[16] = {};  // the session's sockaddr_in
  int answersPassed_ = 0;
  int marksSent_ = 0;
  int marksRead_ = 0;
  std::thread thread_;
};

// sysContact.0 of the agent, written and read with net-snmp's tools (version 2c).
const char* const kSysContact = "1.3.6.1.2.1.1.4.0";
bool WriteContact(const SnmpdHarness& agent, const std::string& value);
std::string ContactOf(const SnmpdHarness& agent);
// A value of sysContact that no earlier row of the program has written.
std::string FreshContact(const char* what);
// snmpEngineID.0 of the agent, read with net-snmp's tools; empty when it cannot be read.
Bytes EngineIDOf(const SnmpdHarness& agent);

// For programs whose sources cannot include the platform's socket header
// beside the BSD ones: shuts the session's socket for writing (every datagram
// it sends from then on is refused), and the requests the process's message
// queue holds.
void ShutForWriting(const Snmp& session);
int QueuedRequests();

}  // namespace v3relay
