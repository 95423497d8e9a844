// The session against net-snmp's snmpd: versions 1 and 2c, get, get-next,
// get-bulk and set, synchronous and asynchronous, and the agent's errors.
#include <gtest/gtest.h>

#include <string>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "LoopbackUdp.h"
#include "SnmpdHarness.h"
#include "SnmpWalk.h"
#include "SlowClock.h"
#include "Clock.h"
#include "EventList.h"
#include "MessageQueue.h"
#include "Snmp.h"
#include "auth_priv.h"
#include "mp_v3.h"
#include "usm_v3.h"

namespace {

const char* const kSysDescr = "1.3.6.1.2.1.1.1.0";
const char* const kSysContact = "1.3.6.1.2.1.1.4.0";

class SnmpdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    agent = SnmpdHarness::Shared();
    ASSERT_NE(agent, nullptr);
    int status = 1;
    session = new Snmp(status, UdpAddress("127.0.0.1/0"));
    ASSERT_EQ(status, 0);
    address = UdpAddress(("127.0.0.1/" + std::to_string(agent->port())).c_str());
  }
  void TearDown() override { delete session; }

  CTarget target(snmp_version version, const char* read = "public", const char* write = "private") {
    CTarget t(address, read, write);
    t.set_version(version);
    t.set_timeout(100);
    t.set_retry(1);
    return t;
  }

  std::string tool(const std::string& name, const std::string& args, const std::string& tail) {
    std::string out = agent->RunTool(name, args, tail);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.size() >= 2 && out.front() == '"' && out.back() == '"') out = out.substr(1, out.size() - 2);
    return out;
  }

  SnmpdHarness* agent = nullptr;
  Snmp* session = nullptr;
  UdpAddress address;
};

TEST_F(SnmpdTest, SynchronousGetAndGetNextInBothVersions) {
  const std::string descr = tool("snmpget", "-v2c -c public -Oqv", kSysDescr);
  for (snmp_version version : {version1, version2c}) {
    SCOPED_TRACE(version);
    CTarget t = target(version);
    Pdu pdu;
    pdu += Vb(Oid(kSysDescr));
    ASSERT_EQ(session->get(pdu, t), 0);
    ASSERT_EQ(pdu.get_vb_count(), 1);
    EXPECT_EQ(std::string(pdu[0].get_printable_value()), descr);

    Pdu next;
    next += Vb(Oid("1.3.6.1.2.1.1"));
    ASSERT_EQ(session->get_next(next, t), 0);
    EXPECT_STREQ(next[0].get_printable_oid(), kSysDescr);
  }
}

TEST_F(SnmpdTest, GetBulkAndItsVersionOneFallback) {
  CTarget v2 = target(version2c);
  Pdu pdu;
  pdu += Vb(Oid("1.3.6.1.2.1.1"));
  ASSERT_EQ(session->get_bulk(pdu, v2, 0, 5), 0);
  EXPECT_EQ(pdu.get_vb_count(), 5);
  EXPECT_STREQ(pdu[0].get_printable_oid(), kSysDescr);
  // The same walk as net-snmp's own tool gives.
  const std::string walk = tool("snmpbulkget", "-v2c -c public -Cn0 -Cr5 -On", "1.3.6.1.2.1.1");
  EXPECT_NE(walk.find(std::string(".") + pdu[4].get_printable_oid()), std::string::npos) << walk;

  CTarget v1 = target(version1);
  Pdu one;
  one += Vb(Oid("1.3.6.1.2.1.1"));
  ASSERT_EQ(session->get_bulk(one, v1, 0, 5), 0);
  EXPECT_EQ(one.get_vb_count(), 1);  // sent as a get-next
}

