// A window of the X11 backend in a process of its own, for the tests that
// click it through the X server:
//   x11_click_window DISPLAY
// It shows the window "Click window" and writes a line for each left-button
// message it gets: "down", "double" or "up". A line "hold" on standard input
// stops its GUI thread inside a message handler ("held") until a line "free"
// comes ("freed"): a thread busy while the user clicks, which reads the
// presses from the X connection only afterwards. The end of standard input
// closes the window and ends the program.

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "Display.h"
#include "WinUser.h"
#include "X11Display.h"

namespace {

const UINT kHold = WM_APP + 1;

std::mutex mutex;
std::condition_variable changed;
bool freed = false;

void Say(const char* line) {
  printf("%s\n", line);
  fflush(stdout);
}

void Free() {
  std::lock_guard<std::mutex> lock(mutex);
  freed = true;
  changed.notify_all();
}

void Hold() {
  Say("held");
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [] { return freed; });
  freed = false;
  Say("freed");
}

LRESULT CALLBACK ClickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN: Say("down"); return 0;
    case WM_LBUTTONDBLCLK: Say("double"); return 0;
    case WM_LBUTTONUP: Say("up"); return 0;
    case kHold: Hold(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Standard input, read beside the GUI thread so that "free" reaches a held one.
void ReadCommands(HWND window) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "hold") {
      PostMessageA(window, kHold, 0, 0);
    } else if (line == "free") {
      Free();
    }
  }
  Free();  // a held thread must not keep the window from closing
  PostMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: x11_click_window DISPLAY\n");
    return 2;
  }
  PlatformDisplayBackend* display = PlatformOpenX11Display(argv[1]);
  if (!display) {
    fprintf(stderr, "x11_click_window: cannot open the X display %s\n", argv[1]);
    return 1;
  }
  PlatformSetDisplay(display);
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ClickProc;
  wc.lpszClassName = "X11ClickWindow";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "X11ClickWindow", "Click window", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100,
                                300, 200, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  std::thread commands(ReadCommands, window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  commands.join();
  return 0;
}
