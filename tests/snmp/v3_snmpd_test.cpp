// SNMPv3 against a real peer: net-snmp's snmpd with users of every security
// level. First the messages are built and parsed by our message processing and
// security model and travel over a plain UDP socket on loopback (engine-id
// discovery by report, clock synchronisation by the notInTimeWindow report and
// the resend, then get and set); then the same through the session,
// synchronous and asynchronous.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Address.h"
#include "Clock.h"
#include "MessageQueue.h"
#include "EventList.h"
#include "OctetStr.h"
#include "Snmp.h"
#include "SnmpdHarness.h"
#include "SnmpWalk.h"
#include "mp_v3.h"
#include "snmp_pdu.h"
#include "usm_v3.h"
#include "Winsock.h"

namespace {

const char* const kUnknownEngineIDs = "1.3.6.1.6.3.15.1.1.4.0";
const char* const kNotInTimeWindows = "1.3.6.1.6.3.15.1.1.2.0";
const char* const kWrongDigests = "1.3.6.1.6.3.15.1.1.5.0";
const char* const kUnknownUserNames = "1.3.6.1.6.3.15.1.1.3.0";
const char* const kSysName = "1.3.6.1.2.1.1.5.0";
const char* const kSysContact = "1.3.6.1.2.1.1.4.0";

std::vector<SmiUINT32> oid(const std::string& dotted) {
  std::vector<SmiUINT32> out;
  size_t start = 0;
  while (start < dotted.size()) {
    size_t dot = dotted.find('.', start);
    if (dot == std::string::npos) dot = dotted.size();
    out.push_back(std::stoul(dotted.substr(start, dot - start)));
    start = dot + 1;
  }
  return out;
}

std::string dotted(const variable_list* var) {
  std::string text;
  for (int i = 0; var && i < var->name_length; ++i) text += (i ? "." : "") + std::to_string(var->name[i]);
  return text;
}

struct PduDeleter {
  void operator()(snmp_pdu* pdu) const { snmp_free_pdu(pdu); }
};
using PduPtr = std::unique_ptr<snmp_pdu, PduDeleter>;

PduPtr makePdu(int command, uint32_t reqid, const std::string& name, const SmiVALUE* value = nullptr) {
  PduPtr pdu(snmp_pdu_create(command));
  pdu->reqid = reqid;
  SmiVALUE null{};
  null.syntax = sNMP_SYNTAX_NULL;
  std::vector<SmiUINT32> n = oid(name);
  snmp_add_var(pdu.get(), n.data(), n.size(), value ? value : &null);
  return pdu;
}

// What came back for one request: the status of the parse and the PDU.
struct Answer {
  int status = 0;
  PduPtr pdu;
  OctetStr engineID;
  std::string firstName() const { return pdu ? dotted(pdu->variables) : ""; }
};

// One agent for the program, with a SHA and DES user besides the harness's own.
// It is stopped when the program ends.
SnmpdHarness* sharedAgent(std::string& reason) {
  static std::unique_ptr<SnmpdHarness> agent;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    agent = std::make_unique<SnmpdHarness>(std::vector<std::string>{
        "createUser authSHAdes SHA \"authpass123\" DES \"privpass123\"", "rwuser authSHAdes priv"});
    if (!agent->Start(&failure)) agent.reset();
  }
  reason = failure;
  return agent.get();
}

