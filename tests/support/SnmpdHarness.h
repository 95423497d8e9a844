// A private net-snmp agent for the tests: its own configuration and persistent
// data in a temporary folder, listening on 127.0.0.1 at a free port.
//
// Communities: "public" reads, "private" reads and writes the whole tree.
// SNMPv3 users (pass phrases "authpass123" / "privpass123"):
//   "noauth"  noAuthNoPriv, read-write
//   "authMD5" authNoPriv with MD5, "authSHA" authNoPriv with SHA
//   "privDES" authPriv with MD5 and DES
// Further configuration lines can be given to the constructor.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"

class SnmpdHarness {
 public:
  explicit SnmpdHarness(std::vector<std::string> extra_config = {});
  ~SnmpdHarness();
  SnmpdHarness(const SnmpdHarness&) = delete;
  SnmpdHarness& operator=(const SnmpdHarness&) = delete;

  // Starts the agent and waits until it answers; false with a reason otherwise.
  bool Start(std::string* error);
  void Stop();
  // Stops the agent and starts it again on the same port with these further
  // configuration lines (an `engineID` line gives it another engine, as a
  // device reset or replaced at the same address has).
  bool Restart(std::vector<std::string> extra_config, std::string* error);

  uint16_t port() const { return port_; }
  const char* host() const { return "127.0.0.1"; }
  std::string peer() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& folder() const { return dir_.path(); }

  // Runs one of net-snmp's command-line tools against this agent: `arguments`
  // is everything between the tool name and the agent address, `tail` what
  // follows it (OIDs, values). Returns the tool's standard output; `status`
  // receives its exit status.
  std::string RunTool(const std::string& tool, const std::string& arguments, const std::string& tail,
                      int* status = nullptr) const;

  // One agent per test program, started on first use; nullptr (and a gtest
  // failure) when it cannot start.
  static SnmpdHarness* Shared();
  // A second agent, with an engine of its own, started on first use as the
  // shared one is.
  static SnmpdHarness* Second();

 private:
  // The agent kept in `slot`, started on its first call; `label` names it in
  // the failure.
  struct Slot;
  static SnmpdHarness* StartedOnce(Slot& slot, const char* label);
  // Starts snmpd on `port` and waits until it answers; false when it exits
  // (the port was taken) or does not answer.
  bool StartOn(uint16_t port);

  TempDir dir_;
  std::vector<std::string> extra_config_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

// Runs a shell command and returns its standard output.
std::string RunCommand(const std::string& command, int* status = nullptr);
