#include "Snmp.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <openssl/rand.h>

#include "ErrorStatus.h"
#include "EventList.h"
#include "NotifyQueue.h"
#include "SnmpMessage.h"
#include "mp_v3.h"

namespace {

int live_sessions = 0;
std::mutex live_sessions_lock;

constexpr unsigned long kFirstRequestId = 1000;
constexpr unsigned long kLastRequestId = 32767;

// Where the counter starts: a process that always began at the same id would
// make its answers easy to forge.
unsigned long random_request_id_start() {
  uint32_t r = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) r = static_cast<uint32_t>(snmp_now_ms());
  return kFirstRequestId + r % (kLastRequestId - kFirstRequestId + 1);
}

// Request ids run 1000..32767 and start again at 1000, skipping any still in
// use by an outstanding request.
unsigned long next_request_id() {
  static unsigned long current = random_request_id_start() - 1;
  CSNMPMessageQueue& queue = snmpMessageQueue();
  SnmpSynchronize guard(queue.lock());
  for (;;) {
    if (++current > kLastRequestId) current = kFirstRequestId;
    // Nor one that a resent request's owner still knows it by.
    if (!queue.GetRequest(current)) return current;
  }
}

bool is_async(unsigned short type) { return type >= sNMP_PDU_GET_ASYNC && type <= sNMP_PDU_INFORM_ASYNC; }

unsigned short wire_type(unsigned short type) {
  switch (type) {
    case sNMP_PDU_GET_ASYNC: return sNMP_PDU_GET;
    case sNMP_PDU_GETNEXT_ASYNC: return sNMP_PDU_GETNEXT;
    case sNMP_PDU_SET_ASYNC: return sNMP_PDU_SET;
    case sNMP_PDU_GETBULK_ASYNC: return sNMP_PDU_GETBULK;
    case sNMP_PDU_INFORM_ASYNC: return sNMP_PDU_INFORM;
    case sNMP_PDU_GETNEXT:
    case sNMP_PDU_RESPONSE:
    case sNMP_PDU_SET:
    case sNMP_PDU_GETBULK:
    case sNMP_PDU_INFORM:
    case sNMP_PDU_REPORT: return type;
    default: return sNMP_PDU_GET;
  }
}

// Types that read: they carry the read community; everything else the write one.
bool uses_read_community(unsigned short type) {
  switch (type) {
    case sNMP_PDU_GET_ASYNC:
    case sNMP_PDU_GETNEXT_ASYNC:
    case sNMP_PDU_GETBULK_ASYNC:
    case sNMP_PDU_INFORM_ASYNC:
    case sNMP_PDU_GET:
    case sNMP_PDU_GETNEXT:
    case sNMP_PDU_RESPONSE:
    case sNMP_PDU_GETBULK:
    case sNMP_PDU_INFORM: return true;
    default: return false;
  }
}

// The next attempt after a discovery or time-window report, or 0 when no
// further attempt is to be made. At most three attempts in all.
int next_report_attempt(int attempt, const Pdu& report, const Pdu& request) {
  if (report.get_type() != sNMP_PDU_REPORT || report.get_vb_count() < 1) return 0;
  const Oid& id = report[0].get_oid();
  int next = 0;
  if (attempt == 1 && id == kUsmStatsUnknownEngineIDs)
    next = 2;
  else if ((attempt == 1 || attempt == 2) && id == kUsmStatsNotInTimeWindows)
    next = 3;
  // The request itself asked for that counter: the report is its answer.
  if (next && request.get_vb_count() > 0 && request[0].get_oid() == id) return 0;
  return next;
}

// The status of a request whose last answer is a report: the one its first
// counter stands for.
int report_status_of(const Pdu& report) {
  return Snmp::report_status(report.get_vb_count() ? report[0].get_oid() : Oid());
}

// The repetitions worth asking for: an answer keeps at most PDU_MAX_VBS
// bindings, the non-repeaters first and then the repeaters row by row, so
// more rows than fill those slots only make the agent work for bindings that
// are dropped on arrival. Enough rows to fill every slot are still asked for,
// so the bindings kept are the same as with the caller's figure.
long kept_repetitions(long non_repeaters, long max_repetitions, int bindings) {
  // As the agent reads the fields: non-repeaters between 0 and the count.
  const long fixed = non_repeaters < 0 ? 0 : non_repeaters > bindings ? bindings : non_repeaters;
  const long repeaters = bindings - fixed;
  if (repeaters <= 0 || max_repetitions <= 0) return max_repetitions;
  const long rows = (PDU_MAX_VBS - fixed + repeaters - 1) / repeaters;
  return max_repetitions < rows ? max_repetitions : rows;
}

// What an asynchronous SNMPv3 request needs for a resend after a report.
struct V3Record {
  unsigned short type;  // the asynchronous type the request was given
  Pdu* pdu;
  long non_repeaters;
  long max_repetitions;
  SnmpTarget* target;
  SnmpCallback callback;
  void* data;
  int attempt;
  unsigned long first_id;  // the id of its first send, which its owner knows it by
  OctetStr engine;         // the engine this attempt went out under
};

