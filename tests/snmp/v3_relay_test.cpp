// An SNMPv3 answer that message processing refuses is no answer: against
// net-snmp's snmpd, through a relay that keeps one authenticated Set of
// sysContact and answers it with a forgery (see V3Relay.h), the request waits
// on for its time-out, or for the genuine answer when the relay then passes
// the request on; asynchronous and synchronous. The same for a forged Report:
// only the agent's own kind ends the request, and none makes the session send
// again or move the agent's clock. An SNMPv3 message answers no version 1 or
// 2c request. Responses that each name an engine of their own fill neither
// the engine time table nor the users, and a second agent is still met. And
// an asynchronous resend after the agent's report that cannot be started
// hands its request back.
//
// A row that ends in its time-out moves the platform clock in two steps: half
// the try before the forgery comes, the rest of it and a small margin once the
// forgery has been taken in. A session that put the deadline back when it
// dropped a datagram would not time out then.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "Address.h"
#include "Clock.h"
#include "EventList.h"
#include "LoopbackUdp.h"
#include "MessageQueue.h"
#include "NotifyQueue.h"
#include "OctetStr.h"
#include "Snmp.h"
#include "SnmpMessage.h"
#include "SnmpdHarness.h"
#include "Target.h"
#include "V3Relay.h"
#include "mp_v3.h"
#include "usm_v3.h"

namespace {

using namespace v3relay;

const char* const kSysName = "1.3.6.1.2.1.1.5.0";

struct Outcome {
  int calls = 0;
  int status = 0;
  int errorStatus = 0;
  unsigned short type = 0;
  bool unsent = false;
  std::string value;
};

void onAnswer(int status, Snmp*, Pdu& pdu, SnmpTarget&, void* data) {
  Outcome* o = static_cast<Outcome*>(data);
  ++o->calls;
  o->status = status;
  o->errorStatus = pdu.get_error_status();
  o->type = pdu.get_type();
  o->unsent = snmp_request_unsent(pdu);
  o->value = pdu.get_vb_count() ? pdu[0].get_printable_value() : "";
}

Pdu pduOf(int level, const char* name, const std::string& value = "") {
  Pdu pdu;
  pdu.set_security_level(level);
  Vb vb{Oid(name)};
  if (!value.empty()) vb.set_value(value.c_str());
  pdu += vb;
  return pdu;
}

// Runs the session's events on this thread until `done` holds; false after kWaitMs.
bool pumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done() && std::chrono::steady_clock::now() < until) {
    SNMPProcessEvents();
    SNMPProcessPendingEvents();  // the time-outs as well
  }
  return done();
}

const char* contactState(const std::string& contact, const std::string& before, const std::string& after) {
  return contact == after ? "written" : contact == before ? "unchanged" : contact.c_str();
}

// One Set of the session from its start to its end, in either form: the
// synchronous one on a thread of its own, where its events run; the
// asynchronous one through onAnswer, its events run by whoever waits.
class Call {
 public:
  Call(bool sync, Outcome* outcome) : sync_(sync), outcome_(outcome) {}
  // The caller is joined on every way out; after a failed assertion its try
  // is first made to run out.
  ~Call() {
    if (!caller_.joinable()) return;
    PlatformClockAdvance(kPastTheTry);
    caller_.join();
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // What the start returned; always 0 in the synchronous form.
  int Set(Snmp& session, Pdu& pdu, SnmpTarget& target) {
    if (!sync_) return session.set(pdu, target, onAnswer, outcome_);
    caller_ = std::thread([this, &session, &pdu, &target] {
      status_ = session.set(pdu, target);
      returned_ = true;
    });
    return 0;
  }
  bool Ended() const { return sync_ ? returned_.load() : outcome_->calls > 0; }
  // What the request ended with: the synchronous call's result, or the callback's status.
  int Status() const { return sync_ ? status_ : outcome_->status; }
  // Waits up to kWaitMs of real time until `done` holds.
  bool WaitFor(const std::function<bool()>& done) const {
    if (!sync_) return pumpUntil(done);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  }
  // Waits for the end (false after kWaitMs); the synchronous caller is joined.
  bool WaitEnd() {
    if (!WaitFor([this] { return Ended(); })) return false;
    if (caller_.joinable()) caller_.join();
    return true;
  }
  // After the row's own waits: a request that has not ended by then has
  // failed its row already, and is taken past every deadline it may have.
  void EndAnyway() {
    if (!Ended()) PlatformClockAdvance(kPastTheTry);
    WaitEnd();
  }
  // The forgery left the request waiting: the relay passes it on for the
  // genuine answer, or the clock takes the rest of the try; true when the
  // request then ended.
  bool FinishTry(V3Relay& relay, bool genuine) {
    if (genuine)
      relay.PassKept();
    else
      PlatformClockAdvance(kRestOfTheTry);
    return WaitFor([this] { return Ended(); });
  }
  // The row's line: what came for the request (in a column `width` wide),
  // the form, how the Set ended, the responses dropped and the agent's value.
  void Print(const char* what, int width, bool genuine, uint32_t dropped, const char* contact) const {
    std::printf("%-*s%-12s %-5s: status %d, dropped responses +%u, sysContact %s\n", width, what,
                genuine ? " then genuine" : "", sync_ ? "sync" : "async", Status(), static_cast<unsigned>(dropped),
                contact);
  }
  // Adds a failure unless the Set ended as a row that waited on ends: with
  // the genuine answer, `after` written, or with its time-out.
  void ExpectAnsweredOrTimedOut(bool genuine, const Pdu& set, const std::string& after) const {
    if (!sync_) {
      EXPECT_EQ(1, outcome_->calls);
    }
    if (!genuine) {
      EXPECT_EQ(SNMP_CLASS_TIMEOUT, Status());
    } else if (sync_) {
      EXPECT_EQ(0, Status());
      EXPECT_STREQ(after.c_str(), set.get_vb_count() ? set[0].get_printable_value() : "");
    } else {
      EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, Status());
      EXPECT_EQ(0, outcome_->errorStatus);
      EXPECT_EQ(after, outcome_->value);
    }
  }

 private:
  const bool sync_;
  Outcome* const outcome_;
  std::thread caller_;
  std::atomic<bool> returned_{false};
  int status_ = 1;
};

// The agent's boots and time as the session's engine keeps them, when taken.
class AgentClock {
 public:
  explicit AgentClock(const OctetStr& engine)
      : engine_(engine), status_(usmGetTime(engine, boots_, time_)), taken_(std::chrono::steady_clock::now()) {}
  int status() const { return status_; }
  // Adds a failure unless the engine still has the same boots, and a time
  // that went on only with the clocks: the platform clock the test moved by
  // `movedMs`, and real time.
  void ExpectKept(ULONGLONG movedMs) const {
    int32_t boots = 0, time = 0;
    ASSERT_EQ(SNMPv3_USM_OK, usmGetTime(engine_, boots, time));
    const long long real =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - taken_).count();
    const long long low = time_ + static_cast<long long>(movedMs / 1000) - 1;
    const long long high = low + real + 3;
    EXPECT_EQ(boots_, boots) << "the agent's boots";
    EXPECT_TRUE(time >= low && time <= high) << "the agent's time " << time << ", expected " << low << ".." << high;
  }

 private:
  OctetStr engine_;
  int32_t boots_ = 0, time_ = 0;
  int status_;
  std::chrono::steady_clock::time_point taken_;
};

OctetStr octets(const Bytes& bytes) { return OctetStr(bytes.data(), bytes.size()); }

// How gtest names the rows of a test with one flag: `yes` where it is set, else `no`.
std::function<std::string(const ::testing::TestParamInfo<bool>&)> flagNames(const char* yes, const char* no) {
  return [yes, no](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? yes : no); };
}

