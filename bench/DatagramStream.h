// A stream of datagrams at one UDP address, for the benchmarks that measure
// what such a stream does to the thread that reads it: N threads, each from
// a loopback socket of its own, send a pool of datagrams round and round as
// fast as they can for a given time, and count the sends that succeeded
// (the kernel drops what the receiving socket has no room for).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "LoopbackUdp.h"
#include "Oid.h"
#include "Pdu.h"
#include "SnmpMessage.h"
#include "Vb.h"

namespace bench {

using RealClock = std::chrono::steady_clock;
using Datagram = std::vector<unsigned char>;

inline double MsBetween(RealClock::time_point from, RealClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Distinct datagrams a stream cycles through.
constexpr int kStreamPoolSize = 256;

// SNMP v1 Responses to requests that were never made: they pass every check
// of the decoder and fail only the lookup of their request id, which is
// 100000 and up (a session's ids run 1000..32767).
inline std::vector<Datagram> StrayResponses() {
  std::vector<Datagram> pool;
  for (int i = 0; i < kStreamPoolSize; ++i) {
    Pdu pdu;
    Vb vb{Oid("1.3.6.1.2.1.1.5.0")};
    vb.set_value("ap-lobby");
    pdu += vb;
    pdu.set_type(sNMP_PDU_RESPONSE);
    set_request_id(&pdu, 100000 + static_cast<unsigned long>(i));
    SnmpMessage message;
    if (message.load(pdu, OctetStr("public"), version1) != 0) return {};
    pool.emplace_back(message.data(), message.data() + message.len());
  }
  return pool;
}

// The stream starts a moment after it is made (`start`) and its senders stop
// at `end`. An empty pool is no stream: only its times.
class DatagramStream {
 public:
  DatagramStream(const std::vector<Datagram>& pool, int threads, const sockaddr_in& to, double seconds)
      : start(RealClock::now() + std::chrono::milliseconds(50)),
        end(start + std::chrono::microseconds(static_cast<long long>(seconds * 1e6))) {
    if (pool.empty()) return;
    for (int t = 0; t < threads; ++t) {
      senders_.push_back(std::make_unique<LoopbackUdp>());
      const SOCKET sock = senders_.back()->sock;
      threads_.emplace_back([this, &pool, sock, to, t] {
        std::this_thread::sleep_until(start);
        long long sent = 0;
        size_t next = static_cast<size_t>(t) * 7;
        for (unsigned long long tries = 0;; ++tries) {
          // The clock is read now and then only: the sends are what counts.
          if ((tries & 63) == 0 && RealClock::now() >= end) break;
          const Datagram& d = pool[next++ % pool.size()];
          if (sendto(sock, reinterpret_cast<const char*>(d.data()), static_cast<int>(d.size()), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(d.size()))
            ++sent;
        }
        sent_ += sent;
      });
    }
  }
  ~DatagramStream() { Join(); }
  DatagramStream(const DatagramStream&) = delete;
  DatagramStream& operator=(const DatagramStream&) = delete;

  void Join() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  bool streaming() const { return !senders_.empty(); }
  double PerSecond() const { return static_cast<double>(sent_.load()) / (MsBetween(start, end) / 1000); }

  const RealClock::time_point start, end;

 private:
  std::vector<std::unique_ptr<LoopbackUdp>> senders_;
  std::vector<std::thread> threads_;
  std::atomic<long long> sent_{0};
};

}  // namespace bench