// A notification without a time stamp is stamped for its send only: the
// caller's Pdu gets its zero back, so that one kept for the next notification
// is stamped anew. An inform's answer keeps the stamp it brought.
class StampForTheSend {
 public:
  explicit StampForTheSend(Pdu& pdu) : pdu_(pdu) {
    TimeTicks ts;
    pdu.get_notify_timestamp(ts);
    unstamped_ = static_cast<unsigned long>(ts) == 0;
  }
  ~StampForTheSend() {
    if (unstamped_ && pdu_.get_type() != sNMP_PDU_RESPONSE) pdu_.set_notify_timestamp(TimeTicks(0UL));
  }
  StampForTheSend(const StampForTheSend&) = delete;
  StampForTheSend& operator=(const StampForTheSend&) = delete;

 private:
  Pdu& pdu_;
  bool unstamped_;
};

}  // namespace

// What an asynchronous SNMPv3 request's record is made from, for its resend
// after a discovery or time-window report: the request as given, before the
// engine filled in its type, ids and engine, and the attempt it is.
struct Snmp::Resend {
  const Pdu* request;
  long non_repeaters;
  long max_repetitions;
  int attempt;
  const OctetStr* engine;  // the engine the attempt goes out under
};

namespace {

void delete_v3_record(V3Record* record) {
  delete record->pdu;
  delete record->target;
  delete record;
}

UdpAddress udp_from(const sockaddr_in& from) {
  unsigned char six[6];
  std::memcpy(six, &from.sin_addr, 4);
  const unsigned short port = ntohs(from.sin_port);
  six[4] = static_cast<unsigned char>(port >> 8);
  six[5] = static_cast<unsigned char>(port);
  UdpAddress address;
  address = static_cast<const SnmpSyntax&>(OctetStr(six, 6));
  return address;
}

// One datagram into `message`, and its sender. -22 on failure.
int receive_message(int socket, SnmpMessage& message, sockaddr_in& from) {
  // Agents answer a get-bulk with datagrams well over a few kilobytes: take
  // any. One buffer per thread, made once: clearing 64 KB for every answer
  // cost more than decoding a small one.
  thread_local std::vector<unsigned char> buffer(SNMP_MAX_DATAGRAM);
  int n;
  do {
    int from_length = sizeof from;
    std::memset(&from, 0, sizeof from);
    n = recvfrom(static_cast<SOCKET>(socket), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                 reinterpret_cast<sockaddr*>(&from), &from_length);
  } while (n < 0 && WSAGetLastError() == WSAEINTR);
  if (n <= 0) return SNMP_CLASS_TL_FAILED;
  if (from.sin_family != AF_INET) return SNMP_CLASS_TL_FAILED;
  if (message.load(buffer.data(), static_cast<unsigned long>(n)) != 0) return SNMP_CLASS_ERROR;
  return 0;
}

// An SNMPv3 message into `message`, under the engine id its caller set on the
// target, else the engine learnt for its address, when there is one (else it
// is a discovery probe). A request whose caller set no context engine id
// names that learnt engine as its context too. `engine_id` receives the
// engine the message names. Neither the caller's target nor its Pdu is
// written: an engine learnt once is looked up anew for every request, so
// that one gone stale (the agent's engine changed, and a time-out forgot it)
// is never sent again from a target or Pdu that a caller keeps.
int encode_v3(const Pdu& pdu, const SnmpTarget& target, const UdpAddress& destination,
              const OctetStr& security_name, int security_model, SnmpMessage& message, OctetStr& engine_id) {
  if (target.get_type() != type_utarget) return SNMP_CLASS_INVALID_TARGET;
  const UTarget& user = static_cast<const UTarget&>(target);
  // The engine looked up is the one the message is built for.
  V3EngineLock lock;
  engine_id = user.engine_id_is_learnt() ? OctetStr() : user.get_engine_id();
  const bool learnt = engine_id.len() == 0 &&
                      mpGetFromEngineIDTable(engine_id, OctetStr(destination.get_printable())) == SNMPv3_MP_OK;
  const unsigned short type = pdu.get_type();
  OctetStr context = pdu.get_context_engine_id();
  // A response or report names the context of what it answers, as given.
  if (type != sNMP_PDU_RESPONSE && type != sNMP_PDU_REPORT) {
    if (pdu.context_engine_id_is_learnt()) context = OctetStr();
    if (learnt && context.len() == 0) context = engine_id;
  }
  return message.load(pdu, OctetStr(), version3, &engine_id, &security_name, security_model, &context);
}

// Whether an SNMPv3 request that ended with `answer` was answered under the
// engine it named: by a Response, or by a Report other than the agent's word
// that the engine is unknown to it.
bool answered_under_its_engine(const Pdu& answer) {
  const unsigned short type = answer.get_type();
  return type == sNMP_PDU_RESPONSE ||
         (type == sNMP_PDU_REPORT && report_status_of(answer) != SNMPv3_USM_UNKNOWN_ENGINEID);
}

// What a caller's objects read back once its SNMPv3 request ended with
// `answer` (`came` false: no answer came, whatever `answer` holds). A user
// target reads the engine its answer came under, or none when no answer came
// under the engine it named (a time-out, or the agent's word that its engine
// is another now); an engine id the caller set stays. The answer's context
// engine id is the library's, unless the request's caller had set that very
// one.
void read_back(SnmpTarget& target, Pdu& answer, const Pdu* request, bool came, const OctetStr& engine) {
  const bool answered = came && answered_under_its_engine(answer);
  if (target.get_type() == type_utarget) {
    UTarget& user = static_cast<UTarget&>(target);
    if (user.get_engine_id().len() == 0 || user.engine_id_is_learnt())
      user.set_learnt_engine_id(answered ? engine : OctetStr());
  }
  if (!answered || !request) return;
  const OctetStr& asked = request->get_context_engine_id();
  if (asked.len() && !request->context_engine_id_is_learnt() && answer.get_context_engine_id() == asked)
    answer.set_context_engine_id(asked);
}

}  // namespace