// The agent's get-bulk answers run to a few kilobytes; at 100 repetitions they
// hold more bindings than a Pdu keeps, and the walk goes on after the last one
// kept. Both walks must give exactly net-snmp's list.
TEST_F(SnmpdTest, BulkWalkOfTheWholeTreeMatchesSnmpbulkwalk) {
  const std::string output = agent->RunTool("snmpbulkwalk", "-v2c -c public -On -Cr50", ".1");
  const std::vector<std::string> theirs = WithoutLiveTables(OidsOfNetSnmpWalk(output));
  ASSERT_GT(theirs.size(), 200u);
  for (int repetitions : {50, 100}) {
    SCOPED_TRACE(repetitions);
    CTarget t = target(version2c);
    SnmpWalkResult ours = SnmpBulkWalk(*session, t, repetitions);
    EXPECT_EQ(ours.status, 0);
    ours.oids = WithoutLiveTables(ours.oids);
    EXPECT_EQ(ours.oids.size(), theirs.size());
    size_t same = 0;
    while (same < ours.oids.size() && same < theirs.size() && ours.oids[same] == theirs[same]) ++same;
    EXPECT_EQ(same, theirs.size()) << "first difference: ours "
                                   << (same < ours.oids.size() ? ours.oids[same] : "(end)") << ", theirs "
                                   << (same < theirs.size() ? theirs[same] : "(end)") << " after "
                                   << (same ? theirs[same - 1] : "(start)") << "\n"
                                   << output.substr(output.size() > 600 ? output.size() - 600 : 0);
  }
}

TEST_F(SnmpdTest, SetAndTheAgentsErrors) {
  CTarget t = target(version2c);
  Pdu set;
  Vb contact{Oid(kSysContact)};
  contact.set_value("trellian test");
  set += contact;
  ASSERT_EQ(session->set(set, t), 0);
  EXPECT_EQ(tool("snmpget", "-v2c -c public -Oqv", kSysContact), "trellian test");

  Pdu read_only;
  Vb descr{Oid(kSysDescr)};
  descr.set_value("nope");
  read_only += descr;
  EXPECT_EQ(session->set(read_only, t), SNMP_ERROR_NOT_WRITEABLE);

  CTarget v1 = target(version1);
  Pdu missing;
  missing += Vb(Oid("1.3.6.1.2.1.1.99.0"));
  EXPECT_EQ(session->get(missing, v1), SNMP_ERROR_NO_SUCH_NAME);
  EXPECT_EQ(missing.get_error_index(), 1);

  Pdu exception;
  exception += Vb(Oid("1.3.6.1.2.1.1.99.0"));
  EXPECT_EQ(session->get(exception, t), 0);
  EXPECT_EQ(exception[0].get_syntax(), static_cast<SmiUINT32>(sNMP_SYNTAX_NOSUCHOBJECT));

  // A community the agent does not know gets no answer at all.
  CTarget stranger = target(version2c, "stranger", "stranger");
  stranger.set_timeout(20);
  stranger.set_retry(0);
  Pdu ignored;
  ignored += Vb(Oid(kSysDescr));
  EXPECT_EQ(session->get(ignored, stranger), SNMP_CLASS_TIMEOUT);
}

struct Answer {
  int calls = 0;
  int status = 0;
  int error_status = 0;
  std::string value;
  std::string engine;  // what the callback's target reads back, of a user target
};

std::string text(const OctetStr& bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.len()); }

void on_answer(int status, Snmp*, Pdu& pdu, SnmpTarget& target, void* data) {
  Answer* a = static_cast<Answer*>(data);
  ++a->calls;
  a->status = status;
  a->error_status = pdu.get_error_status();
  a->value = pdu.get_vb_count() ? pdu[0].get_printable_value() : "";
  if (target.get_type() == type_utarget) a->engine = text(static_cast<UTarget&>(target).get_engine_id());
}

TEST_F(SnmpdTest, AsynchronousRequests) {
  CTarget t = target(version2c);
  Answer get, set, bad;
  Pdu a, b, c;
  a += Vb(Oid(kSysDescr));
  Vb contact{Oid(kSysContact)};
  contact.set_value("async contact");
  b += contact;
  Vb descr{Oid(kSysDescr)};
  descr.set_value("nope");
  c += descr;
  ASSERT_EQ(session->get(a, t, on_answer, &get), 0);
  ASSERT_EQ(session->set(b, t, on_answer, &set), 0);
  ASSERT_EQ(session->set(c, t, on_answer, &bad), 0);
  for (int i = 0; i < 500 && (get.calls + set.calls + bad.calls) < 3; ++i) {
    SNMPProcessEvents();
    SNMPProcessPendingEvents();
  }
  EXPECT_EQ(get.status, SNMP_CLASS_ASYNC_RESPONSE);
  EXPECT_EQ(get.value, tool("snmpget", "-v2c -c public -Oqv", kSysDescr));
  EXPECT_EQ(set.status, SNMP_CLASS_ASYNC_RESPONSE);
  EXPECT_EQ(set.error_status, 0);
  EXPECT_EQ(bad.status, SNMP_CLASS_ASYNC_RESPONSE);
  EXPECT_EQ(bad.error_status, SNMP_ERROR_NOT_WRITEABLE);
  EXPECT_EQ(tool("snmpget", "-v2c -c public -Oqv", kSysContact), "async contact");
}

}  // namespace