// The engine learnt for an agent's address ("host/port"), empty when none is.
Bytes engineAt(const std::string& address) {
  OctetStr engine;
  if (mpGetFromEngineIDTable(engine, OctetStr(address.c_str())) != SNMPv3_MP_OK) return Bytes();
  return Bytes(engine.data(), engine.data() + engine.len());
}

class RelayedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    agent = SnmpdHarness::Shared();
    ASSERT_NE(nullptr, agent);
    int status = 1;
    session = new Snmp(status, UdpAddress("127.0.0.1/0"));
    ASSERT_EQ(0, status);
    ASSERT_EQ(SNMPv3_MP_OK, mpInit(session, OctetStr("VhSNMP_Application"), 1));
    const struct {
      const char* name;
      int auth, priv;
    } users[] = {{kMd5User, SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE},
                 {kShaUser, SNMP_AUTHPROTOCOL_HMACSHA, SNMP_PRIVPROTOCOL_NONE},
                 {kPrivUser, SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_DES},
                 {"noauth", SNMP_AUTHPROTOCOL_NONE, SNMP_PRIVPROTOCOL_NONE}};
    for (const auto& u : users)
      ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr(u.name), u.auth, u.priv,
                                              OctetStr(u.auth == SNMP_AUTHPROTOCOL_NONE ? "" : kAuthPass),
                                              OctetStr(u.priv == SNMP_PRIVPROTOCOL_NONE ? "" : kPrivPass)));
  }
  void TearDown() override {
    delete session;
    mpFinish();
  }

  UTarget targetAt(const std::string& address, const char* user) const {
    UTarget t(UdpAddress(address.c_str()), user, SNMP_SECURITY_MODEL_USM);
    t.set_version(version3);
    t.set_timeout(kTryUnits);
    t.set_retry(0);
    return t;
  }
  UTarget targetAt(const V3Relay& relay, const char* user) const { return targetAt(relay.address(), user); }

  // The agent's sysContact set to `before`, then a first Get of the target's
  // user at `level` through the relay, passed on whole: the agent's discovery
  // and time-window Reports and the Get itself.
  void MeetAgent(UTarget& target, int level, const std::string& before) {
    ASSERT_TRUE(WriteContact(*agent, before));
    Pdu first = pduOf(level, kSysName);
    ASSERT_EQ(0, session->get(first, target)) << "discovery, clock and a first Get, all passed on";
  }
  // The Set started and kept by the relay (what comes from the session after
  // it as `later` says); `request` is what the session sent.
  void StartKeptSet(V3Relay& relay, V3Relay::Later later, Call& call, Pdu& set, SnmpTarget& target,
                    V3Request* request) {
    relay.KeepNext(later);
    ASSERT_EQ(0, call.Set(*session, set, target));
    Bytes kept;
    ASSERT_TRUE(relay.WaitKept(kWaitMs, &kept));
    ASSERT_TRUE(ReadV3Request(kept, request));
    ASSERT_EQ(sNMP_PDU_SET, request->pduType);
  }
  // An asynchronous Get of `user` at `level` through the relay, answered
  // through `outcome`; its first datagram stays with the relay (what the
  // session sends after it is passed on), and `request` is what it read.
  void StartKeptGet(V3Relay& relay, const char* user, int level, Outcome* outcome, V3Request* request,
                    unsigned long timeout = kTryUnits) {
    UTarget target = targetAt(relay, user);
    target.set_timeout(timeout);
    Pdu get = pduOf(level, kSysName);
    relay.KeepNext(V3Relay::kPassLater);
    ASSERT_EQ(0, session->get(get, target, onAnswer, outcome));
    Bytes kept;
    ASSERT_TRUE(relay.WaitKept(kWaitMs, &kept));
    ASSERT_TRUE(ReadV3Request(kept, request));
  }
  // Nothing of the row's requests is left in the queue or the message cache.
  static void ExpectNothingPending() {
    EXPECT_EQ(0, snmpMessageQueue().GetCount());
    EXPECT_EQ(0u, mpGetCacheSize());
  }

  SnmpdHarness* agent = nullptr;
  Snmp* session = nullptr;
  // Here, not on a test's stack: a callback may still come from TearDown.
  Outcome outcome;
  Outcome secondOutcome;
};

// ---- the forgeries ------------------------------------------------------------

using Row = std::tuple<Forgery, bool /* the genuine answer follows */, bool /* synchronous */>;

class V3RelayedAnswer : public RelayedSession, public ::testing::WithParamInterface<Row> {};

TEST_P(V3RelayedAnswer, RefusedAnswerLeavesTheRequestWaiting) {
  const Forgery forgery = std::get<0>(GetParam());
  const bool genuine = std::get<1>(GetParam());
  const bool sync = std::get<2>(GetParam());
  const int level = AtAuthPriv(forgery) ? SNMP_SECURITY_LEVEL_AUTH_PRIV : SNMP_SECURITY_LEVEL_AUTH_NOPRIV;
  const std::string before = FreshContact("before"), after = FreshContact("after");
  V3Relay relay(agent->port());
  UTarget target = targetAt(relay, AtAuthPriv(forgery) ? kPrivUser : kMd5User);
  ASSERT_NO_FATAL_FAILURE(MeetAgent(target, level, before));
  const EngineCounters counters;

  Pdu set = pduOf(level, kSysContact, after);
  Call call(sync, &outcome);
  V3Request request;
  ASSERT_NO_FATAL_FAILURE(StartKeptSet(relay, V3Relay::kPassLater, call, set, target, &request));
  const std::vector<Bytes> forged = Forge(forgery, request);
  if (forgery == Forgery::kVersion2c) {
    // Nothing counts its drop: it must be dropped for its version, not for a fault of its own.
    SnmpMessage message;
    Pdu copy;
    OctetStr community;
    snmp_version version = version1;
    ASSERT_EQ(0, message.load(forged[0].data(), forged[0].size()));
    ASSERT_EQ(0, message.unload(copy, community, version));
    EXPECT_EQ(version2c, version);
    EXPECT_EQ(sNMP_PDU_RESPONSE, copy.get_type());
    EXPECT_EQ(static_cast<unsigned long>(request.requestID), copy.get_request_id());
  }
  if (!genuine) PlatformClockAdvance(kHalfTry);
  for (const Bytes& datagram : forged) relay.SendToSession(datagram);
  relay.SendToSession(Sentinel(request));
  const uint32_t expectedDrops = DroppedByMessageProcessing(forgery, static_cast<int>(forged.size())) + 1;
  ASSERT_TRUE(call.WaitFor([&] { return counters.Dropped() >= expectedDrops || call.Ended(); }))
      << "the session did not take the forgery in";
  ASSERT_FALSE(call.Ended()) << "the forgery ended the request: " << call.Status() << " "
                             << (sync ? "" : outcome.value);

  ASSERT_TRUE(call.FinishTry(relay, genuine))
      << (genuine ? "the genuine answer was not taken"
                  : "no time-out at the end of the try: was the deadline put back?");
  ASSERT_TRUE(call.WaitEnd());
  call.ExpectAnsweredOrTimedOut(genuine, set, after);
  const std::string contact = ContactOf(*agent);
  call.Print(ForgeryName(forgery), 22, genuine, counters.Dropped() - 1, contactState(contact, before, after));
  counters.ExpectMovedBy(forgery, static_cast<int>(forged.size()));
  EXPECT_EQ(genuine ? after : before, contact);
  ExpectNothingPending();
}

