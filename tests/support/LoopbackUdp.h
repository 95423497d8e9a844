#pragma once
// A UDP socket on 127.0.0.1, through the platform's sockets: on a free port
// unless told one. It only binds; the test reads, answers or stays silent.
#include <string>

#include "Winsock.h"

class LoopbackUdp {
 public:
  explicit LoopbackUdp(unsigned short port = 0);
  ~LoopbackUdp();
  LoopbackUdp(const LoopbackUdp&) = delete;
  LoopbackUdp& operator=(const LoopbackUdp&) = delete;

  // "127.0.0.1/<port>", as an SNMP target's address.
  std::string address() const { return "127.0.0.1/" + std::to_string(port); }

  SOCKET sock;
  unsigned short port = 0;
};