// ---- construction ------------------------------------------------------------------

Snmp::Snmp() {}

Snmp::Snmp(int& status, unsigned short port) {
  IpAddress any("0.0.0.0");
  init(status, any, port);
}

Snmp::Snmp(int& status, const UdpAddress& address) {
  IpAddress ip(address);
  init(status, ip, address.get_port());
}

void Snmp::init(int& status, IpAddress& address, unsigned short port) {
  WSADATA data;
  WSAStartup(0x0101, &data);
  notify_callback = nullptr;
  notify_callback_data = nullptr;
  mpSetReportSender(snmp_send_report);

  const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  int error = 0;
  if (s == INVALID_SOCKET) {
    error = WSAGetLastError();
  } else {
    sockaddr_in local;
    std::memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = static_cast<ULONG>(inet_addr(address.get_printable()));
    local.sin_port = htons(port);
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      error = WSAGetLastError();
      closesocket(s);
    }
  }
  if (error) {
    switch (error) {
      case WSAEADDRINUSE: status = SNMP_CLASS_TL_IN_USE; break;
      case WSAENOBUFS: status = SNMP_CLASS_RESOURCE_UNAVAIL; break;
      case WSAEAFNOSUPPORT: status = SNMP_CLASS_TL_UNSUPPORTED; break;
      case WSAENETUNREACH: status = SNMP_CLASS_TL_FAILED; break;
      default: status = SNMP_CLASS_INTERNAL_ERROR; break;
    }
    construct_status = status;
    return;
  }
  iv_snmp_session = static_cast<int>(s);
  {
    std::lock_guard<std::mutex> guard(live_sessions_lock);
    ++live_sessions;
  }
  construct_status = status = SNMP_CLASS_SUCCESS;
}

Snmp::~Snmp() {
  if (construct_status != SNMP_CLASS_SUCCESS) {
    // Even a session without a socket may have registered for
    // notifications; the queue must not keep a pointer to it.
    if (notify_callback || snmpNotifyQueue().GetEntry(this)) notify_unregister();
    return;
  }
  // New requests are refused from here on; the -8 callbacks run while the
  // socket is still ours, and only then is it closed.
  closing = true;
  snmpMessageQueue().DeleteSocketEntry(iv_snmp_session);
  notify_unregister();
  {
    SnmpSynchronize guard(m_lock);
    closesocket(static_cast<SOCKET>(iv_snmp_session));
    iv_snmp_session = -1;
  }
  {
    std::lock_guard<std::mutex> guard(live_sessions_lock);
    if (live_sessions > 0) --live_sessions;
  }
  WSACleanup();
}

// ---- requests ------------------------------------------------------------------------

int Snmp::cancel(unsigned long request_id) {
  CSNMPMessage* entry = snmpMessageQueue().TakeRequest(request_id);
  if (!entry) return SNMP_CLASS_INVALID_REQID;
  // No callback runs now, so the record an SNMPv3 request keeps for its
  // resends goes here.
  if (entry->GetCallback() == v3CallBack) delete_v3_record(static_cast<V3Record*>(entry->GetCallbackData()));
  delete entry;
  return 0;
}

int Snmp::get(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data) {
  pdu.set_type(sNMP_PDU_GET_ASYNC);
  return snmp_engine(pdu, 0, 0, target, callback, data);
}
int Snmp::get(Pdu& pdu, SnmpTarget& target) {
  pdu.set_type(sNMP_PDU_GET);
  return snmp_engine(pdu, 0, 0, target, nullptr, nullptr);
}
int Snmp::get_next(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data) {
  pdu.set_type(sNMP_PDU_GETNEXT_ASYNC);
  return snmp_engine(pdu, 0, 0, target, callback, data);
}
int Snmp::get_next(Pdu& pdu, SnmpTarget& target) {
  pdu.set_type(sNMP_PDU_GETNEXT);
  return snmp_engine(pdu, 0, 0, target, nullptr, nullptr);
}
int Snmp::set(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data) {
  pdu.set_type(sNMP_PDU_SET_ASYNC);
  return snmp_engine(pdu, 0, 0, target, callback, data);
}
int Snmp::set(Pdu& pdu, SnmpTarget& target) {
  pdu.set_type(sNMP_PDU_SET);
  return snmp_engine(pdu, 0, 0, target, nullptr, nullptr);
}
int Snmp::get_bulk(Pdu& pdu, SnmpTarget& target, int non_repeaters, int max_repetitions, SnmpCallback callback,
                   const void* data) {
  pdu.set_type(sNMP_PDU_GETBULK_ASYNC);
  return snmp_engine(pdu, non_repeaters, max_repetitions, target, callback, data);
}
int Snmp::get_bulk(Pdu& pdu, SnmpTarget& target, int non_repeaters, int max_repetitions) {
  pdu.set_type(sNMP_PDU_GETBULK);
  return snmp_engine(pdu, non_repeaters, max_repetitions, target, nullptr, nullptr);
}
int Snmp::report(Pdu& pdu, SnmpTarget* target) {
  if (!target) return SNMP_CLASS_INVALID_TARGET;
  pdu.set_type(sNMP_PDU_REPORT);
  return snmp_engine(pdu, 0, 0, *target, nullptr, nullptr);
}
int Snmp::inform(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data) {
  const StampForTheSend stamp(pdu);
  check_notify_timestamp(pdu);
  pdu.set_type(sNMP_PDU_INFORM_ASYNC);
  return snmp_engine(pdu, 0, 0, target, callback, data);
}
int Snmp::inform(Pdu& pdu, SnmpTarget& target) {
  const StampForTheSend stamp(pdu);
  check_notify_timestamp(pdu);
  pdu.set_type(sNMP_PDU_INFORM);
  return snmp_engine(pdu, 0, 0, target, nullptr, nullptr);
}
int Snmp::response(Pdu& pdu, SnmpTarget& target) {
  pdu.set_type(sNMP_PDU_RESPONSE);
  return snmp_engine(pdu, 0, 0, target, nullptr, nullptr);
}

