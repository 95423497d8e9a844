/*
 * Simulates the device side of the QUAV exchange: one shared socket receives every request, and
 * each device answers, announces and serves SNMP from sockets bound to its own address. Run
 * alternates Tick, which brings rebooted devices back, sends due announcements and flushes queued
 * answers, with a 10 ms poll over the shared socket and the devices' SNMP sockets. Receive parses
 * a request and calls Answer for each addressed device that is not silent. Answer applies the
 * command and the device's faults, then queues the reply through Schedule so Send emits it later
 * from the device's own socket. WriteState follows each change to device values, and queued
 * answers keep raw Device pointers into the caller's vector, which must therefore not reallocate
 * while the simulator runs.
 */
#include "Simulator.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Scenario.h"

namespace apsim {

volatile sig_atomic_t g_stop = 0;

namespace {

// The variables a device puts in a Discover answer and in an announcement.
const char* const kDiscoverKeys[] = {"model", "firmware", "mac", "ip", "netmask", "location", "snmp_status"};
// Announce and the Discover answer dereference VariableByKey for each of these keys without a
// check, so every name must be a known variable; the array order is the item order on the wire.
const char* const kAnnounceKeys[] = {"model", "firmware", "mac", "ip", "netmask", "location",
                                     "group_full", "role", "discover_number", "cfg_version", "group_name",
                                     "group_status", "group_password", "original_role", "snmp_status"};

// Closing any earlier socket first lets Tick call this again after a reboot, moving the device to
// its new "ip". Binding to the device's own address on the request port makes answers leave from
// that address and port.
bool BindDeviceSocket(Device& d) {
  if (d.socket >= 0) close(d.socket);
  d.socket = socket(AF_INET, SOCK_DGRAM, 0);
  int one = 1;
  // The shared listen_ socket is already bound to the wildcard address on the same port;
  // SO_REUSEADDR lets each device socket bind there too.
  setsockopt(d.socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Needed because Announce sends to the broadcast address from this socket.
  setsockopt(d.socket, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(kRequestPort);
  // inet_pton returns 1 only for a parsable IPv4 address, so a malformed "ip" fails here before
  // bind is tried.
  if (inet_pton(AF_INET, d.Get("ip").c_str(), &addr.sin_addr) != 1 ||
      bind(d.socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    fprintf(stderr, "apsim: cannot bind %s:%u: %s\n", d.Get("ip").c_str(), kRequestPort, strerror(errno));
    return false;
  }
  return true;
}

// The agent's socket; a device whose address is not local stays unreachable
// over SNMP, as it would on a real network.
void BindSnmpSocket(Device& d) {
  if (d.snmp_socket >= 0) close(d.snmp_socket);
  d.snmp_socket = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(161);
  if (inet_pton(AF_INET, d.Get("ip").c_str(), &addr.sin_addr) != 1 ||
      bind(d.snmp_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    Log("snmp %s cannot bind %s:161: %s", d.Get("mac").c_str(), d.Get("ip").c_str(), strerror(errno));
    // On failure the slot holds -1; poll ignores negative descriptors, so Run keeps polling that
    // slot without it ever firing.
    close(d.snmp_socket);
    d.snmp_socket = -1;
  }
}

}  // namespace

bool Simulator::Open() {
  listen_ = socket(AF_INET, SOCK_DGRAM, 0);
  int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(kRequestPort);
  // addr is zero-initialised, so the wildcard address is used and broadcasts to the request port
  // arrive here for all devices.
  if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    fprintf(stderr, "apsim: cannot bind port %u: %s\n", kRequestPort, strerror(errno));
    return false;
  }
  for (Device& d : devices_) {
    // A device whose request socket cannot bind aborts Open, while an SNMP bind failure only
    // leaves that device without SNMP.
    if (!BindDeviceSocket(d)) return false;
    BindSnmpSocket(d);
  }
  // The state is written before "ready" is logged, so a reader waiting on the log finds it on
  // disk.
  WriteState(devices_);
  for (const Device& d : devices_) Log("device %s %s at %s", d.Get("mac").c_str(), d.Get("model").c_str(), d.Get("ip").c_str());
  Log("ready");
  return true;
}

void Simulator::Run(double duration_s) {
  // The end time is computed even when duration_s is zero or negative, but the loop condition
  // ignores it then; for 2.5 seconds it is now plus 2500 ms.
  Clock::time_point end = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(duration_s * 1000));
  while (!g_stop && (duration_s <= 0 || Clock::now() < end)) {
    Clock::time_point now = Clock::now();
    Tick(now);
    // Rebuilt every turn because Tick may rebind sockets; slot 0 is listen_ and device i sits at
    // slot i + 1.
    std::vector<pollfd> fds{{listen_, POLLIN, 0}};
    for (const Device& d : devices_) fds.push_back({d.snmp_socket, POLLIN, 0});
    // The 10 ms timeout bounds how late Tick sees a due answer, comeback or announcement; a
    // timeout or an error such as an interrupting signal just starts the next turn, which rechecks
    // g_stop.
    if (poll(fds.data(), fds.size(), 10) <= 0) continue;
    if (fds[0].revents & POLLIN) Receive();
    for (size_t i = 0; i < devices_.size(); ++i)
      if ((fds[i + 1].revents & POLLIN) && devices_[i].snmp_socket == fds[i + 1].fd) agent_.Receive(devices_[i]);
  }
}

void Simulator::Tick(Clock::time_point now) {
  for (Device& d : devices_) {
    // back_at marks a device in reboot; once it passes, the staged address settings become live
    // values, so until then the device keeps its old address.
    if (d.back_at && now >= *d.back_at) {
      d.back_at.reset();
      for (auto& [key, value] : d.staged) d.values[key] = value;
      d.staged.clear();
      // Rebinding is what moves both sockets to the new address; the state is then rewritten with
      // it.
      BindDeviceSocket(d);
      BindSnmpSocket(d);
      // The state is on disk before the line that says so, for whoever
      // waits on the log and then reads the state.
      WriteState(devices_);
      Log("back %s at %s", d.Get("mac").c_str(), d.Get("ip").c_str());
    }
    // Only clears the marker and logs it; whether the link is down is decided by LinkDown.
    if (d.link_up_at && !d.LinkDown(now)) {
      d.link_up_at.reset();
      Log("link up %s", d.Get("mac").c_str());
    }
    if (d.announce && !d.Silent(now) && now >= d.next_announce) {
      Announce(d);
      // Counting the interval from now rather than from the previous deadline means a delayed
      // announcement does not cause a burst of catch-up sends.
      d.next_announce = now + DeviceTime(d.announce_ms);
    }
  }
  // i is advanced only when nothing is erased, so due answers leave in the order they were queued.
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].when <= now) {
      // Copied out before erase, which would invalidate a reference into pending_.
      Pending p = pending_[i];
      pending_.erase(pending_.begin() + static_cast<long>(i));
      Send(*p.device, p.datagram, p.to);
    } else {
      ++i;
    }
  }
}