// A row's name: what came for the request, then whether the genuine answer
// follows, then the form.
template <class Row>
std::string nameOfRow(const std::string& what, const Row& row) {
  return what + (std::get<1>(row) ? "ThenGenuine" : "") + (std::get<2>(row) ? "_Sync" : "_Async");
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return nameOfRow(ForgeryName(std::get<0>(info.param)), info.param);
}

INSTANTIATE_TEST_SUITE_P(Forgeries, V3RelayedAnswer,
                         ::testing::Combine(::testing::ValuesIn(kForgeries), ::testing::Bool(), ::testing::Bool()),
                         rowName);

// ---- forged Reports -------------------------------------------------------------

// A Report the path forges for the kept Set. One that message processing
// refuses is dropped and counted like a refused Response; the request waits
// on for its time-out or its genuine answer, is never sent again, and the
// agent's boots and time stay as the session learnt them. Only the agent's own
// kind (usmStatsWrongDigests for the request's user, engine and msgID, which
// needs no authentication) ends the request, with its status.
using ReportRow = std::tuple<ReportForgery, bool /* the genuine answer follows */, bool /* synchronous */>;

class V3RelayedReport : public RelayedSession, public ::testing::WithParamInterface<ReportRow> {};

TEST_P(V3RelayedReport, OnlyATakenReportEndsTheRequest) {
  const ReportForgery forgery = std::get<0>(GetParam());
  const bool genuine = std::get<1>(GetParam());
  const bool sync = std::get<2>(GetParam());
  const bool taken = forgery == ReportForgery::kWrongDigests;
  const int level = LevelOf(forgery);
  const std::string before = FreshContact("before"), after = FreshContact("after");
  // The other engine is one the session knows: a second agent's, met first.
  Bytes otherEngine;
  std::string secondAddress;
  if (forgery == ReportForgery::kOtherEngine) {
    SnmpdHarness* second = SnmpdHarness::Second();
    ASSERT_NE(nullptr, second);
    otherEngine = EngineIDOf(*second);
    secondAddress = "127.0.0.1/" + std::to_string(second->port());
    UTarget met = targetAt(secondAddress, kMd5User);
    Pdu get = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysName);
    ASSERT_EQ(0, session->get(get, met)) << "the second agent";
    ASSERT_EQ(otherEngine, engineAt(secondAddress));
  }
  V3Relay relay(agent->port());
  UTarget target = targetAt(relay, UserOf(forgery));
  ASSERT_NO_FATAL_FAILURE(MeetAgent(target, level, before));
  OctetStr engine;
  ASSERT_EQ(SNMPv3_MP_OK, mpGetFromEngineIDTable(engine, OctetStr(relay.address().c_str())));
  const AgentClock clock(engine);
  ASSERT_EQ(SNMPv3_USM_OK, clock.status());
  const EngineCounters counters;

  // A resend would be held by the relay, never reach the agent.
  Pdu set = pduOf(level, kSysContact, after);
  Call call(sync, &outcome);
  V3Request request;
  ASSERT_NO_FATAL_FAILURE(StartKeptSet(relay, V3Relay::kHoldLater, call, set, target, &request));
  ASSERT_EQ(Bytes(engine.data(), engine.data() + engine.len()), request.engineID);
  const int sent = relay.FromSession();

  const ULONGLONG moved = genuine ? 0 : kHalfTry;
  PlatformClockAdvance(moved);
  relay.SendToSession(ForgeReport(forgery, request, otherEngine));
  // A Report that ends the request shows itself; any other is followed by the sentinel.
  if (!taken) relay.SendToSession(Sentinel(request));
  const uint32_t sentinels = taken ? 0 : 1;
  const uint32_t drops = DroppedByMessageProcessing(forgery) + sentinels;
  // Taken in: it ended the request, it and the sentinel were dropped, or it made the session send again.
  ASSERT_TRUE(call.WaitFor([&] {
    return call.Ended() || (!taken && counters.Dropped() >= drops) || relay.FromSession() != sent;
  })) << "the session did not take the forgery in: responses dropped +" << counters.Dropped();
  const bool endedByForgery = call.Ended();
  EXPECT_EQ(taken, endedByForgery) << (taken ? "the agent's kind of Report did not end the request"
                                             : "the forged Report ended the request: ")
                                   << (endedByForgery ? std::to_string(call.Status()) : "");
  clock.ExpectKept(moved);
  ASSERT_TRUE(relay.Drain(kWaitMs));
  const bool resent = relay.FromSession() != sent;
  EXPECT_FALSE(resent) << "the session sent the request again: " << relay.FromSession() - sent << " datagram(s)";

  if (!endedByForgery) {
    if (genuine) {
      const uint32_t dropsBefore = counters.Dropped();
      relay.PassKept();
      // Once the session has resent, the genuine answer is dropped as well: no wait for it then.
      const bool seen = call.WaitFor([&] { return call.Ended() || (resent && counters.Dropped() > dropsBefore); });
      EXPECT_TRUE(seen && call.Ended()) << "the genuine answer did not end the request";
    } else {
      PlatformClockAdvance(kRestOfTheTry);
      // A resend has a deadline of its own; that failure is told above.
      if (!resent) {
        EXPECT_TRUE(call.WaitFor([&] { return call.Ended(); }))
            << "no time-out at the end of the try: was the deadline put back?";
      }
    }
  }
  call.EndAnyway();

  const std::string contact = ContactOf(*agent);
  // Less the sentinel, unless the request ended before it came.
  const uint32_t dropped = counters.Dropped() - std::min(counters.Dropped(), sentinels);
  call.Print(ReportForgeryName(forgery), 35, genuine, dropped, contactState(contact, before, after));
  if (taken) {
    EXPECT_EQ(SNMPv3_USM_AUTHENTICATION_FAILURE, call.Status());
  } else {
    call.ExpectAnsweredOrTimedOut(genuine, set, after);
  }
  EXPECT_EQ(genuine ? after : before, contact);
  counters.ExpectMovedBy(drops, 0);
  // The address still stands for the agent's engine (a request that ended
  // in its time-out has forgotten it), and the other agent's for its own.
  const Bytes learnt = engineAt(relay.address());
  EXPECT_TRUE(learnt == request.engineID || (learnt.empty() && call.Status() == SNMP_CLASS_TIMEOUT))
      << "the agent's address now names another engine";
  if (forgery == ReportForgery::kOtherEngine) {
    EXPECT_EQ(otherEngine, engineAt(secondAddress));
  }
  ExpectNothingPending();
}

std::string reportRowName(const ::testing::TestParamInfo<ReportRow>& info) {
  return nameOfRow(ReportForgeryName(std::get<0>(info.param)), info.param);
}

INSTANTIATE_TEST_SUITE_P(Refused, V3RelayedReport,
                         ::testing::Combine(::testing::ValuesIn(kRefusedReports), ::testing::Bool(),
                                            ::testing::Bool()),
                         reportRowName);
INSTANTIATE_TEST_SUITE_P(AgentStyle, V3RelayedReport,
                         ::testing::Combine(::testing::Values(ReportForgery::kWrongDigests), ::testing::Values(false),
                                            ::testing::Bool()),
                         reportRowName);

// ---- an SNMPv3 Report to a version 1 or 2c request ------------------------------