int Snmp::send_raw_data(unsigned char* bytes, unsigned int length, UdpAddress& to, int socket) {
  SnmpSynchronize guard(m_lock);
  return send_snmp_request(socket > 0 ? socket : iv_snmp_session, bytes, length, to);
}

int Snmp::resolve_destination(SnmpTarget& target, unsigned short type, UdpAddress& destination) {
  GenAddress address;
  if (!target.get_address(address) || !address.valid()) return SNMP_CLASS_INVALID_TARGET;
  if (address.get_type() != type_ip && address.get_type() != type_udp) return SNMP_CLASS_TL_UNSUPPORTED;
  destination = UdpAddress(address);
  if (!destination.valid()) return SNMP_CLASS_RESOURCE_UNAVAIL;
  if (address.get_type() == type_ip || destination.get_port() == 0)
    destination.set_port(type == sNMP_PDU_INFORM ? SNMP_TRAP_PORT : SNMP_DEFAULT_PORT);
  return 0;
}

// The community (or the security name sent as one) and the version of a
// target; for SNMPv3 the security name and model. What resolve_to_C and
// resolve_to_U give, read field by field: they also copy the target's address
// (and both communities), on every request.
int Snmp::resolve_credentials(SnmpTarget& target, bool read, OctetStr& community, OctetStr& security_name,
                              int& security_model, snmp_version& version) {
  if (target.get_type() == type_ctarget) {
    const CTarget& plain = static_cast<const CTarget&>(target);
    if (!plain.valid()) return SNMP_CLASS_UNSUPPORTED;
    if (read)
      plain.get_readcommunity(community);
    else
      plain.get_writecommunity(community);
  } else if (target.get_type() == type_utarget) {
    const UTarget& user = static_cast<const UTarget&>(target);
    if (!user.valid()) return SNMP_CLASS_UNSUPPORTED;
    user.get_security_name(security_name);
    security_model = user.get_security_model();
    const snmp_version v = user.get_version();
    if (v == version1 || v == version2c) {
      community = security_name;
      if (security_model != SNMP_SECURITY_MODEL_V1 && security_model != SNMP_SECURITY_MODEL_V2)
        return SNMP_CLASS_INVALID_TARGET;
    }
  } else {
    return SNMP_CLASS_INVALID_TARGET;
  }
  version = target.get_version();
  return 0;
}

int Snmp::snmp_engine(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target,
                      SnmpCallback callback, const void* data) {
  return engine(pdu, non_repeaters, max_repetitions, target, callback, data, 1, 0);
}

