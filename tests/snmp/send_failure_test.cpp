// A request whose datagram cannot leave is over at once: its start fails with
// -22, nothing of it stays queued or in the message-processing cache, and no
// callback ever comes for it, whatever the version and the form.
#include <gtest/gtest.h>

#include <csignal>

#include "Address.h"
#include "Clock.h"
#include "EventList.h"
#include "MessageQueue.h"
#include "OctetStr.h"
#include "Snmp.h"
#include "Target.h"
#include "mp_v3.h"
#include "usm_v3.h"

// The platform's sockets layer has no shutdown; the C library's is reached directly.
extern "C" int shutdown(int fd, int how);
constexpr int kShutWrite = 1;

namespace {

int g_callbacks = 0;
void countCallback(int, Snmp*, Pdu&, SnmpTarget&, void*) { ++g_callbacks; }

TEST(SendFailure, LeavesNothingQueuedOrCachedAndNeverCallsBack) {
  std::signal(SIGPIPE, SIG_IGN);
  int status = 1;
  Snmp* session = new Snmp(status, UdpAddress("127.0.0.1/0"));
  ASSERT_EQ(0, status);
  ASSERT_EQ(SNMPv3_MP_OK, mpInit(session, OctetStr("VhSNMP_Application"), 1));
  // A socket shut for writing refuses every datagram (an unconnected one also says ENOTCONN).
  shutdown(session->get_socket(), kShutWrite);

  CTarget community(UdpAddress("127.0.0.1/9"), "public", "private");
  UTarget user(UdpAddress("127.0.0.1/9"), "initial", SNMP_SECURITY_MODEL_USM);
  user.set_version(version3);
  struct Case {
    const char* name;
    SnmpTarget* target;
    snmp_version version;
  } cases[] = {{"v1", &community, version1}, {"v2c", &community, version2c}, {"v3", &user, version3}};
  CSNMPMessageQueue& queue = snmpMessageQueue();
  g_callbacks = 0;
  for (const Case& c : cases) {
    c.target->set_version(c.version);
    c.target->set_timeout(10);
    c.target->set_retry(0);
    for (bool async : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (async ? " asynchronous" : " synchronous"));
      Pdu pdu;
      pdu.set_security_level(SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV);
      pdu += Vb(Oid("1.3.6.1.2.1.1.4.0"));
      const int queued = queue.GetCount();
      const size_t cached = mpGetCacheSize();
      EXPECT_EQ(SNMP_CLASS_TL_FAILED,
                async ? session->get(pdu, *c.target, countCallback, nullptr) : session->get(pdu, *c.target));
      EXPECT_EQ(queued, queue.GetCount());
      EXPECT_EQ(nullptr, queue.GetRequest(pdu.get_request_id()));
      EXPECT_EQ(cached, mpGetCacheSize());
    }
  }
  // Past every deadline the requests could have had: no time-out comes either.
  PlatformClockAdvance(1000);
  SNMPProcessPendingEvents();
  EXPECT_EQ(0, g_callbacks);
  delete session;
  mpFinish();
}

}  // namespace