class V3Peer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    agent_ = sharedAgent(reason);
    ASSERT_NE(nullptr, agent_) << "snmpd: " << reason;
    static int fakeSession;
    ASSERT_EQ(SNMPv3_MP_OK, mpInit(reinterpret_cast<Snmp*>(&fakeSession), OctetStr("VhSNMP_Application"), 1));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(0x0101, &data));
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(INVALID_SOCKET, fd_);
    to_.sin_family = AF_INET;
    to_.sin_port = htons(agent_->port());
    to_.sin_addr.s_addr = inet_addr("127.0.0.1");
  }
  void TearDown() override {
    if (fd_ != INVALID_SOCKET) closesocket(fd_);
    WSACleanup();
    mpFinish();
  }

  Answer exchange(snmp_pdu* request, const OctetStr& engineID, const char* user, int level) {
    Answer answer;
    unsigned char message[SNMP_MSG_LENGTH];
    int length = sizeof message;
    answer.status = mpSnmpBuild(request, message, &length, engineID, OctetStr(user), SNMP_SECURITY_MODEL_USM, level,
                                engineID, OctetStr(""));
    if (answer.status != SNMPv3_MP_OK) return answer;
    sendto(fd_, reinterpret_cast<const char*>(message), length, 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd_, &readable);
    timeval wait{3, 0};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) {
      answer.status = SNMP_CLASS_TIMEOUT;
      return answer;
    }
    unsigned char in[4096];
    int n = recv(fd_, reinterpret_cast<char*>(in), sizeof in, 0);
    answer.pdu.reset(snmp_pdu_create(0));
    OctetStr name, contextEngine, contextName;
    int32_t securityLevel = 0, model = 0;
    snmp_version version;
    // Taken as the session's queue takes the answer of a request it sent there.
    const UdpAddress agent(("127.0.0.1/" + std::to_string(agent_->port())).c_str());
    MpAnswer taken;
    answer.status = mpSnmpParse(answer.pdu.get(), in, static_cast<int>(n), answer.engineID, name, contextEngine,
                                contextName, securityLevel, model, version, agent, &taken);
    if (answer.status == SNMPv3_MP_OK)
      answer.status = mpTakeAnswer(taken, agent, agent) == MpTake::Taken ? SNMPv3_MP_OK : SNMPv3_MP_MATCH_ERROR;
    return answer;
  }

  // The session's rule: a report of an unknown engine or of a stale clock is answered by sending again.
  Answer request(int command, const std::string& name, const char* user, int level, const SmiVALUE* value = nullptr) {
    OctetStr engineID;
    Answer answer;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      PduPtr pdu = makePdu(command, nextReqId_++, name, value);
      answer = exchange(pdu.get(), engineID, user, level);
      if (answer.status != SNMPv3_MP_OK || answer.pdu->command != sNMP_PDU_REPORT) break;
      const std::string report = answer.firstName();
      if (report != kUnknownEngineIDs && report != kNotInTimeWindows) break;
      engineID = answer.engineID;
    }
    return answer;
  }

  SnmpdHarness* agent_ = nullptr;
  SOCKET fd_ = INVALID_SOCKET;
  sockaddr_in to_{};
  uint32_t nextReqId_ = 1000;
};

std::string stringValue(const variable_list* var) {
  return var && var->type == sNMP_SYNTAX_OCTETS ? std::string(reinterpret_cast<char*>(var->val), var->val_len) : "";
}

struct User {
  const char* name;
  int authProtocol;
  int privProtocol;
  int level;
};

const User kUsers[] = {
    {"noauth", SNMP_AUTHPROTOCOL_NONE, SNMP_PRIVPROTOCOL_NONE, SNMP_SECURITY_LEVEL_NOAUTH_NOPRIV},
    {"authMD5", SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE, SNMP_SECURITY_LEVEL_AUTH_NOPRIV},
    {"authSHA", SNMP_AUTHPROTOCOL_HMACSHA, SNMP_PRIVPROTOCOL_NONE, SNMP_SECURITY_LEVEL_AUTH_NOPRIV},
    {"privDES", SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_DES, SNMP_SECURITY_LEVEL_AUTH_PRIV},
    {"authSHAdes", SNMP_AUTHPROTOCOL_HMACSHA, SNMP_PRIVPROTOCOL_DES, SNMP_SECURITY_LEVEL_AUTH_PRIV},
};

void addUser(const User& u, const char* authPass = "authpass123") {
  ASSERT_EQ(SNMPv3_USM_OK,
            usmAddUserName(OctetStr(u.name), u.authProtocol, u.privProtocol,
                           OctetStr(u.authProtocol == SNMP_AUTHPROTOCOL_NONE ? "" : authPass),
                           OctetStr(u.privProtocol == SNMP_PRIVPROTOCOL_NONE ? "" : "privpass123")));
}