int Snmp::engine(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target, SnmpCallback callback,
                 const void* data, int attempt, unsigned long first_id) {
  if (closing || iv_snmp_session < 0) return SNMP_CLASS_SESSION_DESTROYED;
  // The request as given, for a resend after an SNMPv3 report; made once the
  // version is known: only SNMPv3 requests are resent after a report.
  std::optional<Pdu> request;
  for (;;) {
    if (!pdu.valid()) return SNMP_CLASS_INVALID_PDU;
    const unsigned short type = pdu.get_type();
    const bool sync_type = type == sNMP_PDU_GET || type == sNMP_PDU_GETNEXT || type == sNMP_PDU_SET ||
                           type == sNMP_PDU_GETBULK || type == sNMP_PDU_INFORM;
    if ((callback && sync_type) || (!callback && is_async(type))) return SNMP_CLASS_INVALID_CALLBACK;
    if (!target.valid()) return SNMP_CLASS_INVALID_TARGET;

    OctetStr community, security_name;
    int security_model = SNMP_SECURITY_MODEL_USM;
    snmp_version version = version1;
    if (int status = resolve_credentials(target, uses_read_community(type), community, security_name,
                                         security_model, version))
      return status;
    if (target.get_type() == type_ctarget && (version == version3 || type == sNMP_PDU_REPORT))
      return SNMP_CLASS_INVALID_TARGET;
    if (version == version3 && !request) request.emplace(pdu);

    unsigned short wire = wire_type(type);
    UdpAddress destination;
    if (int status = resolve_destination(target, wire, destination)) return status;

    unsigned long request_id = pdu.get_request_id();
    if (wire != sNMP_PDU_RESPONSE && wire != sNMP_PDU_REPORT) {
      // A Pdu that held an answer keeps its error fields: a request carries none.
      set_error_status(&pdu, 0);
      set_error_index(&pdu, 0);
      request_id = next_request_id();
      set_request_id(&pdu, request_id);
    }
    if (wire == sNMP_PDU_GETBULK) {
      if (version == version1) {
        wire = sNMP_PDU_GETNEXT;
      } else {
        set_error_status(&pdu, static_cast<int>(non_repeaters));
        set_error_index(&pdu,
                        static_cast<int>(kept_repetitions(non_repeaters, max_repetitions, pdu.get_vb_count())));
      }
    }

    pdu.set_type(wire);
    SnmpMessage message;
    OctetStr engine_id;
    int status = version == version3
                     ? encode_v3(pdu, target, destination, security_name, security_model, message, engine_id)
                     : message.load(pdu, community, version);
    // Only the message carries the smaller figure; the caller's Pdu keeps its own.
    if (wire == sNMP_PDU_GETBULK) set_error_index(&pdu, static_cast<int>(max_repetitions));
    if (status != 0) return status;

    // Answers and reports are sent and forgotten. A request is queued before
    // its datagram leaves, so that one that cannot be started has sent
    // nothing, and its caller may say that it was not sent.
    const bool queued = wire != sNMP_PDU_RESPONSE && wire != sNMP_PDU_REPORT;
    if (queued) {
      if (!first_id) first_id = request_id;
      // Only an asynchronous SNMPv3 request is resent after a report from
      // its record; a synchronous one is resent from here.
      std::optional<Resend> resend;
      if (request && callback) resend = Resend{&*request, non_repeaters, max_repetitions, attempt, &engine_id};
      if (int status = queue_request(request_id, first_id, pdu, target, message, destination, callback, data,
                                     resend ? &*resend : nullptr)) {
        if (version == version3) mpDeleteCacheEntry(request_id);
        return status;
      }
    }

    bool sent;
    {
      SnmpSynchronize guard(m_lock);
      sent = send_snmp_request(iv_snmp_session, const_cast<unsigned char*>(message.data()),
                               static_cast<unsigned int>(message.len()), destination) == 0;
    }
    if (!sent) {
      // Nothing will ever answer it now. The built message cached its
      // request; a queued one is taken back as a cancel takes it, with its
      // SNMPv3 record and that cache entry.
      if (!queued) {
        if (version == version3) mpDeleteCacheEntry(request_id);
        return SNMP_CLASS_TL_FAILED;
      }
      const bool taken_back = Snmp::cancel(request_id) == 0;
      // Not there any more: another thread's pass timed it out meanwhile. An
      // asynchronous request's callback has then told its caller the outcome,
      // and the start must not tell it a second time.
      if (!taken_back && callback) return 0;
      return SNMP_CLASS_TL_FAILED;
    }
    if (!queued || callback) return 0;

    status = SNMPBlockForResponse(request_id, pdu);
    const int next = request ? next_report_attempt(attempt, pdu, *request) : 0;
    if (next) {
      // Sent again as given: the engine the report taught is looked up anew.
      attempt = next;
      pdu = *request;
      continue;
    }
    if (request) read_back(target, pdu, &*request, true, engine_id);
    // A report that ends the request is its failure, not an answer.
    if (pdu.get_type() == sNMP_PDU_REPORT && status == 0) return report_status_of(pdu);
    return status;
  }
}

int Snmp::queue_request(unsigned long request_id, unsigned long first_id, Pdu& pdu, SnmpTarget& target,
                        const SnmpMessage& message, const UdpAddress& destination, SnmpCallback callback,
                        const void* data, const Resend* resend) {
  CSNMPMessageQueue& queue = snmpMessageQueue();
  // A synchronous request is answered straight into the caller's Pdu.
  if (!callback)
    return queue.AddSyncEntry(request_id, this, iv_snmp_session, target, pdu, message.data(), message.len(),
                              destination)
               ? 0
               : SNMP_CLASS_RESOURCE_UNAVAIL;
  SnmpCallback queue_callback = callback;
  void* queue_data = const_cast<void*>(data);
  // An asynchronous SNMPv3 request keeps what a resend after a report needs.
  V3Record* record = nullptr;
  if (resend) {
    record = new (std::nothrow) V3Record{resend->request->get_type(), nullptr, resend->non_repeaters,
                                         resend->max_repetitions, nullptr, callback, queue_data, resend->attempt,
                                         first_id, *resend->engine};
    if (!record) return SNMP_CLASS_RESOURCE_UNAVAIL;
    record->pdu = new (std::nothrow) Pdu(*resend->request);
    record->target = target.clone();
    queue_callback = v3CallBack;
    queue_data = record;
  }
  if (queue.AddEntry(request_id, this, iv_snmp_session, target, pdu, message.data(), message.len(), destination,
                     queue_callback, queue_data, first_id))
    return 0;
  if (record) delete_v3_record(record);
  return SNMP_CLASS_RESOURCE_UNAVAIL;
}