// A Set with community "private", kept by the relay, gets an SNMPv3 Report
// that names its request id: of our own engine (which the session's security
// model knows), unauthenticated, of user "initial", under the msgID of a
// pending SNMPv3 request (the discovery probe of a Get, kept by a second
// relay), which takes such a Report from any engine. Nothing of SNMPv3
// answers the community request: it waits on for its time-out or the agent's
// genuine answer, and the Get keeps its cache entry and is answered.
// Message processing refuses that Report already, as it names another
// request than the probe. In the "left entry" rows the msgID is instead that
// of a cache entry of the Set's own request id, as one left behind by an
// SNMPv3 request whose id the counter has since given to the Set: message
// processing takes the Report, and only the message queue's version check
// keeps it from the Set.
using CommunityRow = std::tuple<snmp_version, bool /* the genuine answer follows */, bool /* synchronous */,
                                bool /* under a left entry of the Set's request id, else the probe's msgID */>;

class V3ReportToCommunityRequest : public RelayedSession, public ::testing::WithParamInterface<CommunityRow> {};

// What a community row's line and name start with.
std::string communityRowWhat(snmp_version version, bool leftEntry) {
  return std::string(version == version1 ? "Version1" : "Version2c") + (leftEntry ? "LeftEntry" : "");
}

TEST_P(V3ReportToCommunityRequest, ReportIsNoAnswer) {
  const snmp_version version = std::get<0>(GetParam());
  const bool genuine = std::get<1>(GetParam());
  const bool sync = std::get<2>(GetParam());
  const bool leftEntry = std::get<3>(GetParam());
  const std::string before = FreshContact("before"), after = FreshContact("after");
  ASSERT_TRUE(WriteContact(*agent, before));
  OctetStr local;
  ASSERT_EQ(SNMPv3_MP_OK, mpGetLocalEngineID(local));

  // The pending SNMPv3 request: a first Get, whose probe the second relay keeps.
  // Its try outlasts the Set's, which the clock may run out.
  V3Relay v3relay(agent->port());
  V3Request probe;
  ASSERT_NO_FATAL_FAILURE(StartKeptGet(v3relay, "noauth", SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV, &secondOutcome, &probe,
                                       3 * kTryUnits));

  V3Relay relay(agent->port());
  CTarget target(UdpAddress(relay.address().c_str()), "private", "private");
  target.set_version(version);
  target.set_timeout(kTryUnits);
  target.set_retry(0);
  const EngineCounters counters;
  relay.KeepNext(V3Relay::kHoldLater);
  Pdu set = pduOf(SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV, kSysContact, after);
  Call call(sync, &outcome);
  ASSERT_EQ(0, call.Set(*session, set, target));
  Bytes kept;
  ASSERT_TRUE(relay.WaitKept(kWaitMs, &kept));
  CommunityRequest request;
  ASSERT_TRUE(ReadCommunityRequest(kept, &request));
  ASSERT_EQ(version == version1 ? 0 : 1, request.version);
  ASSERT_EQ(sNMP_PDU_SET, request.pduType);
  EXPECT_EQ("private", request.community);

  V3Request asIfV3;
  asIfV3.msgID = leftEntry ? probe.msgID ^ 0x08000000 : probe.msgID;
  asIfV3.engineID.assign(local.data(), local.data() + local.len());
  asIfV3.user = "initial";
  asIfV3.requestID = request.requestID;
  if (leftEntry) {
    ASSERT_EQ(SNMPv3_MP_OK, mpAddToCache(asIfV3.msgID, request.requestID, local, SNMP_SECURITY_MODEL_USM,
                                         OctetStr("initial"), SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV, OctetStr(),
                                         OctetStr(), nullptr, SNMPv3_MP_OK));
  }
  const ULONGLONG moved = genuine ? 0 : kHalfTry;
  PlatformClockAdvance(moved);
  relay.SendToSession(UnauthenticatedReport(asIfV3, kWrongDigestsOid));
  relay.SendToSession(Sentinel(asIfV3));
  // The sentinel's, and the Report's unless message processing took it.
  const uint32_t drops = leftEntry ? 1 : 2;
  ASSERT_TRUE(call.WaitFor([&] { return call.Ended() || counters.Dropped() >= drops; }))
      << "the session did not take the Report in: responses dropped +" << counters.Dropped();
  const bool endedByReport = call.Ended();
  EXPECT_FALSE(endedByReport) << "the Report ended the request: " << (endedByReport ? call.Status() : 0);
  if (leftEntry) {
    // Nothing took it as an answer: the entry is still there.
    MpCacheEntry left;
    EXPECT_EQ(SNMPv3_MP_OK, mpGetFromCache(asIfV3.msgID, &left)) << "the Report was taken as an answer";
  }

  if (!endedByReport) {
    EXPECT_TRUE(call.FinishTry(relay, genuine))
        << (genuine ? "the genuine answer did not end the request"
                    : "no time-out at the end of the try: was the deadline put back?");
  }
  call.EndAnyway();

  const std::string contact = ContactOf(*agent);
  // Less the sentinel, unless the request ended before it came.
  const uint32_t dropped = counters.Dropped() - std::min(counters.Dropped(), 1u);
  call.Print(communityRowWhat(version, leftEntry).c_str(), 19, genuine, dropped,
             contactState(contact, before, after));
  call.ExpectAnsweredOrTimedOut(genuine, set, after);
  EXPECT_EQ(genuine ? after : before, contact);
  counters.ExpectMovedBy(drops, 0);
  // The probe's genuine answer: the Get's discovery goes on, and it is answered.
  v3relay.PassKept();
  EXPECT_TRUE(pumpUntil([&] { return secondOutcome.calls > 0; })) << "the pending Get's genuine answer";
  EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, secondOutcome.status);
  ExpectNothingPending();
}

INSTANTIATE_TEST_SUITE_P(Versions, V3ReportToCommunityRequest,
                         ::testing::Combine(::testing::Values(version1, version2c), ::testing::Bool(),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<CommunityRow>& info) {
                           return nameOfRow(communityRowWhat(std::get<0>(info.param), std::get<3>(info.param)),
                                            info.param);
                         });

// ---- engines of the forger's own ------------------------------------------------------

// More engines than the time table has room for.
const int kForgedEngines = 130;
// Sent between two sentinels: the session's socket never holds more than these.
const int kBatch = 10;

// While an asynchronous authNoPriv Set is kept by the relay, Responses under
// its msgID each name an engine of their own, unauthenticated or
// authenticated with the user's key localized for that engine. The session
// takes none of them: no engine of theirs gets into the time table, no key is
// localized for them, the Set ends with the genuine answer, and a first
// request to a second agent still discovers its engine and is answered. (The
// asynchronous form only: the pace is set by a counter of the security model,
// read on the thread that runs the events.)
class V3ForgedEngines : public RelayedSession, public ::testing::WithParamInterface<bool> {};

