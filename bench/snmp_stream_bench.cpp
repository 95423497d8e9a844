// How long a stream of datagrams at the SNMP session's socket holds the
// calling thread, beside the same stream at the scan's QUAV socket. N sender
// threads (3 unless told) stream datagrams at the socket as fast as they can
// for S seconds (3 unless told) from 127.0.0.1: well-formed SNMP v1 Response
// messages whose request ids no request has (100000 and up; the session's
// run 1000..32767); random bytes of the same length; SNMPv3 Gets to the
// session's own engine from a user it knows (MD5, authNoPriv) whose
// authentication bytes are no digest of the message, so that the security
// model works out the HMAC of each and refuses it, in two runs: marked
// reportable, each to be answered with a usmStatsWrongDigests report, and
// not, to be answered with nothing (msgIDs and request ids 100000 and up);
// and no stream at all, as the baseline. Meanwhile a v1 Get waits on a peer
// that never answers (a silent loopback socket), time-out 1 s (100 units of
// 10 ms), no retry. Every session runs the program's SNMPv3 engine (its
// engine id, boots 1, the user added), started after the session opens and
// stopped before it closes. For each stream it prints:
//
//  - when the synchronous Snmp::get returned, in ms after its start: its
//    time-out, about 1000 ms, unless a pass that reads until the socket is
//    empty keeps the time-out from being judged until the stream ends;
//  - with an asynchronous Get instead, run by SNMPProcessPendingEvents every
//    20 ms as the program's GUI timer runs it: the longest single call, and
//    when the time-out callback fired (ms after the Get's start); the calls
//    go on until the stream has ended, so that the longest covers all of it;
//  - for each of the two Gets, the reports the session sent back while it
//    was measured (sends that succeeded; any that failed are told apart),
//    and that count per second of stream: the session reads its socket only
//    while a request of its own waits (here the Get, until its time-out
//    about 1 s in), in the synchronous Get or in a call of
//    SNMPProcessPendingEvents, and only a reportable SNMPv3 message that it
//    refuses earns a report;
//  - the same stream at the scan's listen socket (UDP 55000, as the scan's
//    listen task sets it up, with an announcement listen pending), its
//    client driven by this thread's messages as the program's loop drives
//    it: the longest single call of its receive-notice handler and of its
//    timer handler, each timed around its dispatch.
//
// Each time comes with the calling thread's CPU time in it: the rest it
// waited for a CPU, which the senders keep busy in the kernel. Below each
// figure is the send rate the sender threads achieved (sends that succeeded
// per second; the kernel drops what the socket has no room for), to set
// beside what one host on a gigabit LAN can send: about a million such
// datagrams a second (printed for both sizes of datagram; 1.1 million for a
// 45-byte one).
//
// Each measurement gets a session (or a client) and a stream of its own, so
// that none starts with what the last one left in its socket. The QUAV port
// is fixed: that part runs only inside a private network (tools/netns-run)
// and is skipped outside one. From a release tree without sanitizers:
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTRELLIAN_BENCH=ON -DTRELLIAN_TESTS=OFF
//   cmake --build build/release -j3 --target snmp_stream_bench
//   tools/netns-run build/release/bin/snmp_stream_bench [--seconds S] [--threads N] 2>/dev/null
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AlQUAVClient.h"
#include "DatagramStream.h"
#include "AnnouncementListen.h"
#include "CVHException.h"
#include "EventList.h"
#include "LoopbackUdp.h"
#include "Snmp.h"
#include "SnmpMessage.h"
#include "SnmpSession.h"
#include "mp_v3.h"
#include "snmp_pdu.h"
#include "usm_v3.h"

namespace {

using bench::Datagram;
using bench::DatagramStream;
using bench::MsBetween;
using Clock = bench::RealClock;

constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
constexpr unsigned long kTimeoutUnits = 100;  // 1 s
constexpr int kTimerMs = 20;                  // the GUI timer that runs the asynchronous requests

// The session's SNMPv3 engine: the program's engine id, and the user the
// SNMPv3 streams name (MD5, authNoPriv), known to it.
constexpr unsigned int kEngineBoots = 1;
constexpr const char* kV3User = "streamer";
constexpr const char* kV3AuthPass = "streamer-auth";

// The calling thread's CPU time: a long call's CPU time tells its own work
// from a wait for a CPU on a loaded machine.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::vector<Datagram> RandomBytes(size_t length) {
  std::mt19937 random(20240611);
  std::vector<Datagram> pool(bench::kStreamPoolSize, Datagram(length));
  for (Datagram& d : pool)
    for (unsigned char& byte : d) byte = static_cast<unsigned char>(random());
  return pool;
}