// SNMPv3 through the session: engine discovery by report, the time-window
// report and the resend happen inside one call, synchronous or not.
class SnmpdV3Test : public SnmpdTest {
 protected:
  void SetUp() override {
    SnmpdTest::SetUp();
    ASSERT_EQ(mpInit(session, OctetStr("VhSNMP_Application"), 1), SNMPv3_MP_OK);
    ASSERT_EQ(usmAddUserName(OctetStr("authMD5"), SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE,
                             OctetStr("authpass123"), OctetStr("")),
              SNMPv3_USM_OK);
  }
  void TearDown() override {
    mpFinish();
    SnmpdTest::TearDown();
  }
  UTarget user() {
    UTarget t(address, "authMD5", SNMP_SECURITY_MODEL_USM);
    t.set_timeout(100);
    t.set_retry(1);
    return t;
  }
  Pdu request() {
    Pdu pdu;
    pdu += Vb(Oid(kSysDescr));
    pdu.set_security_level(SNMP_SECURITY_LEVEL_AUTH_NOPRIV);
    return pdu;
  }
};

TEST_F(SnmpdV3Test, SynchronousAndAsynchronousGet) {
  const std::string descr = tool("snmpget", "-v2c -c public -Oqv", kSysDescr);
  UTarget t = user();
  Pdu pdu = request();
  ASSERT_EQ(session->get(pdu, t), 0);
  ASSERT_EQ(pdu.get_vb_count(), 1);
  EXPECT_EQ(std::string(pdu[0].get_printable_value()), descr);
  EXPECT_GT(t.get_engine_id().len(), 0u);  // learnt on the way

  UTarget fresh = user();  // knows no engine id yet: the table does
  Answer a;
  Pdu async = request();
  ASSERT_EQ(session->get(async, fresh, on_answer, &a), 0);
  for (int i = 0; i < 500 && a.calls == 0; ++i) {
    SNMPProcessEvents();
    SNMPProcessPendingEvents();
  }
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.status, SNMP_CLASS_ASYNC_RESPONSE);
  EXPECT_EQ(a.value, descr);
}