TEST_F(V3Peer, DiscoveryReportTeachesTheEngineAndItsClock) {
  addUser(kUsers[1]);
  PduPtr probe = makePdu(sNMP_PDU_GET, 1, "1.3.6.1.2.1.1.3.0");
  Answer discovery = exchange(probe.get(), OctetStr(), "authMD5", SNMP_SECURITY_LEVEL_AUTH_NOPRIV);
  ASSERT_EQ(SNMPv3_MP_OK, discovery.status);
  EXPECT_EQ(sNMP_PDU_REPORT, discovery.pdu->command);
  EXPECT_EQ(kUnknownEngineIDs, discovery.firstName());
  EXPECT_GE(discovery.engineID.len(), 5u);
  EXPECT_EQ(0u, mpGetCacheSize()) << "the answered probe leaves the cache";

  PduPtr stale = makePdu(sNMP_PDU_GET, 2, "1.3.6.1.2.1.1.3.0");
  Answer sync = exchange(stale.get(), discovery.engineID, "authMD5", SNMP_SECURITY_LEVEL_AUTH_NOPRIV);
  ASSERT_EQ(SNMPv3_MP_OK, sync.status);
  EXPECT_EQ(kNotInTimeWindows, sync.firstName());
  int32_t boots = 0, time = 0;
  ASSERT_EQ(SNMPv3_USM_OK, usmGetTime(discovery.engineID, boots, time));
  EXPECT_GT(boots, 0) << "the authenticated report set the agent's boots";

  PduPtr get = makePdu(sNMP_PDU_GET, 3, "1.3.6.1.2.1.1.3.0");
  Answer response = exchange(get.get(), discovery.engineID, "authMD5", SNMP_SECURITY_LEVEL_AUTH_NOPRIV);
  ASSERT_EQ(SNMPv3_MP_OK, response.status);
  EXPECT_EQ(sNMP_PDU_RESPONSE, response.pdu->command);
  EXPECT_EQ(3u, response.pdu->reqid);
  EXPECT_EQ(sNMP_SYNTAX_TIMETICKS, response.pdu->variables->type);
}

TEST_F(V3Peer, GetAndSetAtEveryLevel) {
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.name);
    addUser(u);
    Answer got = request(sNMP_PDU_GET, kSysName, u.name, u.level);
    ASSERT_EQ(SNMPv3_MP_OK, got.status);
    ASSERT_EQ(sNMP_PDU_RESPONSE, got.pdu->command) << got.firstName();
    EXPECT_EQ(0, got.pdu->errstat);
    EXPECT_EQ(sNMP_SYNTAX_OCTETS, got.pdu->variables->type);

    const std::string contact = std::string("v3 contact of ") + u.name;
    SmiVALUE value{};
    value.syntax = sNMP_SYNTAX_OCTETS;
    value.value.string.ptr = reinterpret_cast<SmiLPBYTE>(const_cast<char*>(contact.c_str()));
    value.value.string.len = contact.size();
    Answer set = request(sNMP_PDU_SET, kSysContact, u.name, u.level, &value);
    ASSERT_EQ(SNMPv3_MP_OK, set.status);
    ASSERT_EQ(sNMP_PDU_RESPONSE, set.pdu->command) << set.firstName();
    EXPECT_EQ(0, set.pdu->errstat);

    Answer back = request(sNMP_PDU_GET, kSysContact, u.name, u.level);
    ASSERT_EQ(SNMPv3_MP_OK, back.status);
    EXPECT_EQ(contact, stringValue(back.pdu->variables));
    EXPECT_EQ(0u, mpGetCacheSize());
  }
}

TEST_F(V3Peer, WrongPassPhraseIsReportedAsWrongDigest) {
  const User& md5 = kUsers[1];
  addUser(md5, "not-the-pass-phrase");
  Answer answer = request(sNMP_PDU_GET, kSysName, md5.name, md5.level);
  ASSERT_EQ(SNMPv3_MP_OK, answer.status);
  EXPECT_EQ(sNMP_PDU_REPORT, answer.pdu->command);
  EXPECT_EQ(kWrongDigests, answer.firstName());
}