void v3CallBack(int status, Snmp* session, Pdu& pdu, SnmpTarget& target, void* data) {
  V3Record* record = static_cast<V3Record*>(data);
  const int next = next_report_attempt(record->attempt, pdu, record->pdu ? *record->pdu : Pdu());
  if (!next || !session) {
    // A report that ends the request is its failure, not an answer.
    const int result =
        status == SNMP_CLASS_ASYNC_RESPONSE && pdu.get_type() == sNMP_PDU_REPORT ? report_status_of(pdu) : status;
    // The callback's target and Pdu read back as a synchronous caller's do.
    read_back(target, pdu, record->pdu, status == SNMP_CLASS_ASYNC_RESPONSE, record->engine);
    if (record->callback) record->callback(result, session, pdu, target, record->data);
    delete_v3_record(record);
    return;
  }
  // Without its copy of the request the record cannot resend (-1).
  int result = -1;
  if (record->pdu && record->target) {
    Pdu again(*record->pdu);
    result = session->resend_v3(again, record->non_repeaters, record->max_repetitions, *record->target,
                                record->callback, record->data, next, record->first_id);
  }
  // A resend that could not be started hands the user the request as it was
  // given, its type still the asynchronous one: nothing of it went out again.
  if (result != 0 && record->callback) {
    Pdu unsent = record->pdu ? *record->pdu : Pdu();
    unsent.set_type(record->type);
    record->callback(result, session, unsent, target, record->data);
  }
  delete_v3_record(record);
}

bool snmp_request_unsent(const Pdu& pdu) { return is_async(pdu.get_type()); }

int snmp_send_report(Snmp* session, unsigned char* bytes, unsigned int length, const UdpAddress& to,
                     bool to_notify_socket) {
  UdpAddress destination(to);
  const int socket = to_notify_socket ? snmpNotifyQueue().get_notify_fd() : 0;
  return session->send_raw_data(bytes, length, destination, socket) == 0 ? SNMPv3_MP_OK : SNMPv3_MP_ERROR;
}

int Snmp::resend_v3(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target, SnmpCallback callback,
                    void* data, int attempt, unsigned long first_id) {
  return engine(pdu, non_repeaters, max_repetitions, target, callback, data, attempt, first_id);
}

int Snmp::trap(Pdu& pdu, SnmpTarget& target) {
  if (closing || iv_snmp_session < 0) return SNMP_CLASS_SESSION_DESTROYED;
  if (!pdu.valid()) return SNMP_CLASS_INVALID_PDU;
  if (!target.valid()) return SNMP_CLASS_INVALID_TARGET;
  OctetStr community, security_name;
  int security_model = SNMP_SECURITY_MODEL_USM;
  snmp_version version = version1;
  if (int status = resolve_credentials(target, true, community, security_name, security_model, version))
    return status;
  if (target.get_type() == type_ctarget && version == version3) return SNMP_CLASS_INVALID_TARGET;
  set_request_id(&pdu, next_request_id());
  const StampForTheSend stamp(pdu);
  check_notify_timestamp(pdu);
  UdpAddress destination;
  if (int status = resolve_destination(target, sNMP_PDU_INFORM, destination)) return status;  // port 162
  pdu.set_type(version == version1 ? sNMP_PDU_V1TRAP : sNMP_PDU_TRAP);
  SnmpMessage message;
  int status;
  if (version == version3) {
    OctetStr local_engine;
    mpGetLocalEngineID(local_engine);
    status = message.load(pdu, OctetStr(), version, &local_engine, &security_name, security_model);
  } else {
    status = message.load(pdu, community, version);
  }
  if (status != 0) return status;
  SnmpSynchronize guard(m_lock);
  if (send_snmp_request(iv_snmp_session, const_cast<unsigned char*>(message.data()),
                        static_cast<unsigned int>(message.len()), destination))
    return SNMP_CLASS_TL_FAILED;
  return 0;
}

uint32_t snmp_notify_timestamp_now() {
  // In 64 bits: the hundredths since 2001 left 32 bits long ago; the field
  // keeps them modulo 2^32 like any TimeTicks.
  const int64_t now = snmp_now_ms();
  const int64_t hundredths = (now / 1000 - 989518848) * 100 + (now % 1000) / 10;
  return static_cast<uint32_t>(static_cast<uint64_t>(hundredths));
}

void Snmp::check_notify_timestamp(Pdu& pdu) {
  TimeTicks ts;
  pdu.get_notify_timestamp(ts);
  if ((unsigned long)ts == 0) pdu.set_notify_timestamp(TimeTicks(static_cast<unsigned long>(snmp_notify_timestamp_now())));
}

// ---- notifications ------------------------------------------------------------------

int Snmp::notify_register(const SnmpCollection<Oid>& trap_ids, const SnmpCollection<SnmpTarget>& targets,
                          const SnmpCollection<GenAddress>& addresses, SnmpCallback callback, const void* data) {
  notify_callback = callback;
  notify_callback_data = const_cast<void*>(data);
  CNotifyEventQueue& queue = snmpNotifyQueue();
  SnmpSynchronize guard(queue.lock());
  queue.DeleteEntry(this);
  return queue.AddEntry(this, trap_ids, targets, addresses);
}

int Snmp::notify_register(const SnmpCollection<Oid>& trap_ids, const SnmpCollection<SnmpTarget>& targets,
                          SnmpCallback callback, const void* data) {
  SnmpCollection<GenAddress> none;
  return notify_register(trap_ids, targets, none, callback, data);
}

int Snmp::notify_unregister() {
  notify_callback = nullptr;
  notify_callback_data = nullptr;
  snmpNotifyQueue().DeleteEntry(this);
  return 0;
}