namespace {

// What the only request in the queue ends with at its time-out, 0 when the queue is empty.
int timeoutStatusOfTheRequest() {
  CSNMPMessageQueue& queue = snmpMessageQueue();
  SnmpSynchronize guard(queue.lock());
  CSNMPMessage* entry = queue.GetNextTimeoutEntry();
  return entry ? entry->TimeoutStatus() : 0;
}

// Waits up to a minute of real time until `done` holds, running the
// session's events on this thread when `pump` says so (passes that never
// wait: under a slow clock a select's limit lasts a long real time).
template <class Done>
bool waitUntil(Done done, bool pump = true) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < until) {
    if (pump) SNMPProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Ends the wait of a synchronous request in its select at once: under a
// slow clock the select's limit lasts a long real time, and only a datagram
// ends it early (this one is no SNMP message, and dropped).
void nudge(const Snmp& session) {
  sockaddr_in local{};
  int length = sizeof local;
  if (getsockname(static_cast<SOCKET>(session.get_socket()), reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return;
  LoopbackUdp from;
  const char byte = 0;
  sendto(from.sock, &byte, 1, 0, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

bool unknownEngineNoted() { return timeoutStatusOfTheRequest() == SNMPv3_USM_UNKNOWN_ENGINEID; }

}  // namespace

// An agent that answers every try with a discovery report naming its own
// engine, where the target is bound to an engine id the agent does not have:
// the agent's engine is another than the request named. The reports are no
// answer (the agent might yet answer), nor a reason to send again: each try
// goes out once, and the request ends at its time-out with the unknown-engine
// status. The platform clock stands still while the test waits on the agent,
// and moves by hand: half a try (nothing ends), then the rest of it.
TEST_F(SnmpdV3Test, ReportsOfAnotherEngineEndTheRequestAtItsTimeOut) {
  const auto unknown_engine_reports = [&] {
    return std::stoul("0" + tool("snmpget", "-v2c -c public -Oqv", "1.3.6.1.6.3.15.1.1.4.0"));
  };
  const unsigned long before = unknown_engine_reports();
  SlowClock slow;
  UTarget t = user();
  t.set_engine_id("not-the-agent");
  Answer a;
  Pdu async = request();
  ASSERT_EQ(session->get(async, t, on_answer, &a), 0);
  for (unsigned long tries = 1; tries <= 2; ++tries) {
    SCOPED_TRACE(tries);
    if (tries == 1) {
      ASSERT_TRUE(waitUntil(unknownEngineNoted)) << "the agent's report was not taken as its word that its engine changed";
    } else {
      ASSERT_TRUE(waitUntil([&] { return unknown_engine_reports() - before >= tries; })) << "the agent's report";
      SNMPProcessPendingEvents();
    }
    PlatformClockAdvance(500);
    SNMPProcessPendingEvents();
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(unknown_engine_reports() - before, tries) << "sent again before its deadline";
    PlatformClockAdvance(600);
    SNMPProcessPendingEvents();
  }
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.status, SNMPv3_USM_UNKNOWN_ENGINEID);
  EXPECT_STREQ(Snmp::error_msg(a.status), "SNMPv3: USM: Unknown EngineID!");
  EXPECT_EQ(snmpMessageQueue().GetCount(), 0);
  EXPECT_EQ(unknown_engine_reports() - before, 2u) << "one report a try, and no resend for them";

  // The synchronous request the same, on a thread of its own.
  Pdu sync = request();
  UTarget again = user();
  again.set_engine_id("not-the-agent");
  again.set_retry(0);
  std::atomic<int> status{1};
  std::thread caller([&] { status = session->get(sync, again); });
  EXPECT_TRUE(waitUntil(unknownEngineNoted, false));
  PlatformClockAdvance(1100);
  nudge(*session);
  caller.join();
  EXPECT_EQ(status, SNMPv3_USM_UNKNOWN_ENGINEID);
  EXPECT_EQ(unknown_engine_reports() - before, 3u);
}

// An agent of its own, which the rows restart with another engine id (a
// device reset or replaced at the same address), and a session of their own
// that speaks SNMPv3 to it as the authMD5 user.
class ChangedAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(agent.Start(&why)) << why;
    int status = 1;
    session = std::make_unique<Snmp>(status, UdpAddress("127.0.0.1/0"));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(mpInit(session.get(), OctetStr("VhSNMP_Application"), 1), SNMPv3_MP_OK);
    ASSERT_EQ(usmAddUserName(OctetStr("authMD5"), SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE,
                             OctetStr("authpass123"), OctetStr("")),
              SNMPv3_USM_OK);
    address = UdpAddress(("127.0.0.1/" + std::to_string(agent.port())).c_str());
  }
  void TearDown() override { mpFinish(); }

  // A target as the program makes one for each request: it knows no engine.
  UTarget target(unsigned long timeout = 100) const {
    UTarget t(address, "authMD5", SNMP_SECURITY_MODEL_USM);
    t.set_timeout(timeout);
    t.set_retry(0);
    return t;
  }
  static Pdu get() {
    Pdu pdu;
    pdu += Vb(Oid(kSysDescr));
    pdu.set_security_level(SNMP_SECURITY_LEVEL_AUTH_NOPRIV);
    return pdu;
  }
  // The engine the table names for the agent's address, or none.
  std::string learnt() const {
    OctetStr engine;
    return mpGetFromEngineIDTable(engine, OctetStr(address.get_printable())) == SNMPv3_MP_OK ? text(engine)
                                                                                            : std::string();
  }

  SnmpdHarness agent{std::vector<std::string>{"engineID trellian-changed-0"}};
  std::string why;
  std::unique_ptr<Snmp> session;
  UdpAddress address;
};

// The agent restarted on its port with another engine id. The first
// request ends with the unknown-engine status at its time-out (the agent's
// report says that its engine is another now), its address forgets the
// engine learnt for it, and the next request discovers the new engine and is
// answered; asynchronous and synchronous. The same for a caller that keeps
// one target and one Pdu for the agent, as a poller does: what they read
// back of the old engine does not pin them to it.
class SnmpdChangedAgent : public ChangedAgentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SnmpdChangedAgent, TheNextRequestFindsTheNewEngine) {
  const bool kept = GetParam();
  Snmp& session = *this->session;
  UTarget kept_target = target();
  Pdu kept_pdu = get();
  // The next request's target and Pdu: the kept ones, else new ones.
  UTarget fresh_target;
  Pdu fresh_pdu;
  const auto next_request = [&]() -> std::pair<UTarget&, Pdu&> {
    fresh_target = target();
    fresh_pdu = get();
    if (kept) return {kept_target, kept_pdu};
    return {fresh_target, fresh_pdu};
  };
  {
    auto [t, pdu] = next_request();
    ASSERT_EQ(session.get(pdu, t), 0);
    EXPECT_EQ(text(t.get_engine_id()), learnt()) << "a target reads back the engine its answer came under";
  }
  std::string engine = learnt();
  ASSERT_NE(engine.find("trellian-changed-0"), std::string::npos) << engine;