// IDEA is part of our protocol set, but net-snmp has never offered it.
TEST_F(V3Peer, IdeaPrivacy) {
  if (RunCommand("snmpget -h 2>&1").find("IDEA") == std::string::npos)
    GTEST_SKIP() << "net-snmp's snmpd offers no IDEA privacy (only DES and AES)";
  ADD_FAILURE() << "this net-snmp offers IDEA: add an IDEA user to the level table";
}

// ---- through the session ------------------------------------------------------

class V3Session : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    agent = sharedAgent(reason);
    ASSERT_NE(nullptr, agent) << "snmpd: " << reason;
    int status = 1;
    session = new Snmp(status, UdpAddress("127.0.0.1/0"));
    ASSERT_EQ(0, status);
    ASSERT_EQ(SNMPv3_MP_OK, mpInit(session, OctetStr("VhSNMP_Application"), 1));
    address = UdpAddress(("127.0.0.1/" + std::to_string(agent->port())).c_str());
  }
  void TearDown() override {
    delete session;
    mpFinish();
  }

  UTarget target(const User& u, const char* authPass = "authpass123") {
    addUser(u, authPass);
    UTarget t(address, u.name, SNMP_SECURITY_MODEL_USM);
    t.set_version(version3);
    t.set_timeout(100);
    t.set_retry(1);
    return t;
  }

  static Pdu pduOf(const User& u, const char* name, const std::string& value = "") {
    Pdu pdu;
    pdu.set_security_level(u.level);
    Vb vb{Oid(name)};
    if (!value.empty()) vb.set_value(value.c_str());
    pdu += vb;
    return pdu;
  }

  std::string contactSeenByNetSnmp() {
    std::string out = agent->RunTool("snmpget", "-v2c -c public -Oqv", kSysContact);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  SnmpdHarness* agent = nullptr;
  Snmp* session = nullptr;
  UdpAddress address;
};

TEST_F(V3Session, SynchronousGetAndSetAtEveryLevel) {
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.name);
    UTarget t = target(u);
    Pdu get = pduOf(u, kSysName);
    ASSERT_EQ(0, session->get(get, t));
    ASSERT_EQ(1, get.get_vb_count());
    EXPECT_EQ(static_cast<SmiUINT32>(sNMP_SYNTAX_OCTETS), get[0].get_syntax());

    const std::string contact = std::string("sync v3 ") + u.name;
    Pdu set = pduOf(u, kSysContact, contact);
    ASSERT_EQ(0, session->set(set, t));
    EXPECT_EQ("\"" + contact + "\"", contactSeenByNetSnmp());
  }
  EXPECT_EQ(0u, mpGetCacheSize());
}

struct Outcome {
  int calls = 0;
  int status = 0;
  int errorStatus = 0;
  std::string value;
  std::string oid;
};

void onAnswer(int status, Snmp*, Pdu& pdu, SnmpTarget&, void* data) {
  Outcome* o = static_cast<Outcome*>(data);
  ++o->calls;
  o->status = status;
  o->errorStatus = pdu.get_error_status();
  o->value = pdu.get_vb_count() ? pdu[0].get_printable_value() : "";
  o->oid = pdu.get_vb_count() ? pdu[0].get_printable_oid() : "";
}

TEST_F(V3Session, AsynchronousGetAndSetAtEveryLevel) {
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.name);
    UTarget t = target(u);
    const std::string contact = std::string("async v3 ") + u.name;
    Outcome got, set;
    Pdu get = pduOf(u, kSysName);
    ASSERT_EQ(0, session->get(get, t, onAnswer, &got));
    for (int i = 0; i < 1000 && !got.calls; ++i) SNMPProcessEvents();
    EXPECT_EQ(1, got.calls);
    EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, got.status);
    EXPECT_EQ(0, got.errorStatus);

    Pdu write = pduOf(u, kSysContact, contact);
    ASSERT_EQ(0, session->set(write, t, onAnswer, &set));
    for (int i = 0; i < 1000 && !set.calls; ++i) SNMPProcessEvents();
    EXPECT_EQ(1, set.calls);
    EXPECT_EQ(SNMP_CLASS_ASYNC_RESPONSE, set.status);
    EXPECT_EQ(contact, set.value);
    EXPECT_EQ("\"" + contact + "\"", contactSeenByNetSnmp());
  }
  EXPECT_EQ(0u, mpGetCacheSize());
}

