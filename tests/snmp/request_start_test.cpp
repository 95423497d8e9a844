// A request that cannot be started has sent nothing: its caller says "not
// sent" on the strength of a failed start. Memory runs out at each
// allocation of the start in turn, and the peer counts what arrived.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "Address.h"
#include "LoopbackUdp.h"
#include "MessageQueue.h"
#include "OctetStr.h"
#include "Snmp.h"
#include "Target.h"
#include "mp_v3.h"

namespace {

// The allocation, counted from zero on this thread, that gets no memory; -1
// while nothing is to fail.
thread_local long t_failAt = -1;
thread_local long t_made = 0;

}  // namespace

// Every allocation of the request path that may fail is made with
// std::nothrow; the others throw, and are not probed here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (t_failAt >= 0 && t_made++ == t_failAt) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

void forget(int, Snmp*, Pdu&, SnmpTarget&, void*) {}

// The probe numbers the datagrams waiting at a peer that never answers carry
// in their values, read until `last` has come or nothing more comes for a
// long while.
std::set<long> ReadProbesUntil(const LoopbackUdp& peer, long last) {
  std::set<long> probes;
  while (!probes.count(last)) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(peer.sock, &set);
    timeval wait = {30, 0};
    if (select(0, &set, nullptr, nullptr, &wait) <= 0) break;
    char buffer[4096];
    const int n = recv(peer.sock, buffer, sizeof buffer, 0);
    if (n <= 0) continue;
    const std::string bytes(buffer, static_cast<size_t>(n));
    const size_t at = bytes.find("probe ");
    if (at != std::string::npos) probes.insert(std::stol(bytes.substr(at + 6)));
  }
  return probes;
}

struct StartCase {
  const char* name;
  bool v3;
  bool async;
};

class RequestStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(RequestStart, OneThatFailsHasSentNothingAndLeavesNothingQueued) {
  const StartCase c = GetParam();
  LoopbackUdp peer;
  int status = 1;
  Snmp* session = new Snmp(status, UdpAddress("127.0.0.1/0"));
  ASSERT_EQ(0, status);
  ASSERT_EQ(SNMPv3_MP_OK, mpInit(session, OctetStr("VhSNMP_Application"), 1));
  CTarget community(UdpAddress(peer.address().c_str()), "public", "private");
  community.set_version(version2c);
  UTarget user(UdpAddress(peer.address().c_str()), "initial", SNMP_SECURITY_MODEL_USM);
  user.set_version(version3);
  // An engine known beforehand: the request goes out itself, not a discovery.
  user.set_engine_id(OctetStr("peer-engine"));
  SnmpTarget& target = c.v3 ? static_cast<SnmpTarget&>(user) : community;
  // Nobody answers: a synchronous request that went out ends in 10 ms.
  target.set_timeout(1);
  target.set_retry(0);

  CSNMPMessageQueue& queue = snmpMessageQueue();
  const int queuedBefore = queue.GetCount();
  const size_t cachedBefore = mpGetCacheSize();
  std::set<long> started, failed;
  long probe = 0;
  for (;; ++probe) {
    Pdu pdu;
    if (c.v3) pdu.set_security_level(SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV);
    Vb vb(Oid("1.3.6.1.2.1.1.4.0"));
    vb.set_value(("probe " + std::to_string(probe) + ";").c_str());
    pdu += vb;
    t_made = 0;
    t_failAt = probe;
    status = c.async ? session->set(pdu, target, forget, nullptr) : session->set(pdu, target);
    t_failAt = -1;
    const bool allMemoryGiven = probe >= t_made;
    // A synchronous request that went out times out; one that did not fails otherwise.
    const bool wentOut = c.async ? status == 0 : status == SNMP_CLASS_TIMEOUT;
    if (wentOut) {
      started.insert(probe);
      if (c.async) {
        EXPECT_EQ(0, session->cancel(pdu.get_request_id())) << probe;
      }
    } else {
      failed.insert(probe);
    }
    EXPECT_EQ(queuedBefore, queue.GetCount()) << "allocation " << probe;
    EXPECT_EQ(cachedBefore, mpGetCacheSize()) << "allocation " << probe;
    if (allMemoryGiven) {
      EXPECT_TRUE(wentOut) << "with all the memory it asked for: " << status;
      break;
    }
  }
  // Some allocation of the start failed, and the last probe went out.
  EXPECT_FALSE(failed.empty());
  const std::set<long> arrived = ReadProbesUntil(peer, probe);
  EXPECT_EQ(started, arrived);

  delete session;
  mpFinish();
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestStart,
                         ::testing::Values(StartCase{"V2cSynchronous", false, false},
                                           StartCase{"V2cAsynchronous", false, true},
                                           StartCase{"V3Synchronous", true, false},
                                           StartCase{"V3Asynchronous", true, true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