  for (int restart = 1; restart <= 2; ++restart) {
    const bool sync = restart == 2;
    SCOPED_TRACE(sync ? "synchronous" : "asynchronous");
    const std::string id = "trellian-changed-" + std::to_string(restart);
    ASSERT_TRUE(agent.Restart({"engineID " + id}, &why)) << why;
    auto slow = std::make_unique<SlowClock>();
    auto [t, pdu] = next_request();
    Answer a;
    std::atomic<int> result{1};
    std::thread caller;
    if (sync)
      caller = std::thread([&, &t = t, &pdu = pdu] { result = session.get(pdu, t); });
    else
      ASSERT_EQ(session.get(pdu, t, on_answer, &a), 0);
    EXPECT_TRUE(waitUntil(unknownEngineNoted, !sync)) << "the agent's report of its new engine was not taken";
    // Nothing is learnt from the report itself.
    EXPECT_EQ(learnt(), engine);
    PlatformClockAdvance(1100);
    if (sync) {
      nudge(session);
      caller.join();
    } else {
      SNMPProcessPendingEvents();
      EXPECT_EQ(a.calls, 1);
      EXPECT_EQ(a.engine, "") << "the callback's target names no engine that went stale";
      result = a.status;
    }
    EXPECT_EQ(result, SNMPv3_USM_UNKNOWN_ENGINEID);
    EXPECT_EQ(learnt(), "") << "the time-out forgets the engine learnt for the address";
    if (sync) {
      EXPECT_EQ(t.get_engine_id().len(), 0u) << "the target names no engine that went stale";
    }
    slow.reset();

    auto [again_target, again] = next_request();
    EXPECT_EQ(session.get(again, again_target), 0) << "the next request";
    engine = learnt();
    EXPECT_NE(engine.find(id), std::string::npos) << engine;
    EXPECT_EQ(text(again_target.get_engine_id()), engine);
    EXPECT_EQ(text(again.get_context_engine_id()), engine) << "the answer's context";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, SnmpdChangedAgent, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "KeptTargetAndPdu" : "TargetForEachRequest";
                         });

// Two requests went out to the agent under the engine learnt for it, and its
// engine changed: the agent reports its new one to both, and both wait for
// their time-outs. The first to time out forgets the old engine; a request
// made then discovers the new one; the second time-out leaves the new one,
// for it forgets only the engine its own request went out under.
using SnmpdChangedAgentPending = ChangedAgentTest;

