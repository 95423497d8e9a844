#include "LoopbackUdp.h"

#include <cstring>

LoopbackUdp::LoopbackUdp(unsigned short fixed_port) {
  WSADATA data;
  WSAStartup(0x0101, &data);
  sock = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local;
  std::memset(&local, 0, sizeof local);
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  local.sin_port = htons(fixed_port);
  bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local);
  int length = sizeof local;
  getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length);
  port = ntohs(local.sin_port);
}

LoopbackUdp::~LoopbackUdp() {
  closesocket(sock);
  WSACleanup();
}