int Snmp::get_notify_filter(SnmpCollection<Oid>& trap_ids, SnmpCollection<SnmpTarget>& targets) {
  trap_ids.clear();
  targets.clear();
  CNotifyEventQueue& queue = snmpNotifyQueue();
  SnmpSynchronize guard(queue.lock());
  if (CNotifyEvent* entry = queue.GetEntry(this)) {
    trap_ids = entry->trap_ids();
    targets = entry->targets();
  }
  return 0;
}

// ---- transport -----------------------------------------------------------------------

int send_snmp_request(int socket, unsigned char* bytes, unsigned int length, const Address& to) {
  if (to.get_type() != type_udp) return -1;
  const unsigned char* b = to.get_smival().value.string.ptr;
  sockaddr_in peer;
  std::memset(&peer, 0, sizeof peer);
  peer.sin_family = AF_INET;
  std::memcpy(&peer.sin_addr, b, 4);
  std::memcpy(&peer.sin_port, b + 4, 2);  // already in network order
  const int sent = sendto(static_cast<SOCKET>(socket), reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                          0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
  return sent == static_cast<int>(length) ? 0 : -1;
}

int receive_snmp_response(int socket, Pdu& pdu, SnmpReceived& received) {
  SnmpMessage message;
  sockaddr_in from;
  received.v3 = false;
  if (int status = receive_message(socket, message, from)) return status;
  const bool v3 = message.is_v3_message();
  received.v3 = v3;
  int status = 0;
  if (v3) {
    // Only SNMPv3 needs the sender as an address (reports, the probe's answer).
    received.sender = udp_from(from);
    snmp_version version;
    OctetStr engine_id, security_name;
    int32_t security_model = 0;
    status = message.unloadv3(pdu, version, engine_id, security_name, security_model, received.sender,
                              &received.answer);
  } else {
    OctetStr community;
    snmp_version version;
    if (message.unload(pdu, community, version) != 0) status = SNMP_CLASS_ERROR;
  }
  // Only a Response, or in SNMPv3 a Report, answers a request: a request or
  // notification that carries a pending id must not end it.
  const unsigned short type = pdu.get_type();
  const bool answer_type = type == sNMP_PDU_RESPONSE || (v3 && type == sNMP_PDU_REPORT);
  // What could not be decoded, and an SNMPv3 message that message processing
  // or the security model refused (an unauthenticated copy, another user's,
  // engine's, context's or request's, an unknown msgID, a report that does
  // not parse), is no answer either, whatever request id it names: the
  // request waits on for the genuine one.
  const bool taken = status == 0;
  if (!answer_type || !taken) {
    set_request_id(&pdu, 0);
    return status ? status : SNMP_CLASS_ERROR;
  }
  return pdu.get_error_status();
}

int receive_snmp_notification(int socket, Pdu& pdu, SnmpTarget*& target) {
  target = nullptr;
  SnmpMessage message;
  sockaddr_in from;
  if (int status = receive_message(socket, message, from)) return status;
  const UdpAddress sender = udp_from(from);
  snmp_version version;
  if (message.is_v3_message()) {
    OctetStr engine_id, security_name;
    int32_t security_model = 0;
    const int status = message.unloadv3(pdu, version, engine_id, security_name, security_model, sender);
    if (status != 0) return status;
    UTarget* user = new (std::nothrow) UTarget(sender, security_name, security_model);
    if (!user) return SNMP_CLASS_RESOURCE_UNAVAIL;
    user->set_version(version);
    // The engine the notification came under, read back only: a request made
    // with this target looks the agent's engine up as any other does.
    user->set_learnt_engine_id(engine_id);
    target = user;
  } else {
    OctetStr community;
    if (message.unload(pdu, community, version) != 0) return SNMP_CLASS_ERROR;
    CTarget* plain = new (std::nothrow) CTarget(sender, community, community);
    if (!plain) return SNMP_CLASS_RESOURCE_UNAVAIL;
    plain->set_version(version);
    target = plain;
  }
  // The decoder takes the notification fields from an SNMPv2 trap only; an
  // inform carries them the same way, and without them no trap-id filter
  // could ever accept one.
  if (pdu.get_type() == sNMP_PDU_INFORM && pdu.get_vb_count() > 1) {
    const Vb& uptime = pdu[0];
    const Vb& trap_oid = pdu[1];
    if (uptime.get_syntax() == sNMP_SYNTAX_TIMETICKS && uptime.get_oid() == "1.3.6.1.2.1.1.3.0") {
      TimeTicks ts;
      uptime.get_value(ts);
      pdu.set_notify_timestamp(ts);
    }
    if (trap_oid.get_syntax() == sNMP_SYNTAX_OID && trap_oid.get_oid() == "1.3.6.1.6.3.1.1.4.1.0") {
      Oid id;
      trap_oid.get_value(id);
      pdu.set_notify_id(id);
    }
  }
  return 0;
}

// ---- texts -------------------------------------------------------------------------

namespace {

// "Success", then each agent status's text after the library's prefix.
const char* pdu_error_status_text(int status) {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (const SnmpErrorStatusText& s : kSnmpErrorStatuses)
      all.push_back(all.empty() ? std::string(s.text) : std::string("SNMP: ") + s.text);
    return all;
  }();
  return texts[static_cast<size_t>(status)].c_str();
}

const char* const kClassError[] = {
    "Success",  // 0 is never looked up here
    "SNMP: Operation failed!",
    "SNMP: Resource unavailable!",
    "SNMP: Internal error!",
    "SNMP: Unsupported function!",
    "SNMP: SNMP request timed out!",
    "SNMP: Received SNMP Response!",
    "SNMP: Received SNMP Notification (trap or inform)!",
    "SNMP: Closing session with outstanding requests!",
    "Unknown error code!",
    "SNMP: Class not valid!",
    "SNMP: Invalid Pdu!",
    "SNMP: Invalid Target!",
    "SNMP: Invalid (null) Callback Function!",
    "SNMP: Invalid Request Id!",
    "SNMP: Invalid Notification Id!",
    "SNMP: SNMP Operation not supported on specified Target!",
    "SNMP: Invalid Object Identifier!",
    "SNMP: Invalid Address!",
    "SNMP: Agent indicates error in SNMP request!",
    "SNMP: Transport is not supported!",
    "SNMP: Transport is in use!",
    "SNMP: Transport operation failed!",
    "SNMP: Blocked Mode Shutdown!",
};

const char* const kV3MpStatus[] = {
    "SNMPv3: v3MP error!",
    "SNMPv3: v3MP ok!",
    "SNMPv3: Unsupported Security Model!",
    "SNMPv3: Message not in Time Window!",
    "SNMPv3: received same Message twice!",
    "SNMPv3: Invalid Message!",
    "SNMPv3: Invalid EngineID!",
    "SNMPv3: v3MP not initialized!",
    "SNMPv3: Parse Error!",
    "SNMPv3: Received Message with unknown MsgID!",
    "SNMPv3: Message does not match known message!",
    "SNMPv3: Community format error!",
    "SNMPv3: Unknown UserName!",
    "SNMPv3: Build error!",
    "SNMPv3: USM: error!",
    "SNMPv3: Unknown pdu handlers!",
    "SNMPv3: Unavailable Context!",
    "SNMPv3: Unknown Context!",
    "SNMPv3: Report sent!",
};

const char* const kUsmStatus[] = {
    "SNMPv3: USM: ok!",
    "SNMPv3: USM: error!",
    "SNMPv3: USM: Configfile write error!",
    "SNMPv3: USM: Unsupported SecurityLevel!",
    "SNMPv3: USM: Unknown SecurityName!",
    "SNMPv3: USM: Encryption error!",
    "SNMPv3: USM: Decryption error!",
    "SNMPv3: USM: Authentication error!",
    "SNMPv3: USM: Authentication failure!",
    "SNMPv3: USM: Parse error!",
    "SNMPv3: USM: Unknown EngineID!",
    "SNMPv3: USM: Message not in TimeWindow!",
    "SNMPv3: USM: Unsupported AuthProtocol!",
    "SNMPv3: USM: Unsupported PrivProtocol!",
    "SNMPv3: USM: Address error!",
};

}  // namespace