TEST_F(SnmpdChangedAgentPending, ALaterTimeOutKeepsTheEngineAnotherRequestLearnt) {
  Snmp& session = *this->session;
  const auto noted = [](const Pdu& request) {
    CSNMPMessageQueue& queue = snmpMessageQueue();
    SnmpSynchronize guard(queue.lock());
    CSNMPMessage* entry = queue.GetRequest(request.get_request_id());
    return entry && entry->TimeoutStatus() == SNMPv3_USM_UNKNOWN_ENGINEID;
  };
  UTarget first = target(100);
  Pdu met = get();
  ASSERT_EQ(session.get(met, first), 0);
  const std::string old_engine = learnt();
  ASSERT_NE(old_engine.find("trellian-changed-0"), std::string::npos) << old_engine;
  ASSERT_TRUE(agent.Restart({"engineID trellian-changed-1"}, &why)) << why;

  SlowClock slow;
  UTarget early_target = target(100), late_target = target(300);
  Pdu early = get(), late = get();
  Answer early_end, late_end;
  ASSERT_EQ(session.get(early, early_target, on_answer, &early_end), 0);
  ASSERT_EQ(session.get(late, late_target, on_answer, &late_end), 0);
  ASSERT_TRUE(waitUntil([&] { return noted(early) && noted(late); })) << "the agent's reports of its new engine";
  EXPECT_EQ(learnt(), old_engine);

  PlatformClockAdvance(1100);
  SNMPProcessPendingEvents();
  EXPECT_EQ(early_end.calls, 1);
  EXPECT_EQ(early_end.status, SNMPv3_USM_UNKNOWN_ENGINEID);
  EXPECT_EQ(learnt(), "") << "the first time-out forgets the old engine";

  UTarget next_target = target(100);
  Pdu next = get();
  Answer next_end;
  ASSERT_EQ(session.get(next, next_target, on_answer, &next_end), 0);
  ASSERT_TRUE(waitUntil([&] { return next_end.calls == 1; }));
  EXPECT_EQ(next_end.status, SNMP_CLASS_ASYNC_RESPONSE);
  const std::string new_engine = learnt();
  EXPECT_NE(new_engine.find("trellian-changed-1"), std::string::npos) << new_engine;

  PlatformClockAdvance(2000);
  SNMPProcessPendingEvents();
  EXPECT_EQ(late_end.calls, 1);
  EXPECT_EQ(late_end.status, SNMPv3_USM_UNKNOWN_ENGINEID);
  EXPECT_EQ(learnt(), new_engine) << "the later time-out keeps the engine the next request learnt";
}

// A caller that names the agent's engine itself, on its target and as its
// Pdu's context, keeps what it set: an answer reads nothing back over it, the
// next request from the same objects names that engine again, and the
// agent's word that its engine is another leaves the target's as it was
// (that caller asked for that engine).
using SnmpdCallersEngine = ChangedAgentTest;

TEST_F(SnmpdCallersEngine, AnEngineTheCallerSetStays) {
  Snmp& session = *this->session;
  {
    UTarget t = target();
    Pdu pdu = get();
    ASSERT_EQ(session.get(pdu, t), 0);
  }
  const std::string engine = learnt();
  ASSERT_NE(engine.find("trellian-changed-0"), std::string::npos) << engine;
  const OctetStr named(reinterpret_cast<const unsigned char*>(engine.data()), engine.size());
  UTarget t = target();
  t.set_engine_id(named);
  Pdu pdu = get();
  pdu.set_context_engine_id(named);
  for (int request = 1; request <= 2; ++request) {
    SCOPED_TRACE(request);
    ASSERT_EQ(session.get(pdu, t), 0);
    EXPECT_EQ(text(t.get_engine_id()), engine);
    EXPECT_FALSE(t.engine_id_is_learnt());
    EXPECT_EQ(text(pdu.get_context_engine_id()), engine);
    EXPECT_FALSE(pdu.context_engine_id_is_learnt()) << "the caller's context is not read back as the library's";
  }

  ASSERT_TRUE(agent.Restart({"engineID trellian-changed-1"}, &why)) << why;
  SlowClock slow;
  std::atomic<int> status{1};
  std::thread caller([&] { status = session.get(pdu, t); });
  EXPECT_TRUE(waitUntil(unknownEngineNoted, false));
  PlatformClockAdvance(1100);
  nudge(session);
  caller.join();
  EXPECT_EQ(status, SNMPv3_USM_UNKNOWN_ENGINEID);
  EXPECT_EQ(text(t.get_engine_id()), engine) << "an engine id the caller set stays";
  EXPECT_FALSE(t.engine_id_is_learnt());
}