// We advertise a whole datagram as msgMaxSize, so the agent fills a get-bulk
// of 50 however large the answer, and it arrives (decrypted where private).
TEST_F(V3Session, LargeGetBulkAnswersArriveAtEveryLevel) {
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.name);
    UTarget t = target(u);
    Pdu bulk = pduOf(u, "1.3.6.1.2.1");
    ASSERT_EQ(0, session->get_bulk(bulk, t, 0, 50));
    EXPECT_EQ(50, bulk.get_vb_count());
  }
  // And a whole walk, at noAuthNoPriv, is the one net-snmp's tool makes over SNMPv3.
  UTarget t = target(kUsers[0]);
  SnmpWalkResult ours = SnmpBulkWalk(*session, t, 100);
  EXPECT_EQ(0, ours.status);
  ours.oids = WithoutLiveTables(ours.oids);
  const std::vector<std::string> theirs = WithoutLiveTables(
      OidsOfNetSnmpWalk(agent->RunTool("snmpbulkwalk", "-v3 -u noauth -l noAuthNoPriv -On -Cr50", ".1")));
  EXPECT_GT(theirs.size(), 200u);
  EXPECT_TRUE(ours.oids == theirs) << ours.oids.size() << " bindings against " << theirs.size();
}

// A request whose last answer is a report fails with the status the report's
// counter stands for, synchronously and in the callback; the PDU keeps the report.
TEST_F(V3Session, AReportThatEndsTheRequestIsItsFailure) {
  const User stranger = {"nobodyHere", SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE,
                         SNMP_SECURITY_LEVEL_AUTH_NOPRIV};
  const struct {
    const char* what;
    const User& user;
    const char* pass;
    const char* counter;
    int status;
  } cases[] = {
      {"wrong pass phrase", kUsers[1], "not-the-pass-phrase", kWrongDigests, SNMPv3_USM_AUTHENTICATION_FAILURE},
      {"user the agent does not know", stranger, "authpass123", kUnknownUserNames,
       SNMPv3_USM_UNKNOWN_SECURITY_NAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UTarget t = target(c.user, c.pass);
    Pdu get = pduOf(c.user, kSysName);
    EXPECT_EQ(c.status, session->get(get, t));
    EXPECT_EQ(sNMP_PDU_REPORT, get.get_type());
    ASSERT_EQ(1, get.get_vb_count());
    EXPECT_STREQ(c.counter, get[0].get_printable_oid());
    EXPECT_STREQ(Snmp::error_msg(c.status), Snmp::error_msg(get[0].get_oid()));

    Outcome o;
    Pdu async = pduOf(c.user, kSysName);
    ASSERT_EQ(0, session->get(async, t, onAnswer, &o));
    for (int i = 0; i < 1000 && !o.calls; ++i) SNMPProcessEvents();
    EXPECT_EQ(1, o.calls);
    EXPECT_EQ(c.status, o.status);
    EXPECT_EQ(std::string(c.counter), o.oid);
  }
  EXPECT_EQ(0u, mpGetCacheSize());
}

// Stands between the session and the agent on loopback: it hands a datagram
// of the session's on and the agent's answer back only when the test says so,
// and otherwise holds what the session sends for the test to count.
class Relay {
 public:
  explicit Relay(uint16_t agentPort) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr("127.0.0.1");
    int length = sizeof local;
    if (fd_ == INVALID_SOCKET || bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
      return;
    port_ = ntohs(local.sin_port);
    agent_.sin_family = AF_INET;
    agent_.sin_addr.s_addr = inet_addr("127.0.0.1");
    agent_.sin_port = htons(agentPort);
  }
  ~Relay() {
    if (fd_ != INVALID_SOCKET) closesocket(fd_);
  }
  UdpAddress address() const { return UdpAddress(("127.0.0.1/" + std::to_string(port_)).c_str()); }

  // The session's next datagram to the agent, and the agent's answer to it back.
  bool ForwardOne() {
    sockaddr_in session{};
    const int n = Receive(&session, 3000);
    if (n <= 0 || sendto(fd_, buffer_, n, 0, reinterpret_cast<sockaddr*>(&agent_), sizeof agent_) != n) return false;
    const int answer = Receive(nullptr, 3000);
    return answer > 0 && sendto(fd_, buffer_, answer, 0, reinterpret_cast<sockaddr*>(&session), sizeof session) ==
                             answer;
  }
  // Takes in, without handing on, what the session has sent meanwhile.
  int Held() {
    int count = 0;
    while (Receive(nullptr, 0) > 0) ++count;
    return count;
  }

 private:
  int Receive(sockaddr_in* from, int waitMs) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd_, &readable);
    timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) return 0;
    sockaddr_in sender{};
    int length = sizeof sender;
    const int n = recvfrom(fd_, buffer_, sizeof buffer_, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (from) *from = sender;
    return n;
  }

  SOCKET fd_ = INVALID_SOCKET;
  uint16_t port_ = 0;
  sockaddr_in agent_{};
  char buffer_[4096];
};

