#include "TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

// Where a test's folder goes: TMPDIR when it is set; otherwise memory, where
// the machine has a tmpfs at /dev/shm. A write to a disk-backed folder can
// wait on the disk while a build's output is written back (a rename over a
// file starts that writeback on ext4), and a simulated device that writes
// its state and log before each answer, with its clock running scaled, is
// then silent for longer than its answers' time.
std::filesystem::path Parent() {
  const char* chosen = std::getenv("TMPDIR");
  if (!(chosen && *chosen) && access("/dev/shm", W_OK | X_OK) == 0) {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (Parent() / "trellian-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