TEST_P(V3ForgedEngines, NeitherTimeTableNorUsersTakeThem) {
  const bool authenticated = GetParam();
  SnmpdHarness* second = SnmpdHarness::Second();
  ASSERT_NE(nullptr, second);
  const Bytes firstEngine = EngineIDOf(*agent), secondEngine = EngineIDOf(*second);
  ASSERT_FALSE(firstEngine.empty());
  ASSERT_FALSE(secondEngine.empty());
  ASSERT_NE(firstEngine, secondEngine) << "the two agents share an engine id";
  const std::string before = FreshContact("before"), after = FreshContact("after");
  V3Relay relay(agent->port());
  UTarget target = targetAt(relay, kMd5User);
  ASSERT_NO_FATAL_FAILURE(MeetAgent(target, SNMP_SECURITY_LEVEL_AUTH_NOPRIV, before));
  const int usersBefore = usmGetUsmUserCount();

  Pdu set = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysContact, after);
  Call call(false, &outcome);
  V3Request request;
  ASSERT_NO_FATAL_FAILURE(StartKeptSet(relay, V3Relay::kHoldLater, call, set, target, &request));
  ASSERT_EQ(firstEngine, request.engineID);

  const std::vector<Bytes> engines = ForgedEngineIDs(kForgedEngines);
  const uint32_t strangers = usmGetStatsUnknownUserNames();
  const uint32_t dropped = mpGetDroppedResponses();
  uint32_t sentinels = 0;
  for (size_t i = 0; i < engines.size(); i += kBatch) {
    for (size_t j = i; j < std::min(engines.size(), i + kBatch); ++j)
      relay.SendToSession(ResponseFromEngine(request, engines[j], authenticated));
    relay.SendToSession(UnknownUserSentinel(request));
    ++sentinels;
    ASSERT_TRUE(pumpUntil([&] { return usmGetStatsUnknownUserNames() >= strangers + sentinels || outcome.calls; }))
        << "the session did not take the forged responses in";
    ASSERT_EQ(0, outcome.calls) << "a forged engine's Response ended the request: " << outcome.status;
  }
  int inTimeTable = 0, localized = 0;
  for (const Bytes& engine : engines) {
    int32_t boots = 0, time = 0;
    if (usmGetTime(octets(engine), boots, time) != SNMPv3_USM_UNKNOWN_ENGINEID) ++inTimeTable;
  }
  const int usersAfter = usmGetUsmUserCount();
  for (int i = 1; i <= usersAfter; ++i) {
    const std::unique_ptr<UsmUser> user = usmGetUser(i);
    const Bytes of = user ? Bytes(user->engineID.data(), user->engineID.data() + user->engineID.len()) : Bytes();
    if (std::find(engines.begin(), engines.end(), of) != engines.end()) ++localized;
  }
  const unsigned forgedDropped = mpGetDroppedResponses() - dropped;

  relay.PassKept();
  const bool setEnded = pumpUntil([&] { return outcome.calls > 0; });
  EXPECT_TRUE(setEnded) << "the genuine answer did not end the Set";
  if (!setEnded) {
    PlatformClockAdvance(kPastTheTry);
    pumpUntil([&] { return outcome.calls > 0; });
  }

  // A first request to the second agent: its engine is discovered through the agent's Reports.
  const std::string secondAddress = "127.0.0.1/" + std::to_string(second->port());
  UTarget secondTarget = targetAt(secondAddress, kMd5User);
  Pdu get = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysName);
  ASSERT_EQ(0, session->get(get, secondTarget, onAnswer, &secondOutcome));
  const bool answered = pumpUntil([&] { return secondOutcome.calls > 0; });
  EXPECT_TRUE(answered) << "the second agent's engine was not met";
  if (!answered) {
    PlatformClockAdvance(kPastTheTry);
    pumpUntil([&] { return secondOutcome.calls > 0; });
  }

  const std::string contact = ContactOf(*agent);
  std::printf("%-16s %d forged engines: in the time table %d, users +%d (%d for them), responses dropped +%u; "
              "Set status %d, sysContact %s; second agent status %d\n",
              authenticated ? "authenticated" : "unauthenticated", kForgedEngines, inTimeTable,
              usersAfter - usersBefore, localized, forgedDropped, outcome.status, contactState(contact, before, after),
              secondOutcome.status);
  EXPECT_EQ(0, inTimeTable) << "forged engines in the time table";
  EXPECT_EQ(0, localized) << "users localized for forged engines";
  EXPECT_EQ(usersBefore, usersAfter);
  EXPECT_EQ(1, outcome.calls);
  EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, outcome.status);
  EXPECT_EQ(0, outcome.errorStatus);
  EXPECT_EQ(after, outcome.value);
  EXPECT_EQ(after, contact);
  EXPECT_EQ(1, secondOutcome.calls);
  EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, secondOutcome.status);
  EXPECT_EQ(0, secondOutcome.errorStatus);
  OctetStr learnt;
  if (secondOutcome.status == SNMP_CLASS_ASYNC_RESPONSE) {
    EXPECT_EQ(SNMPv3_MP_OK, mpGetFromEngineIDTable(learnt, OctetStr(secondAddress.c_str())));
    EXPECT_EQ(secondEngine, Bytes(learnt.data(), learnt.data() + learnt.len()));
  }
  ExpectNothingPending();
}

INSTANTIATE_TEST_SUITE_P(Responses, V3ForgedEngines, ::testing::Bool(),
                         flagNames("Authenticated", "Unauthenticated"));

// ---- what the engine learns, and from what ---------------------------------------

// The session's address table, time table and clocks change only when a
// datagram is taken as the answer to the request its msgID names, and then
// under that request's destination and user. Each row meets an agent with a
// genuine authenticated Get, keeps a request of the session's with the
// relay, and sends what the row is about while it waits; then the request
// takes its genuine answer, and a new Get, made as the program makes one (a
// target that knows no engine), must be answered. Each row prints what its
// request ended with and what the tables hold for the agents after it.
using Agents = std::vector<std::pair<std::string, std::string>>;  // a name and an address each

// A Set of sysContact by authMD5 that a relay keeps, asynchronous.
struct KeptSet {
  explicit KeptSet(Outcome* outcome) : call(false, outcome) {}
  std::string after = FreshContact("after");
  Pdu set = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysContact, after);
  Call call;
  V3Request request;
};

class V3EngineState : public RelayedSession {
 protected:
  void SetUp() override {
    RelayedSession::SetUp();
    OctetStr local;
    ASSERT_EQ(SNMPv3_MP_OK, mpGetLocalEngineID(local));
    localEngine = Bytes(local.data(), local.data() + local.len());
  }

  // Meets the agent at `address` (a relay's, or its own) with a genuine
  // authenticated Get; its engine, as the session learnt it.
  Bytes Meet(const std::string& address) {
    UTarget target = targetAt(address, kMd5User);
    Pdu get = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysName);
    EXPECT_EQ(0, session->get(get, target)) << "the agent at " << address;
    return engineAt(address);
  }
  // The kept Set through `relay`; what the session sends after it is passed on.
  void KeepSet(V3Relay& relay, KeptSet& kept) {
    UTarget target = targetAt(relay, kMd5User);
    StartKeptSet(relay, V3Relay::kPassLater, kept.call, kept.set, target, &kept.request);
  }
  // A Get of `user` at `level`, from a target that knows no engine: true
  // when the agent answered it. One not answered in real time is cancelled.
  bool GenuineGet(const std::string& address, const char* user = kMd5User,
                  int level = SNMP_SECURITY_LEVEL_AUTH_NOPRIV) {
    followUp = Outcome();
    UTarget target = targetAt(address, user);
    Pdu get = pduOf(level, kSysName);
    if (session->get(get, target, onAnswer, &followUp) != 0) return false;
    if (!pumpUntil([&] { return followUp.calls > 0; })) {
      session->cancel(get.get_request_id());
      return false;
    }
    return followUp.status == SNMP_CLASS_ASYNC_RESPONSE && followUp.errorStatus == 0;
  }
  // The end of a row whose kept Set waited on: its genuine answer, the
  // row's line, a later Get through the same relay, nothing left pending.
  void FinishRow(V3Relay& relay, KeptSet& kept, const std::string& what, const Agents& agents) {
    EXPECT_TRUE(kept.call.FinishTry(relay, true)) << "the Set's genuine answer";
    kept.call.ExpectAnsweredOrTimedOut(true, kept.set, kept.after);
    PrintRow(what, kept.call.Status(), agents);
    EXPECT_TRUE(GenuineGet(relay.address())) << "a later Get";
    ExpectNothingPending();
  }
  // The row's line: what was sent, how the row's request ended, and for each
  // agent the engine its address stands for and that engine's boots and
  // time as the session keeps them.
  void PrintRow(const std::string& what, int status, const Agents& agents) const {
    std::string line = what + ": ended with " + std::to_string(status);
    for (const auto& agent : agents) {
      const Bytes engine = engineAt(agent.second);
      line += "; " + agent.first + " -> " + NameOf(engine);
      int32_t boots = 0, time = 0;
      if (!engine.empty() && usmGetTime(octets(engine), boots, time) == SNMPv3_USM_OK)
        line += " (boots " + std::to_string(boots) + ", time " + std::to_string(time) + ")";
    }
    std::printf("%s\n", line.c_str());
  }
  // How a row's line names an engine.
  std::string NameOf(const Bytes& engine) const {
    if (engine.empty()) return "no engine";
    for (const auto& known : engines)
      if (known.second == engine) return known.first;
    return "another engine";
  }
  // The engine the shared agent has, and a forger's engine, named for the row's line.
  Bytes ForgedEngine() {
    const Bytes forged = ForgedEngineIDs(1).front();
    engines = {{"the agent's engine", EngineIDOf(*agent)}, {"the forged engine", forged}};
    return forged;
  }
  // A Response of the session's own engine under no msgID it used: message
  // processing drops it and counts it.
  V3Request LocalSentinelBase(int32_t msgID) const {
    V3Request ours;
    ours.msgID = msgID ^ 0x20000000;
    ours.engineID = localEngine;
    ours.user = "initial";
    return ours;
  }

  Bytes localEngine;
  std::vector<std::pair<std::string, Bytes>> engines;  // the engines a row's line names
  Outcome followUp;
};