// The id an outstanding request went out with last, found by the id its owner knows; 0 when none.
unsigned long presentIdOf(unsigned long firstId) {
  CSNMPMessageQueue& queue = snmpMessageQueue();
  SnmpSynchronize guard(queue.lock());
  CSNMPMessage* entry = queue.GetRequest(firstId);
  return entry ? entry->GetId() : 0;
}

// An asynchronous request whose first send earns the agent's discovery report
// is sent again under a new id. Its owner cancels it by the id it was given
// (or by the new one): it leaves the queue, nothing is sent for it again, no
// callback comes, and its resend record goes with it (the leak check sees that).
// Its tries wait an hour of the platform clock, which only the test moves on:
// however slowly the machine runs the steps, no try falls due before the
// clock is pushed past them all.
TEST_F(V3Session, ARequestResentAfterAReportIsCancelledByEitherId) {
  const User& u = kUsers[0];
  const int kTryUnits = 360000;  // an hour, in units of 10 ms
  for (bool byFirstId : {true, false}) {
    SCOPED_TRACE(byFirstId ? "by the id of its first send" : "by the id of its resend");
    Relay relay(agent->port());
    UTarget t = target(u);
    t.set_address(relay.address());
    t.set_timeout(kTryUnits);
    t.set_retry(3);
    Outcome o;
    Pdu get = pduOf(u, kSysName);
    ASSERT_EQ(0, session->get(get, t, onAnswer, &o));
    const unsigned long first = get.get_request_id();
    ASSERT_TRUE(relay.ForwardOne()) << "the agent did not answer the first send";
    unsigned long resent = first;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (resent == first && std::chrono::steady_clock::now() < until) {
      SNMPProcessEvents();
      resent = presentIdOf(first);
    }
    ASSERT_NE(0u, resent) << "the report ended the request";
    ASSERT_NE(first, resent) << "the report was not taken in";
    EXPECT_EQ(1, relay.Held()) << "the resend";

    EXPECT_EQ(0, session->cancel(byFirstId ? first : resent));
    EXPECT_EQ(SNMP_CLASS_INVALID_REQID, session->cancel(first));
    EXPECT_EQ(SNMP_CLASS_INVALID_REQID, session->cancel(resent));
    // Past the deadline of every try the request had left.
    for (int i = 0; i < 5; ++i) {
      PlatformClockAdvance(ULONGLONG(kTryUnits) * 10);
      SNMPProcessPendingEvents();
    }
    EXPECT_EQ(0, relay.Held()) << "sent again after its cancel";
    EXPECT_EQ(0, o.calls);
  }
  EXPECT_EQ(0u, mpGetCacheSize());
}

}  // namespace