const char* Snmp::error_msg(int status) {
  if (status >= 0 && status <= kSnmpLastErrorStatus) return pdu_error_status_text(status);
  if (status > kSnmpLastErrorStatus && status < 1400) return "SNMP: Unknown Error Status!";
  if (status >= 1400) return status <= 1414 ? kUsmStatus[status - 1400] : "SNMPv3: USM: unknown errorcode!";
  if (status >= -23) return kClassError[-status];
  if (status > -1400) return "Unknown error code!";
  // Codes below the SNMPv3 table take its last entry.
  return kV3MpStatus[status >= -1418 ? -1400 - status : 18];
}

int Snmp::report_status(const Oid& report_id) {
  static const struct {
    const char* oid;
    int status;
  } reports[] = {
      {"1.3.6.1.6.3.15.1.1.1.0", SNMPv3_USM_UNSUPPORTED_SECURITY_LEVEL},
      {kUsmStatsNotInTimeWindows, SNMPv3_USM_NOT_IN_TIME_WINDOW},
      {"1.3.6.1.6.3.15.1.1.3.0", SNMPv3_USM_UNKNOWN_SECURITY_NAME},
      {kUsmStatsUnknownEngineIDs, SNMPv3_USM_UNKNOWN_ENGINEID},
      {"1.3.6.1.6.3.15.1.1.5.0", SNMPv3_USM_AUTHENTICATION_FAILURE},
      {"1.3.6.1.6.3.15.1.1.6.0", SNMPv3_USM_DECRYPTION_ERROR},
      {"1.3.6.1.6.3.11.2.1.1.0", SNMPv3_MP_UNSUPPORTED_SECURITY_MODEL},
      {"1.3.6.1.6.3.11.2.1.2.0", SNMPv3_MP_INVALID_MESSAGE},
      {"1.3.6.1.6.3.11.2.1.3.0", SNMPv3_MP_UNKNOWN_PDU_HANDLERS},
      {"1.3.6.1.6.3.12.1.4.0", SNMPv3_MP_UNAVAILABLE_CONTEXT},
      {"1.3.6.1.6.3.12.1.5.0", SNMPv3_MP_UNKNOWN_CONTEXT},
  };
  for (const auto& r : reports)
    if (report_id == r.oid) return r.status;
  return 19;  // no known counter: "SNMP: Unknown Error Status!"
}

const char* Snmp::error_msg(const Oid& report_id) { return error_msg(report_status(report_id)); }