// An unsolicited SNMPv3 trap from the agent's address (as anyone can send
// it), unauthenticated, of user "initial", naming the session's own engine or
// a second agent's: the agent's address still stands for its own engine.
class V3TrapFromTheAgent : public V3EngineState, public ::testing::WithParamInterface<bool> {};

TEST_P(V3TrapFromTheAgent, LeavesTheAgentsEngine) {
  const bool secondEngine = GetParam();
  V3Relay relay(agent->port());
  const Bytes engine = Meet(relay.address());
  ASSERT_FALSE(engine.empty());
  engines = {{"A's engine", engine}, {"the local engine", localEngine}};
  Bytes named = localEngine;
  std::string secondAddress;
  if (secondEngine) {
    SnmpdHarness* second = SnmpdHarness::Second();
    ASSERT_NE(nullptr, second);
    secondAddress = "127.0.0.1/" + std::to_string(second->port());
    named = Meet(secondAddress);
    ASSERT_FALSE(named.empty());
    engines.push_back({"B's engine", named});
  }
  KeptSet kept(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relay, kept));

  V3Answer trap;
  trap.msgID = kept.request.msgID ^ 0x10000000;
  trap.engineID = named;
  trap.contextEngineID = named;
  trap.user = "initial";
  trap.pdu = TrapPdu(kept.request.requestID);
  const EngineCounters counters;
  relay.SendToSession(Build(trap));
  relay.SendToSession(Sentinel(kept.request));
  ASSERT_TRUE(pumpUntil([&] { return counters.Dropped() >= 1; })) << "the session did not take the trap in";
  EXPECT_EQ(engine, engineAt(relay.address())) << "the trap re-pointed the agent's address";
  if (secondEngine) {
    EXPECT_EQ(named, engineAt(secondAddress));
  }
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(GenuineGet(relay.address())) << "a later Get to the agent, " << i;
  FinishRow(relay, kept, secondEngine ? "trap naming B's engine" : "trap naming the local engine",
            {{"A", relay.address()}});
}

INSTANTIATE_TEST_SUITE_P(Engines, V3TrapFromTheAgent, ::testing::Bool(), flagNames("SecondAgents", "Local"));

// The agent's own kind of Report (unauthenticated, usmStatsWrongDigests)
// under the msgID of the Set to agent A, sent from agent B's address: the
// Report is taken as the Set's answer, and only the Set is concerned; B's
// address still stands for B's engine, A's for A's.
TEST_F(V3EngineState, AnAcceptedReportFromAnotherAgentsAddressConcernsOnlyItsRequest) {
  SnmpdHarness* second = SnmpdHarness::Second();
  ASSERT_NE(nullptr, second);
  V3Relay relayA(agent->port()), relayB(second->port());
  const Bytes engineA = Meet(relayA.address()), engineB = Meet(relayB.address());
  ASSERT_FALSE(engineA.empty());
  ASSERT_FALSE(engineB.empty());
  engines = {{"A's engine", engineA}, {"B's engine", engineB}};
  KeptSet kept(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relayA, kept));

  relayB.SendToSession(ForgeReport(ReportForgery::kWrongDigests, kept.request));
  ASSERT_TRUE(kept.call.WaitEnd()) << "the Report was not taken as the Set's answer";
  EXPECT_EQ(SNMPv3_USM_AUTHENTICATION_FAILURE, kept.call.Status());
  PrintRow("agent's kind of Report from B's address", kept.call.Status(),
           {{"A", relayA.address()}, {"B", relayB.address()}});
  EXPECT_EQ(engineA, engineAt(relayA.address()));
  EXPECT_EQ(engineB, engineAt(relayB.address())) << "B's address now names another engine";
  EXPECT_TRUE(GenuineGet(relayB.address())) << "a later Get to B";
  EXPECT_TRUE(GenuineGet(relayA.address())) << "a later Get to A";
  ExpectNothingPending();
}

// A Report under the msgID of request A (a noAuthNoPriv Get, or the
// discovery probe of a first Get), of the kind message processing takes
// under that msgID, that names the request id of another pending request B
// (an authenticated Set): it answers neither. B is neither sent again nor
// ended, and A keeps its cache entry and takes its genuine answer.
class V3ReportNamingAnotherRequest : public V3EngineState, public ::testing::WithParamInterface<bool> {};

TEST_P(V3ReportNamingAnotherRequest, AnswersNeither) {
  const bool probe = GetParam();
  V3Relay relayB(agent->port()), relayA(agent->port());
  const Bytes engine = Meet(relayB.address());
  ASSERT_FALSE(engine.empty());
  engines = {{"the agent's engine", engine}};
  KeptSet b(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relayB, b));

  // Request A: with no engine learnt for relay A's address, its first datagram is the probe.
  const char* userA = probe ? kMd5User : "noauth";
  const int levelA = probe ? SNMP_SECURITY_LEVEL_AUTH_NOPRIV : SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV;
  if (!probe) {
    ASSERT_EQ(engine, Meet(relayA.address()));
  }
  V3Request requestA;
  ASSERT_NO_FATAL_FAILURE(StartKeptGet(relayA, userA, levelA, &secondOutcome, &requestA));
  ASSERT_EQ(probe, requestA.engineID.empty());

  // What the agent answers A with (a probe: its engine unknown; a Get: any
  // counter), but for B's request id.
  V3Answer report = AnswerTo(requestA);
  report.engineID = engine;
  report.contextEngineID = engine;
  report.pdu = ReportPdu(b.request.requestID, probe ? kUnknownEngineIDsOid : kWrongDigestsOid);
  const EngineCounters counters;
  const int sentB = relayB.FromSession();
  relayA.SendToSession(Build(report));
  relayA.SendToSession(Sentinel(b.request));
  ASSERT_TRUE(pumpUntil([&] {
    return counters.Dropped() >= 2 || b.call.Ended() || secondOutcome.calls || relayB.FromSession() != sentB;
  })) << "the session did not take the Report in";
  EXPECT_FALSE(b.call.Ended()) << "the Report ended B: " << b.call.Status();
  EXPECT_EQ(0, secondOutcome.calls) << "the Report ended A: " << secondOutcome.status;
  ASSERT_TRUE(relayB.Drain(kWaitMs));
  EXPECT_EQ(sentB, relayB.FromSession()) << "B was sent again";
  counters.ExpectMovedBy(2, 0);

  relayA.PassKept();
  EXPECT_TRUE(pumpUntil([&] { return secondOutcome.calls > 0; })) << "A's genuine answer";
  EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, secondOutcome.status);
  EXPECT_EQ(0, secondOutcome.errorStatus);
  EXPECT_EQ(engine, engineAt(relayA.address()));
  EXPECT_TRUE(GenuineGet(relayA.address(), userA, levelA));
  FinishRow(relayB, b,
            probe ? "Report under the probe's msgID naming B's request" : "Report under A's msgID naming B's request",
            {{"A", relayA.address()}, {"B", relayB.address()}});
}

