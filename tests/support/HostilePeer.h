// A peer on the LAN that no one should trust, for tests inside a private
// network namespace: it answers every QUAV Discover with records no device
// could have (a MAC of Z digits, the broadcast address, a netmask with a hole
// in it, the broadcast address of its own subnet), a location that breaks
// lines, a refusal status, one sound record (0A0B0C0D0E01 at 10.250.0.201)
// and two sound hosts of a /16 whose last parts are 255 and 0 (0A0B0C0D0E08
// at 10.1.0.255, 0A0B0C0D0E09 at 10.1.1.0), and every 100 ms it announces that device as the Master of
// a group named "Lobby\r\nEvil". It shares the request port with apsim.
//
// Flood(n, ahead) has it announce n distinct MACs that no device has (17-byte
// texts "ZZ:..."), each once, as fast as the receiver takes them in: never
// more than `ahead` beyond the count it last reported (Received), so that
// the kernel drops none of them however loaded the machine is.
//
// Forge(n, announce, answer) has it stand for n devices that pass every
// check (distinct MACs 0252490xxxxx, host addresses of 10.0.0.0/8, model
// "RIZ-4410", each Master of a group of its own name): each announces itself
// once to port 55000, and each answers the last Discover heard before and
// every Discover after, where it does not name its MAC (an earlier
// Discover's answers not yet sent are dropped for the newer). Both go out as fast as the receiving socket takes them: never more
// than a quarter of its buffer waiting in it, so that the kernel drops none.
// ForgeOnDiscover(n) starts a forgery of announcements only when the next
// Discover comes, as an attacker would at the start of a scan.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class HostilePeer {
 public:
  HostilePeer();
  ~HostilePeer();
  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;
  bool bound() const { return bound_; }
  // Starts a flood of `macs` announcements (the MACs of an earlier flood again).
  void Flood(int macs, int ahead);
  // The receiver has taken in `count` announcements (and perhaps more besides).
  void Received(int count) { received_ = count; }
  // How many announcements of the flood have gone out.
  int Flooded() const { return flooded_; }

  // Starts forging `devices` devices (the same MACs as an earlier forgery).
  void Forge(int devices, bool announce, bool answer);
  // Forge(devices, true, false) once the next Discover is heard.
  void ForgeOnDiscover(int devices) { forgeOnDiscover_ = devices; }
  // The forged announcements and Discover answers that have gone out.
  int ForgedAnnounced() const { return announced_; }
  int ForgedAnswered() const { return answered_; }
  // The MAC (12 upper-case hex digits) of the i-th forged device.
  static std::string ForgedMac(int i);
  // A Discover the peer heard: its size and the MACs it named, in order.
  struct Discover {
    int bytes;
    std::vector<std::string> named;
  };
  std::vector<Discover> Discovers() const;

 private:
  void Serve();
  int FloodBurst() const;
  // The address and port of the asker come in network order.
  void Heard(const uint8_t* request, int length, uint32_t address, uint16_t port);
  // Sends what the receiving sockets have room for; how many went out.
  int ForgeBurst();
  int RoomAt(uint16_t port) const;

  int socket_ = -1;
  bool bound_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> flood_{0};
  std::atomic<int> flooded_{0};
  std::atomic<int> ahead_{0};
  std::atomic<int> received_{0};
  // The forgery; the answer stream belongs to the peer's thread.
  std::atomic<int> forged_{0};
  std::atomic<int> forgeOnDiscover_{0};
  std::atomic<bool> forgeAnnounce_{false}, forgeAnswer_{false};
  std::atomic<int> announced_{0}, answered_{0};
  std::atomic<bool> answerLastHeard_{false};
  long forgeWaitLimit_ = 0;
  struct AnswerStream {
    bool open = false;
    uint8_t sequence = 0;
    uint32_t address = 0;  // network order
    uint16_t port = 0;     // network order
    int next = 0;
    std::set<std::string> named;
  } stream_, lastHeard_;
  mutable std::mutex heardLock_;
  std::vector<Discover> heard_;
  std::thread thread_;
};
