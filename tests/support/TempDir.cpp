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
std::filesystem::path ChooseParent() {
  const char* chosen = std::getenv("TMPDIR");
  if (!(chosen && *chosen) && access("/dev/shm", W_OK | X_OK) == 0) {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

// Chosen once, for the program's first folder (a fixture's, made before its
// test runs): a test that points TMPDIR at its own folder, for the program
// under test, must not move the folders made after that into it, such as the
// folder of an agent shared by the tests that follow, which the test's end
// would remove under the running agent and leave behind once the agent
// writes it again.
const std::filesystem::path& Parent() {
  static const std::filesystem::path parent = ChooseParent();
  return parent;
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
