// The SNMP session: one UDP socket and every request operation, synchronous
// (returns with the answer) or asynchronous (a callback delivers it), plus
// notification registration and the texts of every status code.
#pragma once

#include "Address.h"
#include "MessageQueue.h"
#include "Oid.h"
#include "Pdu.h"
#include "SnmpCollection.h"
#include "Target.h"
#include "mp_v3.h"
#include "msec.h"

class SnmpMessage;

class Snmp {
 public:
  Snmp();
  Snmp(int& status, unsigned short port);
  Snmp(int& status, const UdpAddress& address);
  virtual ~Snmp();
  Snmp(const Snmp&) = delete;
  Snmp& operator=(const Snmp&) = delete;

  void init(int& status, IpAddress& address, unsigned short port);

  // 0, or -14 when no request has that id; its callback is not called. An
  // SNMPv3 request resent after a report is found by the id of its first
  // send as well as by its present one.
  virtual int cancel(unsigned long request_id);
  virtual int get(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data);
  virtual int get(Pdu& pdu, SnmpTarget& target);
  virtual int get_next(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data);
  virtual int get_next(Pdu& pdu, SnmpTarget& target);
  virtual int set(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data);
  virtual int set(Pdu& pdu, SnmpTarget& target);
  virtual int get_bulk(Pdu& pdu, SnmpTarget& target, int non_repeaters, int max_repetitions,
                       SnmpCallback callback, const void* data);
  virtual int get_bulk(Pdu& pdu, SnmpTarget& target, int non_repeaters, int max_repetitions);
  virtual int trap(Pdu& pdu, SnmpTarget& target);
  virtual int report(Pdu& pdu, SnmpTarget* target);
  virtual int inform(Pdu& pdu, SnmpTarget& target, SnmpCallback callback, const void* data);
  virtual int inform(Pdu& pdu, SnmpTarget& target);
  virtual int response(Pdu& pdu, SnmpTarget& target);
  virtual int send_raw_data(unsigned char* bytes, unsigned int length, UdpAddress& to, int socket = 0);
  virtual int notify_register(const SnmpCollection<Oid>& trap_ids, const SnmpCollection<SnmpTarget>& targets,
                              const SnmpCollection<GenAddress>& addresses, SnmpCallback callback, const void* data);
  virtual int notify_register(const SnmpCollection<Oid>& trap_ids, const SnmpCollection<SnmpTarget>& targets,
                              SnmpCallback callback, const void* data);
  virtual int notify_unregister();
  virtual int get_notify_filter(SnmpCollection<Oid>& trap_ids, SnmpCollection<SnmpTarget>& targets);

  int snmp_engine(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target, SnmpCallback callback,
                  const void* data);

  SnmpCallback get_notify_callback() const { return notify_callback; }
  void* get_notify_callback_data() const { return notify_callback_data; }
  int get_socket() const { return iv_snmp_session; }

  static const char* error_msg(int status);
  // The status a report stands for, named by its first OID (a usmStats or
  // snmp MP counter): 1408 for a wrong digest, 1404 for an unknown user name...
  // 19 for a counter not known here.
  static int report_status(const Oid& report_id);
  static const char* error_msg(const Oid& report_id);

 protected:
  void check_notify_timestamp(Pdu& pdu);

 private:
  int resolve_destination(SnmpTarget& target, unsigned short type, UdpAddress& destination);
  int resolve_credentials(SnmpTarget& target, bool read, OctetStr& community, OctetStr& security_name,
                          int& security_model, snmp_version& version);
  // snmp_engine with the number of the attempt (1..3) after SNMPv3 reports,
  // and from the second on the id of the request's first send (0 before it).
  int engine(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target, SnmpCallback callback,
             const void* data, int attempt, unsigned long first_id);
  struct Resend;
  // Queues a request before its datagram leaves, known to its owner by
  // `first_id`; an asynchronous SNMPv3 one (`resend` given) with the record of
  // what its resend after a report needs. 0, or -2 when memory ran out
  // (nothing is queued then).
  int queue_request(unsigned long request_id, unsigned long first_id, Pdu& pdu, SnmpTarget& target,
                    const SnmpMessage& message, const UdpAddress& destination, SnmpCallback callback,
                    const void* data, const Resend* resend);
  int resend_v3(Pdu& pdu, long non_repeaters, long max_repetitions, SnmpTarget& target, SnmpCallback callback,
                void* data, int attempt, unsigned long first_id);
  friend void v3CallBack(int status, Snmp* session, Pdu& pdu, SnmpTarget& target, void* record);

  SnmpSynchronized m_lock;
  int iv_snmp_session = -1;
  int construct_status = SNMP_CLASS_INTERNAL_ERROR;
  // Set while the destructor runs: a callback may try to send on this session.
  bool closing = false;
  SnmpCallback notify_callback = nullptr;
  void* notify_callback_data = nullptr;
};

// One datagram to a UDP address: 0, or -1.
int send_snmp_request(int socket, unsigned char* bytes, unsigned int length, const Address& to);
// What the receive step knows of a datagram besides its PDU.
struct SnmpReceived {
  bool v3 = false;  // it came as an SNMPv3 message
  UdpAddress sender;
  MpAnswer answer;  // SNMPv3: the request it answers, for mpTakeAnswer
};
// One answer from the socket: 0, the agent's error status, or a failure.
// A datagram that answers nothing leaves the request id 0. Nothing of the
// SNMPv3 engine's state changes here: an SNMPv3 answer changes it only once
// its request's owner takes it (mpTakeAnswer with `received.answer`).
int receive_snmp_response(int socket, Pdu& pdu, SnmpReceived& received);
// One notification and a new target for its sender (the caller deletes it).
// It answers no request: a Response or Report is refused, and nothing of the
// SNMPv3 engine's state changes.
int receive_snmp_notification(int socket, Pdu& pdu, SnmpTarget*& target);
// Hands the outcome of an asynchronous SNMPv3 request to the user's callback,
// after resending it for a discovery or time-window report. When that resend
// cannot be started, the callback gets its status with the request as it was
// given (see snmp_request_unsent).
void v3CallBack(int status, Snmp* session, Pdu& pdu, SnmpTarget& target, void* record);
// True for the PDU of a callback whose request did not go out: it still has
// the asynchronous type (get 21 .. inform 25) it was given, which no answer
// and no request on the wire carries.
bool snmp_request_unsent(const Pdu& pdu);
// How the session sends a report of the SNMPv3 engine (it installs this with
// mpSetReportSender): through send_raw_data, on the notification socket when
// it answers an inform.
int snmp_send_report(Snmp* session, unsigned char* bytes, unsigned int length, const UdpAddress& to,
                     bool to_notify_socket);
// Hundredths of a second since 2001-05-10 18:20:48 UTC, modulo 2^32.
uint32_t snmp_notify_timestamp_now();
