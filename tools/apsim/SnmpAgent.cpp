/*
 * Serves SNMP for each device on its own port-161 socket, reading and writing the same per-device
 * values as the QUAV side. Receive filters a message by loss, SNMP being on, the device's silence,
 * size, parse result, PDU kind, community and the lose fault, and then calls Answer to build the
 * response. After Answer returns, Receive applies any reboot, saves the state and checks the drop
 * faults before it sends the response. Answer serves Get, walks Mib() for GetNext and GetBulk, and
 * applies a Set only after every binding is checked. FollowGroup copies group objects written over
 * SNMP into the QUAV group fields and turns announcements on or off.
 */
#include "SnmpAgent.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>
#include <utility>

#include "Mib.h"
#include "Scenario.h"

namespace apsim {

void SnmpAgent::Receive(Device& d) {
  uint8_t buffer[65536];
  sockaddr_in from{};
  socklen_t from_length = sizeof from;
  // MSG_TRUNC makes recvfrom return the datagram's full length even when it exceeds the buffer,
  // which is what lets the size check below notice it.
  ssize_t n = recvfrom(d.snmp_socket, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from),
                       &from_length);
  if (n <= 0) return;
  const std::string mac = d.Get("mac");
  if (Lost("snmp request", mac, false)) return;
  // SNMP answers only while "snmp_status" is "1"; loss is checked first, so a lost request is not
  // logged as silence.
  if (d.Get("snmp_status") != "1" || d.Silent(Clock::now()) || d.faults.snmp_silent) {
    Log("snmp silent %s", mac.c_str());
    return;
  }
  if (static_cast<size_t>(n) > sizeof buffer) {
    Log("snmp drop oversized message of %zd bytes at %s", n, mac.c_str());
    return;
  }
  auto request = ParseSnmp(buffer, static_cast<size_t>(n));
  if (!request || request->binds.size() > 128) {
    Log("snmp drop malformed message of %zd bytes at %s", n, mac.c_str());
    return;
  }
  bool set = request->pdu == kSetPdu;
  // GetBulk is accepted only with version value 1, which is SNMPv2c; a version 1 GetBulk is
  // dropped.
  bool known = set || request->pdu == kGetPdu || request->pdu == kGetNextPdu ||
               (request->pdu == kGetBulkPdu && request->version == 1);
  if (!known) {
    Log("snmp drop pdu %02X at %s", request->pdu, mac.c_str());
    return;
  }
  const std::string& c = request->community;
  // A set needs the write community, while reads accept either community; a mismatch gets no
  // answer at all.
  if (set ? c != d.Get("write_community") : (c != d.Get("read_community") && c != d.Get("write_community"))) {
    Log("snmp wrong community '%s' at %s", c.c_str(), mac.c_str());
    return;
  }
  // Only a set naming the fault's object uses up one lost request, and nothing is applied.
  if (const MibObject* lost = set && d.faults.lose_set_requests > 0 ? MibByName(d.faults.lose_set_name) : nullptr) {
    if (std::any_of(request->binds.begin(), request->binds.end(),
                    [lost](const VarBind& b) { return b.oid == lost->oid; })) {
      --d.faults.lose_set_requests;
      Log("snmp lose set of %s at %s", d.faults.lose_set_name.c_str(), mac.c_str());
      return;
    }
  }
  bool reboot = false;
  Bytes answer = Answer(d, *request, reboot);
  // The state is on disk before the answer, so that whoever got the answer
  // reads what it did.
  if (reboot) d.Reboot();
  if (set) WriteState(devices_);
  if (set && d.LinkDown(Clock::now())) {
    Log("snmp lose answer to set at %s (link down)", mac.c_str());
    return;
  }
  if (reboot && d.faults.no_answer_reboot) {
    Log("snmp ignore restart at %s", mac.c_str());
    return;
  }
  // An answer that a drop fault loses: the request names the fault's object.
  auto drops = [&](const std::string& name, int& left, const char* what) {
    const MibObject* dropped = left > 0 ? MibByName(name) : nullptr;
    if (!dropped || std::none_of(request->binds.begin(), request->binds.end(),
                                 [dropped](const VarBind& b) { return b.oid == dropped->oid; }))
      return false;
    --left;
    Log("snmp drop answer to %s of %s at %s", what, name.c_str(), mac.c_str());
    return true;
  };
  // The drop faults are checked after the state is saved, so a set whose answer is dropped has
  // still changed the device.
  if (set ? drops(d.faults.drop_set_name, d.faults.drop_set_answers, "set")
          : drops(d.faults.drop_get_name, d.faults.drop_get_answers, "get"))
    return;
  // An answer over 65000 bytes is replaced by tooBig with no bindings.
  if (answer.size() > 65000) answer = EncodeResponse(*request, kTooBig, 0, {});
  if (Lost("snmp answer", mac)) return;
  sendto(d.snmp_socket, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
}

Bytes SnmpAgent::Answer(Device& d, const SnmpMessage& r, bool& reboot) {
  const std::string mac = d.Get("mac");
  const bool v1 = r.version == 0;
  // Error indexes are 1-based, so a failure at binding 0 is reported as index 1, and the request's
  // bindings are echoed back.
  auto error = [&](int status, size_t i) {
    Log("snmp error %d index %zu at %s", status, i + 1, mac.c_str());
    return EncodeResponse(r, status, static_cast<int>(i + 1), r.binds);
  };
  const struct {
    const std::string& name;
    int status;
    bool applies;
  } failures[] = {{d.faults.snmp_error_name, d.faults.snmp_error_status, true},
                  {d.faults.set_error_name, d.faults.set_error_status, r.pdu == kSetPdu}};
  // Both injected failures fire before anything is written; snmp_error applies to every PDU,
  // set_error only to sets, and the first binding naming the object is reported.
  for (const auto& failure : failures) {
    const MibObject* failing = failure.applies ? MibByName(failure.name) : nullptr;
    for (size_t i = 0; failing && i < r.binds.size(); ++i)
      if (r.binds[i].oid == failing->oid) return error(failure.status, i);
  }
  std::vector<VarBind> out;
  // What a read shows of an object.
  auto shown = [&d](const MibObject& o) {
    const bool secret = o.name == "usersPassword" || o.name == "dot11ApTrevakPassword";
    // With hide_secrets the two password objects read as empty text.
    return MibBind(o, secret && d.faults.hide_secrets ? "" : d.Get(o.key));
  };
  // Returns the first object in Mib() order whose OID is greater, so the walk order follows Mib().
  auto next = [&](const Oid& after) -> const MibObject* {
    for (const MibObject& o : Mib())
      if (o.oid > after) return &o;
    return nullptr;
  };
  switch (r.pdu) {
    case kGetPdu:
      for (size_t i = 0; i < r.binds.size(); ++i) {
        const MibObject* o = MibByOid(r.binds[i].oid);
        // An unknown OID fails the whole version 1 request, while v2c answers it with a
        // noSuchObject binding.
        if (o) out.push_back(shown(*o));
        else if (v1) return error(kNoSuchName, i);
        else out.push_back({r.binds[i].oid, kNoSuchObject, {}});
      }
      Log("snmp get at %s: %zu objects", mac.c_str(), r.binds.size());
      break;
    case kGetNextPdu:
    case kGetBulkPdu: {
      // GetBulk carries non-repeaters and max-repetitions in the error fields; for GetNext every
      // binding is a non-repeater and one pass is made. For example, two bindings with
      // non-repeaters 1 and max-repetitions 3 give two results, then two more for the second
      // binding, four in all.
      size_t non_repeaters = r.pdu == kGetBulkPdu ? static_cast<size_t>(std::max(0, r.error_status)) : r.binds.size();
      int repetitions = r.pdu == kGetBulkPdu ? std::clamp(r.error_index, 0, 64) : 1;
      std::vector<Oid> cursor;
      for (size_t i = 0; i < r.binds.size(); ++i) {
        const MibObject* o = next(r.binds[i].oid);
        if (o) out.push_back(shown(*o));
        else if (v1) return error(kNoSuchName, i);
        else out.push_back({r.binds[i].oid, kEndOfMibView, {}});
        // The cursor tracks the last OID reached by each repeating binding.
        if (i >= non_repeaters) cursor.push_back(out.back().oid);
      }
      for (int rep = 1; rep < repetitions; ++rep) {
        for (Oid& at : cursor) {
          const MibObject* o = next(at);
          if (o) out.push_back(shown(*o));
          else out.push_back({at, kEndOfMibView, {}});
          // At the end of the MIB the OID stays put, so later repetitions repeat endOfMibView.
          at = out.back().oid;
        }
      }
      Log("snmp getnext at %s: %zu objects", mac.c_str(), out.size());
      break;
    }
    case kSetPdu: {
      // All or nothing: every binding is checked before any is written.
      std::vector<std::pair<const MibObject*, std::string>> writes;
      for (size_t i = 0; i < r.binds.size(); ++i) {
        const MibObject* o = MibByOid(r.binds[i].oid);
        // version 1 answers use the older error codes, v2c the finer ones.
        if (!o || !o->writable) return error(v1 ? kNoSuchName : kNotWritable, i);
        auto text = BindText(*o, r.binds[i]);
        if (!text) return error(v1 ? kBadValue : kWrongType, i);
        if (!MibValueFits(*o, *text)) return error(v1 ? kBadValue : kWrongValue, i);
        writes.emplace_back(o, *text);
      }
      bool group = false, silenced = false;
      for (auto& [o, text] : writes) {
        silenced = silenced || d.SilencedBy(o->name, o->key, text);
        d.values[o->key] = text;
        Log("snmp set %s %s = %s", mac.c_str(), o->name.c_str(), text.c_str());
        // Either spelling of the group prefix counts as a group write.
        group |= o->name.rfind("dot11APTrevak", 0) == 0 || o->name.rfind("dot11ApTrevak", 0) == 0;
        if (o->name == "deviceRestart" && text == "1") reboot = true;
        if (o->name == "deviceSettingApply" && text == "1") {
          // The id tells a resent copy from a new request.
          Log("snmp apply %s id %d", mac.c_str(), r.request_id);
          // With apply_resets the apply object reads back as "0" right after the apply.
          if (d.faults.apply_resets) d.values[o->key] = "0";
        }
      }
      if (group) FollowGroup(d);
      if (silenced) d.LinkDownAfterSet();
      // A successful set answers with the request's own bindings.
      out = r.binds;
      break;
    }
  }
  return EncodeResponse(r, kNoError, 0, out);
}

// The QUAV group fields and the announcements show what SNMP wrote.
void SnmpAgent::FollowGroup(Device& d) {
  d.values["role"] = d.Get("dot11APTrevakModeSelect");
  d.values["cfg_version"] = d.Get("dot11APTrevakVersion");
  d.values["group_name"] = d.Get("dot11ApTrevakName");
  d.values["group_status"] = d.Get("dot11APTrevakStatus");
  d.values["group_password"] = d.Get("dot11ApTrevakPassword");
  // Announcements run only while the group status is "1" and the group has a name.
  bool announce = d.Get("dot11APTrevakStatus") == "1" && !d.Get("dot11ApTrevakName").empty();
  if (announce != d.announce) {
    d.announce = announce;
    // Setting the deadline to now makes the next Tick send the first announcement at once.
    d.next_announce = Clock::now();
    Log("announce %s %s", d.Get("mac").c_str(), announce ? "on" : "off");
  }
}

}  // namespace apsim