void Simulator::Announce(Device& d) {
  Bytes out = Header(kAnnounce, 0, kDone, d.mac);
  for (const char* key : kAnnounceKeys) {
    const Variable* v = VariableByKey(key);
    PutItem(out, *v, EncodeValue(v->type, d.Get(key)), true);
  }
  FinishLength(out);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kAnnouncePort);
  to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  // A lost announcement still counts as sent, because Tick sets the next deadline regardless.
  if (Lost("announcement", d.Get("mac"))) return;
  sendto(d.socket, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

void Simulator::Receive() {
  uint8_t buffer[65536];
  sockaddr_in from{};
  socklen_t from_length = sizeof from;
  ssize_t n = recvfrom(listen_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
  // A lost request is dropped for every device at once, before it is even parsed.
  if (n <= 0 || Lost("request", "", false)) return;
  auto request = ParseRequest(buffer, static_cast<size_t>(n));
  if (!request) {
    Log("drop malformed datagram of %zd bytes", n);
    return;
  }
  Clock::time_point now = Clock::now();
  // A MAC of all 0xFF bytes addresses every device, so each non-silent device answers the same
  // request.
  bool broadcast = std::all_of(request->mac.begin(), request->mac.end(), [](uint8_t b) { return b == 0xFF; });
  for (Device& d : devices_) {
    if (!broadcast && request->mac != d.mac) continue;
    if (d.Silent(now)) {
      Log("silent %s (%s)", d.Get("mac").c_str(), d.back_at ? "rebooting" : "link down");
      continue;
    }
    // The raw datagram goes along so Authenticated can check the digest over the bytes as
    // received.
    Answer(d, *request, buffer, static_cast<size_t>(n), from);
  }
}

void Simulator::Answer(Device& d, const Request& r, const uint8_t* raw, size_t raw_length, const sockaddr_in& from) {
  const std::string mac = d.Get("mac");
  // With no_answer the command is not applied at all, not just left unanswered.
  if (d.faults.no_answer) {
    Log("ignore command %u seq %u at %s", r.command, r.sequence, mac.c_str());
    return;
  }
  uint8_t status = kDone;
  Bytes body;
  switch (r.command) {
    case kDiscover: {
      // Devices already heard are listed in the request; they stay quiet.
      for (const Item& item : r.items)
        if (item.id == 1 && item.selector == "0007" && item.value == d.mac) {
          Log("discover seq %u: %s already known", r.sequence, mac.c_str());
          return;
        }
      for (const char* key : kDiscoverKeys) {
        const Variable* v = VariableByKey(key);
        PutItem(body, *v, EncodeValue(v->type, d.Get(key)), false);
      }
      Log("discover seq %u: answer %s", r.sequence, mac.c_str());
      break;
    }
    case kGet:
      if (!Authenticated(d, r, raw, raw_length)) {
        status = kPasswordError;
        break;
      }
      // Unknown variables are skipped rather than reported, so the answer may carry fewer items
      // than were asked for.
      for (const Item& item : r.items) {
        const Variable* v = FindVariable(item.id, item.selector);
        if (!v) continue;
        PutItem(body, *v, EncodeValue(v->type, d.Get(v->key)), false);
      }
      Log("get seq %u at %s: %zu items", r.sequence, mac.c_str(), r.items.size());
      break;
    case kSet:
      if (!Authenticated(d, r, raw, raw_length)) {
        status = kPasswordError;
        break;
      }
      // Only a set naming lose_set_name uses up one lost request, and a lost set leaves the device
      // unchanged.
      if (d.faults.lose_set_requests > 0 && std::any_of(r.items.begin(), r.items.end(), [&d](const Item& item) {
            const Variable* v = FindVariable(item.id, item.selector);
            return v && d.faults.lose_set_name == v->key;
          })) {
        --d.faults.lose_set_requests;
        Log("lose set of %s seq %u at %s", d.faults.lose_set_name.c_str(), r.sequence, mac.c_str());
        return;
      }
      status = ApplySet(d, r);  // may take the link down
      // This fault applies the staged addresses at once and reboots; the sockets move only when
      // Tick sees the reboot end.
      if (d.faults.no_answer_setip && !d.staged.empty()) {
        for (auto& [key, value] : d.staged) d.values[key] = value;
        d.staged.clear();
        d.Reboot();
        WriteState(devices_);
        Log("ignore set-ip seq %u at %s (took it, rebooting)", r.sequence, mac.c_str());
        return;
      }
      // Written even when ApplySet refused, since items before a refused one may already be
      // stored.
      WriteState(devices_);
      if (d.LinkDown(Clock::now())) {
        Log("lose answer to set seq %u at %s (link down)", r.sequence, mac.c_str());
        return;
      }
      if (d.faults.no_answer_reboot && d.back_at) {
        Log("ignore command %u seq %u at %s (rebooting)", r.command, r.sequence, mac.c_str());
        return;
      }
      break;
    default:
      status = kBadCommand;
      break;
  }
  // These overrides come after the command ran, so a set is still applied while its answer reports
  // a failure.
  if (d.faults.password_error) status = kPasswordError;
  // A negative status means the fault is off; any other value replaces the status byte.
  if (d.faults.status >= 0) status = static_cast<uint8_t>(d.faults.status);
  // A failing answer carries the header only.
  if (status != kDone) {
    body.clear();
    Log("status %u to command %u seq %u at %s", status, r.command, r.sequence, mac.c_str());
  }

  // The set has already changed and saved the device by now; only its answer is dropped.
  if (r.command == kSet && d.faults.drop_set_answers > 0) {
    bool writes = false;
    for (const Item& item : r.items) {
      const Variable* v = FindVariable(item.id, item.selector);
      writes = writes || (v && d.faults.drop_set_name == v->key);
    }
    if (writes) {
      --d.faults.drop_set_answers;
      Log("drop answer to set of %s seq %u at %s", d.faults.drop_set_name.c_str(), r.sequence, mac.c_str());
      return;
    }
  }
  // Discover answers are never counted against drop_answers.
  if (r.command != kDiscover && d.faults.drop_answers > 0) {
    --d.faults.drop_answers;
    Log("drop answer to command %u seq %u at %s", r.command, r.sequence, mac.c_str());
    return;
  }
  Bytes answer_mac = d.mac;
  // Flips the lowest bit of the last byte, so a MAC ending in 0x10 is answered as 0x11.
  if (d.faults.wrong_mac) answer_mac[5] ^= 0x01;
  Bytes out = Header(r.command, r.sequence, status, answer_mac);
  out.insert(out.end(), body.begin(), body.end());
  FinishLength(out);
  // Applied after FinishLength so the change is not overwritten; the byte wraps from 255 to 0.
  if (d.faults.bad_length) out[7] = static_cast<uint8_t>(out[7] + 1);
  if (d.faults.garbage) {
    for (size_t i = kHeaderSize; i < out.size(); ++i) out[i] = static_cast<uint8_t>(rand());
    if (out.size() > kHeaderSize) out[kHeaderSize] = 0xFF;  // selector length beyond the item
  }
  // delay_set_ms adds to the device's general delay only for set answers.
  const int extra = r.command == kSet ? d.faults.delay_set_ms : 0;
  if (extra > 0) Log("delay answer to set seq %u at %s by %d ms", r.sequence, mac.c_str(), extra);
  Schedule(d, out, from, extra);
  // The copy is queued for the same moment, and each copy passes through Lost on its own in Send.
  if (d.faults.duplicate) Schedule(d, out, from, extra);
}

// A device with a password takes only requests signed with it (HMAC-MD5);
// a factory-fresh one, without a password, takes any.
bool Simulator::Authenticated(const Device& d, const Request& r, const uint8_t* raw, size_t raw_length) {
  const std::string password = d.Get("password");
  return password.empty() || (r.authenticated && DigestMatches(raw, raw_length, password));
}

uint8_t Simulator::ApplySet(Device& d, const Request& r) {
  // Refuses the whole set before anything is written if any item turns "snmp_status" to "0".
  if (d.faults.keep_snmp_on && std::any_of(r.items.begin(), r.items.end(), [](const Item& item) {
        const Variable* v = FindVariable(item.id, item.selector);
        return v && std::string(v->key) == "snmp_status" && DecodeValue(v->type, item.value) == "0";
      })) {
    Log("set at %s: keeps SNMP on", d.Get("mac").c_str());
    return kNotDone;
  }
  bool reboot = false, silenced = false, switchedOff = false;
  // Items are checked and applied one at a time, so when a later item is refused with kNotDone,
  // the earlier ones stay stored or staged.
  for (const Item& item : r.items) {
    const Variable* v = FindVariable(item.id, item.selector);
    if (!v || !v->writable) {
      Log("set at %s: variable %u/%s not writable", d.Get("mac").c_str(), item.id, item.selector.c_str());
      return kNotDone;
    }
    if (!SizeFits(v->type, item.value.size())) {
      Log("set at %s: %zu bytes for a value of type %u", d.Get("mac").c_str(), item.value.size(), v->type);
      return kNotDone;
    }
    std::string text = DecodeValue(v->type, item.value);
    std::string key = v->key;
    silenced = silenced || d.SilencedBy(key, key, text);
    if (key == "ip" || key == "netmask" || key == "gateway") {
      // An address setting whose decoded text is empty is refused.
      if (text.empty()) return kNotDone;
      // other_ip replaces the requested address, so after the reboot the device comes back
      // somewhere other than asked.
      if (key == "ip" && !d.faults.other_ip.empty()) text = d.faults.other_ip;
      d.staged[key] = text;
    } else if (key == "reboot") {
      // A later reboot item overrides an earlier one, so "0" after "1" cancels the reboot.
      reboot = text == "1";
    } else if (key == "save" || key == "apply") {
      // Staged address settings are kept until the reboot.
    } else {
      d.values[key] = text;
      switchedOff = switchedOff || (key == "snmp_status" && text == "0");
    }
    Log("set %s %s = %s", d.Get("mac").c_str(), key.c_str(), text.c_str());
  }
  // Communities are reset only when this very set switched SNMP off.
  if (switchedOff && d.faults.off_resets_communities) {
    d.values["read_community"] = "public";
    d.values["write_community"] = "private";
    Log("set at %s: SNMP off resets the communities", d.Get("mac").c_str());
  }
  if (reboot) d.Reboot();
  if (silenced) d.LinkDownAfterSet();
  return kDone;
}

void Simulator::Schedule(Device& d, const Bytes& datagram, const sockaddr_in& to, int extraMs) {
  // delay_ms applies to every answer from the device, and extraMs comes on top.
  pending_.push_back({Clock::now() + DeviceTime(d.faults.delay_ms + extraMs), &d, datagram, to});
}

void Simulator::Send(Device& d, const Bytes& datagram, const sockaddr_in& to) {
  // The link is checked at send time, so a link that drops during the delay loses the queued
  // answer.
  if (d.LinkDown(Clock::now())) {
    Log("lose answer at %s (link down)", d.Get("mac").c_str());
    return;
  }
  if (Lost("answer", d.Get("mac"))) return;
  // Sending from the device's socket gives the answer the device's address and request port as its
  // source.
  sendto(d.socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

}  // namespace apsim
