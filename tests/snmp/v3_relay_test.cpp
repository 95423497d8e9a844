// An SNMPv3 answer that message processing refuses is no answer: against
// net-snmp's snmpd, through a relay that keeps one authenticated Set of
// sysContact and answers it with a forgery (see V3Relay.h), the request waits
// on for its time-out, or for the genuine answer when the relay then passes
// the request on; asynchronous and synchronous. And an asynchronous resend
// after the agent's report that cannot be started hands its request back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "Address.h"
#include "Clock.h"
#include "EventList.h"
#include "MessageQueue.h"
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
// Each try waits a minute: however busy the machine, a genuine answer never
// becomes a time-out. A row that ends in the time-out pushes the platform
// clock past the try once the forgery is shown to have been dropped.
const int kTryUnits = 6000;  // units of 10 ms
const ULONGLONG kPastTheTry = kTryUnits * 10ULL + 1000;
// Real time for what must come soon; only a failure waits it out.
const int kWaitMs = 30000;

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

  UTarget targetAt(const V3Relay& relay, const char* user) const {
    UTarget t(UdpAddress(relay.address().c_str()), user, SNMP_SECURITY_MODEL_USM);
    t.set_version(version3);
    t.set_timeout(kTryUnits);
    t.set_retry(0);
    return t;
  }

  SnmpdHarness* agent = nullptr;
  Snmp* session = nullptr;
  Outcome outcome;  // here, not on a test's stack: a callback may still come from TearDown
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
  ASSERT_TRUE(WriteContact(*agent, before));

  V3Relay relay(agent->port());
  UTarget target = targetAt(relay, AtAuthPriv(forgery) ? kPrivUser : kMd5User);
  Pdu first = pduOf(level, kSysName);
  ASSERT_EQ(0, session->get(first, target)) << "discovery, clock and a first Get, all passed on";
  const EngineCounters counters;

  relay.KeepNext();
  Pdu set = pduOf(level, kSysContact, after);
  std::atomic<bool> returned{false};
  int syncStatus = 1;
  std::thread caller;
  // The synchronous caller is joined on every way out; after a failed
  // assertion its try is first made to run out.
  struct Joiner {
    std::thread& caller;
    ~Joiner() {
      if (!caller.joinable()) return;
      PlatformClockAdvance(kPastTheTry);
      caller.join();
    }
  } joiner{caller};
  if (sync) {
    caller = std::thread([&] {
      syncStatus = session->set(set, target);
      returned = true;
    });
  } else {
    ASSERT_EQ(0, session->set(set, target, onAnswer, &outcome));
  }
  const auto ended = [&] { return sync ? returned.load() : outcome.calls > 0; };
  // Events run on the caller's thread in the synchronous form.
  const auto waitFor = [&](const std::function<bool()>& done) {
    if (!sync) return pumpUntil(done);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };

  Bytes kept;
  ASSERT_TRUE(relay.WaitKept(kWaitMs, &kept));
  V3Request request;
  ASSERT_TRUE(ReadV3Request(kept, &request));
  ASSERT_EQ(sNMP_PDU_SET, request.pduType);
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
  for (const Bytes& datagram : forged) relay.SendToSession(datagram);
  relay.SendToSession(Sentinel(request));
  const uint32_t expectedDrops = DroppedByMessageProcessing(forgery, static_cast<int>(forged.size())) + 1;
  ASSERT_TRUE(waitFor([&] { return counters.Dropped() >= expectedDrops || ended(); }))
      << "the session did not take the forgery in";
  ASSERT_FALSE(ended()) << "the forgery ended the request: " << (sync ? syncStatus : outcome.status) << " "
                        << (sync ? "" : outcome.value);

  if (genuine)
    relay.PassKept();
  else
    PlatformClockAdvance(kPastTheTry);
  ASSERT_TRUE(waitFor(ended));
  if (sync) caller.join();

  if (sync) {
    EXPECT_EQ(genuine ? 0 : SNMP_CLASS_TIMEOUT, syncStatus);
    if (genuine) {
      EXPECT_STREQ(after.c_str(), set.get_vb_count() ? set[0].get_printable_value() : "");
    }
  } else {
    EXPECT_EQ(1, outcome.calls);
    EXPECT_EQ(genuine ? SNMP_CLASS_ASYNC_RESPONSE : SNMP_CLASS_TIMEOUT, outcome.status);
    if (genuine) {
      EXPECT_EQ(0, outcome.errorStatus);
      EXPECT_EQ(after, outcome.value);
    }
  }
  const std::string contact = ContactOf(*agent);
  std::printf("%-22s%-12s %-5s: status %d, dropped responses +%u, sysContact %s\n", ForgeryName(forgery),
              genuine ? " then genuine" : "", sync ? "sync" : "async", sync ? syncStatus : outcome.status,
              static_cast<unsigned>(counters.Dropped() - 1),
              contact == after ? "written" : contact == before ? "unchanged" : contact.c_str());
  counters.ExpectMovedBy(forgery, static_cast<int>(forged.size()));
  EXPECT_EQ(genuine ? after : before, contact);
  EXPECT_EQ(0, snmpMessageQueue().GetCount());
  EXPECT_EQ(0u, mpGetCacheSize());
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return std::string(ForgeryName(std::get<0>(info.param))) + (std::get<1>(info.param) ? "ThenGenuine" : "") +
         (std::get<2>(info.param) ? "_Sync" : "_Async");
}

INSTANTIATE_TEST_SUITE_P(Forgeries, V3RelayedAnswer,
                         ::testing::Combine(::testing::ValuesIn(kForgeries), ::testing::Bool(), ::testing::Bool()),
                         rowName);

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
  EXPECT_EQ(0, snmpMessageQueue().GetCount());
  EXPECT_EQ(0u, mpGetCacheSize());
  EXPECT_EQ(before, ContactOf(*agent));
}

INSTANTIATE_TEST_SUITE_P(Reports, V3UnsentResend, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "NotInTimeWindow" : "UnknownEngineID");
                         });

}  // namespace