INSTANTIATE_TEST_SUITE_P(RequestA, V3ReportNamingAnotherRequest, ::testing::Bool(),
                         flagNames("Probe", "NoAuthGet"));

// An authentic message of another user the session knows (authSHA, the same
// engine) with the agent's boots or time far ahead: a Report under a msgID no
// request has, or a Response under the kept Set's msgID. Neither is an
// answer of the Set's user: the session's clock for the engine stays, and
// the first user's Set and a later Get are answered (had the clock moved,
// the agent's own answers would be outside its window). The third kind is a
// Report of user "initial", which the session knows here with a key of its
// own (a configuration may name a user so), under the Set's msgID: message
// processing takes a Report of "initial" as the Set's answer, which ends the
// Set with its status, but its clock is not the Set's user's either.
enum class OtherClock { kReportUnusedMsgID, kResponseSetsMsgID, kInitialsReportSetsMsgID };
using ClockRow = std::tuple<OtherClock, bool /* boots ahead, else time ahead */>;

class V3AnotherUsersClock : public V3EngineState, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(V3AnotherUsersClock, MovesNoClock) {
  const OtherClock kind = std::get<0>(GetParam());
  const bool boots = std::get<1>(GetParam());
  const bool initial = kind == OtherClock::kInitialsReportSetsMsgID;
  if (initial) {
    ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr("initial"), SNMP_AUTHPROTOCOL_HMACSHA, SNMP_PRIVPROTOCOL_NONE,
                                            OctetStr(kAuthPass), OctetStr("")));
  }
  V3Relay relay(agent->port());
  const Bytes engine = Meet(relay.address());
  ASSERT_FALSE(engine.empty());
  engines = {{"the agent's engine", engine}};
  const AgentClock clock(octets(engine));
  ASSERT_EQ(SNMPv3_USM_OK, clock.status());
  KeptSet kept(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relay, kept));

  V3Answer other =
      Authenticated(AnswerTo(kept.request), initial ? "initial" : kShaUser, SNMP_AUTHPROTOCOL_HMACSHA);
  if (boots)
    other.boots += kForgedBootsAhead;
  else
    other.time += kForgedTimeAhead;
  if (kind == OtherClock::kReportUnusedMsgID) {
    other.msgID ^= 0x10000000;
    other.pdu = ReportPdu(kept.request.requestID, kNotInTimeWindowsOid);
  } else if (initial) {
    other.pdu = ReportPdu(kept.request.requestID, kWrongDigestsOid);
  }
  const std::string what = std::string(initial ? "\"initial\"'s Report, Set's msgID"
                                       : kind == OtherClock::kReportUnusedMsgID ? "authSHA's Report, unused msgID"
                                                                                : "authSHA's Response, Set's msgID") +
                           (boots ? ", boots +3" : ", time +250000");
  const EngineCounters counters;
  relay.SendToSession(Build(other));
  if (initial) {
    ASSERT_TRUE(kept.call.WaitEnd()) << "the Report was not taken as the Set's answer";
    EXPECT_EQ(SNMPv3_USM_AUTHENTICATION_FAILURE, kept.call.Status());
    clock.ExpectKept(0);
    PrintRow(what, kept.call.Status(), {{"A", relay.address()}});
    EXPECT_TRUE(GenuineGet(relay.address())) << "a later Get";
    ExpectNothingPending();
    clock.ExpectKept(0);
    return;
  }
  relay.SendToSession(Sentinel(kept.request));
  ASSERT_TRUE(pumpUntil([&] { return counters.Dropped() >= 2 || kept.call.Ended(); }))
      << "the session did not take the message in";
  EXPECT_FALSE(kept.call.Ended()) << "it ended the Set: " << kept.call.Status();
  clock.ExpectKept(0);
  FinishRow(relay, kept, what, {{"A", relay.address()}});
  clock.ExpectKept(0);
}

INSTANTIATE_TEST_SUITE_P(Messages, V3AnotherUsersClock,
                         ::testing::Combine(::testing::Values(OtherClock::kReportUnusedMsgID,
                                                              OtherClock::kResponseSetsMsgID,
                                                              OtherClock::kInitialsReportSetsMsgID),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ClockRow>& info) {
                           const OtherClock kind = std::get<0>(info.param);
                           return std::string(kind == OtherClock::kReportUnusedMsgID  ? "Report"
                                              : kind == OtherClock::kResponseSetsMsgID ? "Response"
                                                                                       : "InitialsReport") +
                                  (std::get<1>(info.param) ? "BootsAhead" : "TimeAhead");
                         });

// What a discovery probe's Report must not teach: an unauthenticated
// notInTimeWindows Report naming an engine of the forger's (an agent sends
// that Report only authenticated, and only to an authenticated request), or
// the Report a probe takes (usmStatsUnknownEngineIDs) naming such an engine
// but sent from another address than the probe went to. The forged engine
// enters neither table, and the Get discovers the agent's.
class V3ProbeReport : public V3EngineState, public ::testing::WithParamInterface<bool> {};

TEST_P(V3ProbeReport, TeachesAProbeNothing) {
  const bool fromElsewhere = GetParam();
  V3Relay relay(agent->port()), elsewhere(agent->port());
  // The other relay has met the session: it can send to it.
  ASSERT_FALSE(Meet(elsewhere.address()).empty());
  V3Request probe;
  ASSERT_NO_FATAL_FAILURE(StartKeptGet(relay, kMd5User, SNMP_SECURITY_LEVEL_AUTH_NOPRIV, &outcome, &probe));
  ASSERT_TRUE(probe.engineID.empty());

  const Bytes forged = ForgedEngine();
  V3Answer report = AnswerTo(probe);
  report.engineID = forged;
  report.contextEngineID = forged;
  report.boots = 5;
  report.time = 1000;
  report.pdu = ReportPdu(probe.requestID, fromElsewhere ? kUnknownEngineIDsOid : kNotInTimeWindowsOid);
  const EngineCounters counters;
  V3Relay& from = fromElsewhere ? elsewhere : relay;
  from.SendToSession(Build(report));
  from.SendToSession(Sentinel(LocalSentinelBase(probe.msgID)));
  ASSERT_TRUE(pumpUntil([&] { return counters.Dropped() >= 2 || outcome.calls; }))
      << "the session did not take the Report in";
  EXPECT_EQ(0, outcome.calls) << "the Report ended the Get: " << outcome.status;
  int32_t boots = 0, time = 0;
  EXPECT_EQ(SNMPv3_USM_UNKNOWN_ENGINEID, usmGetTime(octets(forged), boots, time)) << "the forged engine is known";
  EXPECT_TRUE(engineAt(relay.address()).empty()) << "the address stands for an engine already";

  relay.PassKept();
  EXPECT_TRUE(pumpUntil([&] { return outcome.calls > 0; })) << "the Get's discovery and answer";
  EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, outcome.status);
  PrintRow(fromElsewhere ? "the probe's kind of Report from another address"
                         : "unauthenticated notInTimeWindows Report to the probe",
           outcome.status, {{"A", relay.address()}});
  EXPECT_EQ(EngineIDOf(*agent), engineAt(relay.address()));
  EXPECT_TRUE(GenuineGet(relay.address()));
  ExpectNothingPending();
}

