// The variable layer over SNMPv3 when an answer is forged: through the relay
// of V3Relay.h, which keeps one authenticated request of sysContact and
// answers it with a forgery (then, in some rows, passes it on), SetAsync and
// GetAsync report the time-out for every answer that message processing
// refused, and the genuine answer when it follows. A row that ends in the
// time-out moves the platform clock in the relay's two steps around the
// forgery, so that a deadline put back by a dropped datagram would show. And
// an SNMPv3 resend after the agent's report that cannot be started is
// reported as not sent.
#include <string>
#include <tuple>

#include "CVHException.h"
#include "Clock.h"
#include "SnmpvarFixture.h"
#include "TestKit.h"
#include "V3Relay.h"
#include "mp_v3.h"
#include "usm_v3.h"

namespace {

using namespace v3relay;

const SnmpVarItem kContact[] = {
    {"1.3.6.1.2.1.1.4", "sysContact", SVS_DISPLAYSTR, SVA_READWRITE, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

struct Completion {
  int calls = 0;
  SnmpRequestResult result{};
  std::string value;
};

void Collect(SnmpRequestResult* result, SnmpVarList* list, void* user) {
  auto* c = static_cast<Completion*>(user);
  ++c->calls;
  c->result = *result;
  c->value = list->GetCount() ? static_cast<LPCTSTR>(*list->GetItem(0)->value) : "";
}

class RelayedRequest : public AgentTest {
 protected:
  // An SNMPv3 request of sysContact through the relay: authMD5 at authNoPriv,
  // or privDES at authPriv.
  void AimThrough(const V3Relay& relay, SnmpRequest& request, bool authPriv) const {
    request.m_nPort = relay.port();
    request.m_nVersion = 3;
    request.m_nSecurityModel = 3;  // the user-based security model
    request.m_nSecurityLevel = authPriv ? SNMP_SECURITY_LEVEL_AUTH_PRIV : SNMP_SECURITY_LEVEL_AUTH_NOPRIV;
    request.m_strSecurityName = authPriv ? kPrivUser : kMd5User;
    request.m_strAuthPassword = kAuthPass;
    request.m_strPrivPassword = authPriv ? kPrivPass : "";
    request.m_nAuthProtocol = SNMP_AUTHPROTOCOL_HMACMD5;
    request.m_nPrivProtocol = authPriv ? SNMP_PRIVPROTOCOL_DES : SNMP_PRIVPROTOCOL_NONE;
    request.m_nTimeout = kTryUnits;
    request.m_nRetries = 0;
    request.m_VarList = SnmpVarList(kContact, SVT_SV, 0);
  }

  Completion done;  // here, not on a test's stack: a completion may still come from TearDown
};

// ---- the forgeries ------------------------------------------------------------

using Row = std::tuple<Forgery, bool /* the genuine answer follows */, bool /* GetAsync, else SetAsync */>;

class V3RelayedRequest : public RelayedRequest, public ::testing::WithParamInterface<Row> {};

TEST_P(V3RelayedRequest, RefusedAnswerLeavesTheRequestWaiting) {
  const Forgery forgery = std::get<0>(GetParam());
  const bool genuine = std::get<1>(GetParam());
  const bool get = std::get<2>(GetParam());
  const std::string before = FreshContact("before"), after = FreshContact("after");
  ASSERT_TRUE(WriteContact(*agent, before));
  // The other user whose answer is forged is one our engine knows.
  ASSERT_EQ(SNMPv3_USM_OK, usmAddUserName(OctetStr(kShaUser), SNMP_AUTHPROTOCOL_HMACSHA, SNMP_PRIVPROTOCOL_NONE,
                                          OctetStr(kAuthPass), OctetStr("")));

  V3Relay relay(agent->port());
  SnmpRequest request;
  AimThrough(relay, request, AtAuthPriv(forgery));
  ASSERT_EQ(0, ThrownCode([&] { request.Get(true); })) << "discovery, clock and a first Get, all passed on";
  ASSERT_EQ(before, static_cast<LPCTSTR>(*request.m_VarList.GetItem(0)->value));
  const EngineCounters counters;

  relay.KeepNext();
  if (get) {
    request.GetAsync(Collect, true, &done);
  } else {
    CStringList values;
    values.AddTail(after.c_str());
    request.SetAsync(Collect, true, "0", &values, &done);
  }
  ASSERT_EQ(1, request.GetOutstanding());
  Bytes kept;
  ASSERT_TRUE(relay.WaitKept(kWaitMs, &kept));
  V3Request sent;
  ASSERT_TRUE(ReadV3Request(kept, &sent));
  ASSERT_EQ(get ? sNMP_PDU_GET : sNMP_PDU_SET, sent.pduType);
  const std::vector<Bytes> forged = Forge(forgery, sent);
  if (!genuine) PlatformClockAdvance(kHalfTry);
  for (const Bytes& datagram : forged) relay.SendToSession(datagram);
  relay.SendToSession(Sentinel(sent));
  const uint32_t expectedDrops = DroppedByMessageProcessing(forgery, static_cast<int>(forged.size())) + 1;
  ASSERT_TRUE(testkit::PumpUntil(
      [&] { return counters.Dropped() >= expectedDrops || done.calls > 0; }, kWaitMs))
      << "the session did not take the forgery in";
  ASSERT_EQ(0, done.calls) << "the forgery ended the request: " << done.result.nCode << " " << done.value;
  EXPECT_EQ(1, request.GetOutstanding());

  if (genuine)
    relay.PassKept();
  else
    PlatformClockAdvance(kRestOfTheTry);
  ASSERT_TRUE(testkit::PumpUntil([&] { return done.calls > 0; }, kWaitMs));

  EXPECT_EQ(1, done.calls);
  EXPECT_EQ(genuine ? 0 : SNMPCODE_TIMEOUT, done.result.nCode) << static_cast<LPCTSTR>(done.result.strMessage);
  EXPECT_EQ(0, done.result.bNotSent);
  if (genuine) {
    EXPECT_EQ(get ? before : after, done.value);
  }
  EXPECT_EQ(0, request.GetOutstanding());
  counters.ExpectMovedBy(forgery, static_cast<int>(forged.size()));
  EXPECT_EQ(genuine && !get ? after : before, ContactOf(*agent));
  EXPECT_EQ(0, QueuedRequests());
  EXPECT_EQ(0u, mpGetCacheSize());
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return std::string(ForgeryName(std::get<0>(info.param))) + (std::get<1>(info.param) ? "ThenGenuine" : "") +
         (std::get<2>(info.param) ? "_GetAsync" : "_SetAsync");
}

INSTANTIATE_TEST_SUITE_P(Forgeries, V3RelayedRequest,
                         ::testing::Combine(::testing::ValuesIn(kForgeries), ::testing::Bool(), ::testing::Bool()),
                         RowName);

// ---- a resend that cannot be started -------------------------------------------

// The agent answers the first try of a SetAsync (to an engine the session has
// not met) with its discovery report; by the time the session takes the
// report in, its socket refuses to send. The completion says the request was
// not sent, and nothing of it stays.
TEST_F(RelayedRequest, ResendThatCannotBeStartedIsReportedAsNotSent) {
  const std::string before = FreshContact("before"), after = FreshContact("after");
  ASSERT_TRUE(WriteContact(*agent, before));
  V3Relay relay(agent->port());
  SnmpRequest request;
  AimThrough(relay, request, false);
  CStringList values;
  values.AddTail(after.c_str());
  request.SetAsync(Collect, true, "0", &values, &done);
  // Nothing is pumped until the socket is shut: the report waits in it.
  ASSERT_TRUE(relay.WaitAnswersPassed(1, kWaitMs)) << "the agent's report";
  ShutForWriting(*SnmpGlobalSession);
  ASSERT_TRUE(testkit::PumpUntil([&] { return done.calls > 0; }, kWaitMs));

  int unsentCode = 0;
  CString unsentText;
  MapSnmpStatus(SNMP_CLASS_TL_FAILED, &unsentCode, &unsentText);
  EXPECT_EQ(unsentCode, done.result.nCode) << static_cast<LPCTSTR>(done.result.strMessage);
  EXPECT_EQ(1, done.result.bNotSent);
  EXPECT_EQ(1, done.result.bFinished);
  EXPECT_EQ(0, request.GetOutstanding());
  EXPECT_EQ(1, relay.FromSession()) << "only the first try left";
  // Past every deadline the request could have had: nothing more comes.
  PlatformClockAdvance(kPastTheTry);
  testkit::PumpFor(100);
  EXPECT_EQ(1, done.calls);
  EXPECT_EQ(0, QueuedRequests());
  EXPECT_EQ(0u, mpGetCacheSize());
  EXPECT_EQ(before, ContactOf(*agent));
}

}  // namespace