bool AppendOctets(std::vector<unsigned char>& out, const std::string& text) {
  return v3AppendElement(out, 0x04, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The scoped PDU of a Get of sysName with that request id, for `engine`'s
// default context; empty when it cannot be encoded.
std::vector<unsigned char> ScopedGet(const std::string& engine, uint32_t requestId) {
  std::unique_ptr<snmp_pdu, void (*)(snmp_pdu*)> pdu(snmp_pdu_create(sNMP_PDU_GET), snmp_free_pdu);
  const SmiUINT32 name[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
  SmiVALUE null{};
  null.syntax = sNMP_SYNTAX_NULL;
  if (!pdu || !snmp_add_var(pdu.get(), name, 9, &null)) return {};
  pdu->reqid = requestId;
  unsigned char encoded[256];
  int room = sizeof encoded;
  const unsigned char* end = snmp_build_pdu(encoded, &room, pdu.get());
  std::vector<unsigned char> content, scoped;
  if (!end || !AppendOctets(content, engine) || !AppendOctets(content, "")) return {};
  content.insert(content.end(), static_cast<const unsigned char*>(encoded), end);
  if (!v3AppendSequence(scoped, content)) return {};
  return scoped;
}

// An SNMPv3 Get to the session's own engine from the user it knows, whose
// twelve authentication bytes are no digest of it: the user-based security
// model works out its HMAC and refuses it, and answers it with a
// usmStatsWrongDigests report when it is marked reportable. Its msgID and
// request id are `id`. Empty when it cannot be encoded.
Datagram WrongDigestGet(int32_t id, bool reportable) {
  const unsigned char flags = reportable ? 0x05 : 0x01;  // authNoPriv
  const std::string wrongDigest(12, 'Z');
  const std::vector<unsigned char> scoped = ScopedGet(SnmpLocalEngineId, static_cast<uint32_t>(id));
  std::vector<unsigned char> global, globalSeq, params, paramsSeq, content, whole;
  const bool ok = !scoped.empty() && v3AppendInt(global, id) && v3AppendInt(global, SNMP_MAX_DATAGRAM) &&
                  v3AppendElement(global, 0x04, &flags, 1) && v3AppendInt(global, SNMP_SECURITY_MODEL_USM) &&
                  v3AppendSequence(globalSeq, global) && AppendOctets(params, SnmpLocalEngineId) &&
                  v3AppendInt(params, kEngineBoots) && v3AppendInt(params, 0) && AppendOctets(params, kV3User) &&
                  AppendOctets(params, wrongDigest) && AppendOctets(params, "") &&
                  v3AppendSequence(paramsSeq, params) && v3AppendInt(content, 3);
  if (!ok) return {};
  content.insert(content.end(), globalSeq.begin(), globalSeq.end());
  if (!v3AppendElement(content, 0x04, paramsSeq.data(), paramsSeq.size())) return {};
  content.insert(content.end(), scoped.begin(), scoped.end());
  if (!v3AppendSequence(whole, content)) return {};
  return whole;
}

// msgIDs and request ids from 100000, as no request of the session's has.
std::vector<Datagram> WrongDigestGets(bool reportable) {
  std::vector<Datagram> pool;
  for (int i = 0; i < bench::kStreamPoolSize; ++i) {
    pool.push_back(WrongDigestGet(100000 + i, reportable));
    if (pool.back().empty()) return {};
  }
  return pool;
}

// The frames of a gigabit Ethernet a second for a UDP payload of `bytes`:
// UDP, IP and Ethernet headers and the frame check, at least the 64-byte
// frame, plus preamble and the gap between frames.
double GigabitFramesPerSecond(size_t bytes) {
  const double frame = std::max<double>(static_cast<double>(bytes) + 8 + 20 + 14 + 4, 64);
  return 1e9 / 8 / (frame + 8 + 12);
}

// The stream at 127.0.0.1:port.
std::unique_ptr<DatagramStream> StreamAt(const std::vector<Datagram>& pool, int threads, unsigned short port,
                                         double seconds) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  return std::make_unique<DatagramStream>(pool, threads, to, seconds);
}

void PrintRate(const DatagramStream& stream) {
  if (stream.streaming()) std::printf("    send rate meanwhile                  %10.0f datagrams/s\n", stream.PerSecond());
}

// The reports the session's SNMPv3 engine sent, counted on their way out;
// each leaves as the library's own sender sends it.
struct ReportCount {
  long long sent = 0, failed = 0;
};
ReportCount g_reports;

int CountAndSendReport(Snmp* session, unsigned char* bytes, unsigned int length, const UdpAddress& to,
                       bool to_notify_socket) {
  const int status = snmp_send_report(session, bytes, length, to, to_notify_socket);
  ++(status == SNMPv3_MP_OK ? g_reports.sent : g_reports.failed);
  return status;
}

void PrintReports(const DatagramStream& stream) {
  std::printf("    reports the session sent             %10lld  (%.0f a second of stream", g_reports.sent,
              static_cast<double>(g_reports.sent) / (MsBetween(stream.start, stream.end) / 1000));
  if (g_reports.failed) std::printf("; %lld more failed to send", g_reports.failed);
  std::printf(")\n");
}

struct Session {
  int status = SNMP_CLASS_INTERNAL_ERROR;
  Snmp snmp{status, UdpAddress("127.0.0.1/0")};

  unsigned short Port() const {
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(static_cast<SOCKET>(snmp.get_socket()), reinterpret_cast<sockaddr*>(&local), &length) != 0)
      return 0;
    return ntohs(local.sin_port);
  }
};

// The session's SNMPv3 engine, started as the program starts it, with the
// user the SNMPv3 streams name, and the counting report sender in place of
// the one the session installed; stopped before the session closes.
struct V3Engine {
  explicit V3Engine(Snmp& session) {
    if (mpInit(&session, OctetStr(SnmpLocalEngineId), kEngineBoots) != SNMPv3_MP_OK) return;
    mpSetReportSender(CountAndSendReport);
    g_reports = {};
    started = usmAddUserName(OctetStr(kV3User), SNMP_AUTHPROTOCOL_HMACMD5, SNMP_PRIVPROTOCOL_NONE,
                             OctetStr(kV3AuthPass), OctetStr()) == SNMPv3_USM_OK;
  }
  ~V3Engine() { mpFinish(); }
  V3Engine(const V3Engine&) = delete;
  V3Engine& operator=(const V3Engine&) = delete;

  bool started = false;
};

CTarget SilentTarget(const LoopbackUdp& silent) {
  CTarget target(UdpAddress(silent.address().c_str()), "public", "private");
  target.set_version(version1);
  target.set_timeout(kTimeoutUnits);
  target.set_retry(0);
  return target;
}

Pdu OneGet() {
  Pdu pdu;
  pdu += Vb(Oid(kSysName));
  return pdu;
}

// A Get to the silent peer from a session of its own, the stream at that
// session's socket: once made, the stream has started (unless the session
// did not open or its engine did not start).
struct WaitingGet {
  WaitingGet(const std::vector<Datagram>& pool, int threads, double seconds) {
    if (!Opened() || !engine.started) return;
    stream = StreamAt(pool, threads, session.Port(), seconds);
    std::this_thread::sleep_until(stream->start);
  }
  bool Opened() const { return session.status == 0 && session.Port() != 0; }
  // Says so when the session did not open or its engine did not start.
  bool Ready() const {
    if (!Opened()) std::printf("    the session did not open (%d)\n", session.status);
    else if (!engine.started) std::printf("    the session's SNMPv3 engine did not start\n");
    return Opened() && engine.started;
  }

  LoopbackUdp silent;
  Session session;
  V3Engine engine{session.snmp};
  CTarget target = SilentTarget(silent);
  Pdu pdu = OneGet();
  std::unique_ptr<DatagramStream> stream;
};

bool SynchronousGet(const std::vector<Datagram>& pool, int threads, double seconds) {
  WaitingGet get(pool, threads, seconds);
  if (!get.Ready()) return false;
  DatagramStream& stream = *get.stream;
  const Clock::time_point start = Clock::now();
  const double startCpu = ThreadCpuMs();
  const int status = get.session.snmp.get(get.pdu, get.target);
  const double ms = MsBetween(start, Clock::now());
  const double cpu = ThreadCpuMs() - startCpu;
  stream.Join();
  std::printf("  synchronous Snmp::get returned after   %10.1f ms  (%d: %s; %.1f ms on the CPU)\n", ms, status,
              Snmp::error_msg(status), cpu);
  PrintReports(stream);
  PrintRate(stream);
  return true;
}

struct AsyncOutcome {
  bool fired = false;
  int status = 0;
  Clock::time_point at;
};

void TakeOutcome(int status, Snmp*, Pdu&, SnmpTarget&, void* data) {
  AsyncOutcome* outcome = static_cast<AsyncOutcome*>(data);
  if (outcome->fired) return;
  outcome->fired = true;
  outcome->status = status;
  outcome->at = Clock::now();
}

bool AsynchronousGet(const std::vector<Datagram>& pool, int threads, double seconds) {
  AsyncOutcome outcome;  // outlives the session, which may call back as it closes
  WaitingGet get(pool, threads, seconds);
  if (!get.Ready()) return false;
  DatagramStream& stream = *get.stream;
  const Clock::time_point start = Clock::now();
  const int sent = get.session.snmp.get(get.pdu, get.target, TakeOutcome, &outcome);
  if (sent != 0) {
    std::printf("    the Get did not start (%d: %s)\n", sent, Snmp::error_msg(sent));
    return false;
  }
  // A timer does not pile up ticks behind a long handler: an overdue one
  // comes once, at once, and the period goes on from there.
  const Clock::time_point giveUp = stream.end + std::chrono::seconds(15);
  Clock::time_point tick = start + std::chrono::milliseconds(kTimerMs);
  double longest = 0, longestCpu = 0;
  int calls = 0;
  for (;;) {
    std::this_thread::sleep_until(tick);
    const Clock::time_point before = Clock::now();
    const double beforeCpu = ThreadCpuMs();
    SNMPProcessPendingEvents();
    const Clock::time_point after = Clock::now();
    if (MsBetween(before, after) > longest) {
      longest = MsBetween(before, after);
      longestCpu = ThreadCpuMs() - beforeCpu;
    }
    ++calls;
    if ((outcome.fired && after >= stream.end) || after >= giveUp) break;
    tick += std::chrono::milliseconds(kTimerMs);
    if (tick < after) tick = after;
  }
  stream.Join();
  std::printf("  asynchronous Get, SNMPProcessPendingEvents every %d ms (%d calls):\n", kTimerMs, calls);
  std::printf("    longest single call                  %10.1f ms  (%.1f ms of it on the CPU)\n", longest, longestCpu);
  if (outcome.fired)
    std::printf("    time-out callback fired after        %10.1f ms  (%d: %s)\n", MsBetween(start, outcome.at),
                outcome.status, Snmp::error_msg(outcome.status));
  else
    std::printf("    time-out callback fired after            NEVER  (not within %.0f ms)\n",
                MsBetween(start, giveUp));
  PrintReports(stream);
  PrintRate(stream);
  return true;
}

struct HandlerTimes {
  int calls = 0;
  double longest = 0, longestCpu = 0;
  void Add(double ms, double cpu) {
    ++calls;
    if (ms > longest) {
      longest = ms;
      longestCpu = cpu;
    }
  }
  void Print(const char* what) const {
    if (calls == 0)
      std::printf("    longest %-28s        --      (no calls)\n", what);
    else
      std::printf("    longest %-28s %10.1f ms  (%.1f ms of it on the CPU; %d calls)\n", what, longest, longestCpu,
                  calls);
  }
};

void CountReport(VhQUAVError*, basicVarList*, void* user) { ++*static_cast<int*>(user); }

bool QuavListen(const std::vector<Datagram>& pool, int threads, double seconds) {
  int reports = 0;
  HandlerTimes receive, timer;
  std::unique_ptr<DatagramStream> stream;
  try {
    AlQUAVClient client;
    AnnouncementListen announcements(client);
    client.StartListen();
    // Pending for the whole stream: the scan's listen lasts 20 s.
    const unsigned long pending = std::max(2000UL, static_cast<unsigned long>((seconds + 10) * 100));
    client.Listen(QUAV_LISTEN_PORT, "FFFFFFFFFFFF", &announcements.list, CountReport, pending, &reports, 0, "");
    stream = StreamAt(pool, threads, static_cast<unsigned short>(QUAV_LISTEN_PORT), seconds);
    // Pumped as the program's loop pumps, until the stream has ended and the
    // socket's leftovers have been taken in; the queue need not empty by then.
    const Clock::time_point until = stream->end + std::chrono::milliseconds(200);
    const Clock::time_point giveUp = stream->end + std::chrono::seconds(15);
    for (;;) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const Clock::time_point before = Clock::now();
        const double beforeCpu = ThreadCpuMs();
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        const double ms = MsBetween(before, Clock::now());
        const double cpu = ThreadCpuMs() - beforeCpu;
        if (msg.hwnd == client.m_hWnd && msg.message == WM_QUAV_RECV) receive.Add(ms, cpu);
        if (msg.hwnd == client.m_hWnd && msg.message == WM_TIMER) timer.Add(ms, cpu);
      } else {
        if (Clock::now() >= until) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      }
      if (Clock::now() >= giveUp) break;
    }
    stream->Join();
    client.StopListen();
    client.CancelAll();
  } catch (CVHException* e) {
    std::printf("    the QUAV client could not be set up (%d: %s)\n", e->GetCode(), e->GetMessage().GetString());
    delete e;
    return false;
  }
  std::printf("  QUAV listen socket (port %d), an announcement listen pending:\n", QUAV_LISTEN_PORT);
  receive.Print("receive-notice handler call");
  timer.Print("timer handler call");
  std::printf("    answers reported                     %10d\n", reports);
  PrintRate(*stream);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  int threads = 3;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else
      usage = true;
  }
  if (usage || !(seconds > 0) || threads < 1) {
    std::fprintf(stderr, "usage: [tools/netns-run] %s [--seconds S] [--threads N]\n", argv[0]);
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  setenv("TRELLIAN_DISPLAY", "headless", 1);
  const char* netns = std::getenv("TRELLIAN_NETNS");
  const bool privateNetwork = netns && std::strcmp(netns, "inside") == 0;

  const std::vector<Datagram> responses = bench::StrayResponses();
  if (responses.empty()) {
    std::fprintf(stderr, "the Response messages could not be encoded\n");
    return 2;
  }
  const size_t bytes = responses.front().size();
  const std::vector<Datagram> noise = RandomBytes(bytes);
  const std::vector<Datagram> reportable = WrongDigestGets(true), unreportable = WrongDigestGets(false);
  if (reportable.empty() || unreportable.empty()) {
    std::fprintf(stderr, "the SNMPv3 messages could not be encoded\n");
    return 2;
  }
  const size_t v3Bytes = reportable.front().size();

  std::printf("%d sender threads, %.1f s per stream, on 127.0.0.1; %u CPUs\n", threads, seconds,
              std::thread::hardware_concurrency());
  std::printf("datagrams of %zu bytes: a gigabit LAN carries %.0f of them a second\n", bytes,
              GigabitFramesPerSecond(bytes));
  std::printf("SNMPv3 ones of %zu bytes: %.0f a second\n", v3Bytes, GigabitFramesPerSecond(v3Bytes));
  std::printf("the request: a v1 Get to a silent peer, time-out %lu ms, no retry\n", kTimeoutUnits * 10);
  if (!privateNetwork) std::printf("the QUAV listen port is fixed: that part runs only under tools/netns-run\n");

  const struct {
    const char* name;
    const std::vector<Datagram>* pool;
  } streams[] = {
      {"no stream", nullptr},
      {"SNMP v1 Responses to no request", &responses},
      {"random bytes", &noise},
      {"SNMPv3 Gets with a wrong digest, reportable", &reportable},
      {"SNMPv3 Gets with a wrong digest, not reportable", &unreportable},
  };
  bool ok = true;
  const std::vector<Datagram> none;
  for (const auto& s : streams) {
    const std::vector<Datagram>& pool = s.pool ? *s.pool : none;
    std::printf("\n%s:\n", s.name);
    ok = SynchronousGet(pool, threads, seconds) && ok;
    ok = AsynchronousGet(pool, threads, seconds) && ok;
    if (privateNetwork) ok = QuavListen(pool, threads, seconds) && ok;
  }
  return ok ? 0 : 1;
}