INSTANTIATE_TEST_SUITE_P(Reports, V3ProbeReport, ::testing::Bool(),
                         flagNames("ItsOwnKindFromElsewhere", "UnauthenticatedTimeWindow"));

// The agent's report that the engine a request named is unknown to it,
// naming another (its engine changed): taken only from the request's
// destination, and then as what the request ends with at its time-out, not
// as its answer. From elsewhere it is dropped; from the agent's address it
// is noted; the genuine answer still ends the request, and nothing is
// learnt from the report.
TEST_F(V3EngineState, AChangedEngineIsNotedOnlyFromTheAgentAndIsNoAnswer) {
  V3Relay relay(agent->port()), elsewhere(agent->port());
  const Bytes engine = Meet(relay.address());
  ASSERT_EQ(engine, Meet(elsewhere.address()));
  const Bytes forged = ForgedEngine();
  KeptSet kept(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relay, kept));
  const auto timeoutStatus = [&] {
    CSNMPMessageQueue& queue = snmpMessageQueue();
    SnmpSynchronize guard(queue.lock());
    CSNMPMessage* entry = queue.GetRequest(kept.set.get_request_id());
    return entry ? entry->TimeoutStatus() : 0;
  };
  ASSERT_EQ(SNMP_CLASS_TIMEOUT, timeoutStatus());

  V3Answer report = AnswerTo(kept.request);
  report.engineID = forged;
  report.contextEngineID = forged;
  report.pdu = ReportPdu(kept.request.requestID, kUnknownEngineIDsOid);
  const EngineCounters counters;
  elsewhere.SendToSession(Build(report));
  elsewhere.SendToSession(Sentinel(kept.request));
  ASSERT_TRUE(pumpUntil([&] { return counters.Dropped() >= 2 || kept.call.Ended(); }))
      << "the session did not take the report in";
  EXPECT_EQ(SNMP_CLASS_TIMEOUT, timeoutStatus()) << "taken from another address than the agent's";

  relay.SendToSession(Build(report));
  ASSERT_TRUE(pumpUntil([&] { return timeoutStatus() == SNMPv3_USM_UNKNOWN_ENGINEID || kept.call.Ended(); }))
      << "the agent's report of another engine was not noted";
  EXPECT_FALSE(kept.call.Ended()) << "the report ended the Set: " << kept.call.Status();
  int32_t boots = 0, time = 0;
  EXPECT_EQ(SNMPv3_USM_UNKNOWN_ENGINEID, usmGetTime(octets(forged), boots, time)) << "the reported engine is known";
  EXPECT_EQ(engine, engineAt(relay.address()));
  FinishRow(relay, kept, "another engine reported by the agent, then its answer", {{"A", relay.address()}});
}

// The agent's own kind of Report under the kept Set's msgID, sent to the
// session's notification port: the notification socket answers no request.
// No notification is delivered, the Set keeps its cache entry and takes its
// genuine answer.
TEST_F(V3EngineState, TheNotificationSocketAnswersNoRequest) {
  unsigned short port = 0;
  {
    LoopbackUdp probe;  // a port free now, for the notification socket
    port = probe.port;
  }
  const unsigned short listenPort = CNotifyEventQueue::get_listen_port();
  CNotifyEventQueue::set_listen_port(port);
  Outcome notified;
  const SnmpCollection<Oid> anyTrap;
  const SnmpCollection<SnmpTarget> anySender;
  const int registered = session->notify_register(anyTrap, anySender, onAnswer, &notified);
  CNotifyEventQueue::set_listen_port(listenPort);
  ASSERT_EQ(0, registered);

  V3Relay relay(agent->port());
  engines = {{"the agent's engine", Meet(relay.address())}};
  KeptSet kept(&outcome);
  ASSERT_NO_FATAL_FAILURE(KeepSet(relay, kept));
  const size_t cached = mpGetCacheSize();

  const EngineCounters counters;
  relay.SendToPort(ForgeReport(ReportForgery::kWrongDigests, kept.request), port);
  relay.SendToPort(Sentinel(kept.request), port);
  ASSERT_TRUE(pumpUntil([&] { return counters.Dropped() >= 2 || kept.call.Ended() || notified.calls; }))
      << "the session did not take the Report in";
  EXPECT_EQ(0, notified.calls) << "delivered as a notification";
  EXPECT_FALSE(kept.call.Ended()) << "it ended the Set: " << kept.call.Status();
  EXPECT_EQ(cached, mpGetCacheSize()) << "the Set's cache entry is gone";
  FinishRow(relay, kept, "agent's kind of Report to the notification port", {{"A", relay.address()}});
  session->notify_unregister();
}

// ---- a resend that cannot be started -------------------------------------------

// The agent's report asks for a resend (unknownEngineID to a session that has
// not met its engine yet; notInTimeWindow once a noAuthNoPriv Get has taught
// the engine id but not the clock), and by the time the session takes it in,
// its socket refuses to send. The callback gets the start's status with the
// request as it was given, and nothing more.
class V3UnsentResend : public RelayedSession, public ::testing::WithParamInterface<bool> {};

TEST_P(V3UnsentResend, CallbackGetsTheRequestBack) {
  const bool staleClock = GetParam();
  const std::string before = FreshContact("before"), after = FreshContact("after");
  ASSERT_TRUE(WriteContact(*agent, before));
  V3Relay relay(agent->port());
  if (staleClock) {
    UTarget noauth = targetAt(relay, "noauth");
    Pdu get = pduOf(SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV, kSysName);
    ASSERT_EQ(0, session->get(get, noauth));
  }
  OctetStr engine;
  EXPECT_EQ(staleClock, mpGetFromEngineIDTable(engine, OctetStr(relay.address().c_str())) == SNMPv3_MP_OK)
      << "the report would not be the one the row is about";
  const int sent = relay.FromSession(), answered = relay.AnswersPassed();

  UTarget target = targetAt(relay, kMd5User);
  Pdu set = pduOf(SNMP_SECURITY_LEVEL_AUTH_NOPRIV, kSysContact, after);
  ASSERT_EQ(0, session->set(set, target, onAnswer, &outcome));
  ASSERT_TRUE(relay.WaitAnswersPassed(answered + 1, kWaitMs)) << "the agent's report";
  ShutForWriting(*session);
  ASSERT_TRUE(pumpUntil([&] { return outcome.calls > 0; }));

  EXPECT_EQ(SNMP_CLASS_TL_FAILED, outcome.status);
  EXPECT_TRUE(outcome.unsent);
  EXPECT_EQ(sNMP_PDU_SET_ASYNC, outcome.type);
  EXPECT_EQ(after, outcome.value);
  EXPECT_EQ(sent + 1, relay.FromSession()) << "only the first try left";
  // Past every deadline the request could have had: nothing more comes.
  PlatformClockAdvance(kPastTheTry);
  SNMPProcessPendingEvents();
  EXPECT_EQ(1, outcome.calls);
  ExpectNothingPending();
  EXPECT_EQ(before, ContactOf(*agent));
}

INSTANTIATE_TEST_SUITE_P(Reports, V3UnsentResend, ::testing::Bool(),
                         flagNames("NotInTimeWindow", "UnknownEngineID"));

}  // namespace
