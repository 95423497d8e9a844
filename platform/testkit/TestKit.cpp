/*
 * Helpers for driving the platform layer from tests: they pump the thread's message queue, move
 * the platform clock, inject mouse and keyboard input, read pixels back from window surfaces, and
 * reset windows and input state between tests. Several helpers are RAII objects that register a
 * platform observer or hook in their constructor and clear it in their destructor, so each must
 * outlive the code it watches. QueueAbsenceWatch keeps its state in one file-level global, so its
 * numbers describe only the most recently built watch.
 */
#include "TestKit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <thread>

#include "Clock.h"
#include "Files.h"
#include "GdiInternal.h"
#include "ListBoxInternal.h"

namespace testkit {

void SetClockScale(double scale) { PlatformClockSetScale(scale); }
void AdvanceClock(ULONGLONG milliseconds) { PlatformClockAdvance(milliseconds); }

int PumpPending() {
  int n = 0;
  MSG msg;
  // A bound, so that a window that never validates cannot hang a test.
  while (n < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The quit is posted again rather than swallowed, so an outer message loop still sees it after
    // this pump stops.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++n;
  }
  return n;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpPending();
    // The condition is checked after each pump, so a condition that is already true still
    // dispatches pending messages once before returning.
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Short slices: the condition may be made true by another thread without any message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)),
                              QS_ALLINPUT);
  }
}

void PumpFor(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

namespace {

// The watch's state: its thread (written before the observer is set, so
// that every thread that calls the observer reads it whole), when that
// thread last looked, the longest gap.
struct AbsenceState {
  std::thread::id thread;
  std::atomic<ULONGLONG> last{0};
  std::atomic<ULONGLONG> longest{0};
};
// There is one instance for the whole process, so a second watch resets the figures of the first,
// and destroying either one clears the observer.
AbsenceState g_absence;

void OnQueueLook() {
  // Looks from other threads are ignored, so only the constructing thread's gaps count.
  if (std::this_thread::get_id() != g_absence.thread) return;
  const ULONGLONG now = GetTickCount64();
  // Example: last at 1000 and now at 1250 give a gap of 250, which replaces longest only if
  // longest is smaller.
  const ULONGLONG gap = now - g_absence.last;
  if (gap > g_absence.longest) g_absence.longest = gap;
  g_absence.last = now;
}

}  // namespace

QueueAbsenceWatch::QueueAbsenceWatch() {
  g_absence.thread = std::this_thread::get_id();
  g_absence.last = GetTickCount64();
  g_absence.longest = 0;
  PlatformSetQueueLookObserver(OnQueueLook);
}
QueueAbsenceWatch::~QueueAbsenceWatch() { PlatformSetQueueLookObserver(nullptr); }
ULONGLONG QueueAbsenceWatch::Longest() const {
  // The gap since the last look is included, so a thread that has stopped looking entirely still
  // reports a growing value.
  return std::max<ULONGLONG>(g_absence.longest, GetTickCount64() - g_absence.last);
}

ModalHandler::ModalHandler(std::function<void(HWND)> handler) { PlatformSetModalHook(std::move(handler)); }
ModalHandler::~ModalHandler() { PlatformSetModalHook(nullptr); }

// The click is posted, not sent, so it takes effect only when the modal's own loop next retrieves
// messages.
void Answer(HWND modal, int id) { PostMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string MessageBoxText(HWND box) { return PlatformMessageBoxText(box); }

void SetProgramPath(const std::string& path) { PlatformSetProgramPath(path.c_str()); }

MessageBoxLog::MessageBoxLog() {
  // The lambda captures this, so records fill only while the log is alive, and the destructor
  // unregisters it.
  PlatformSetMessageBoxObserver([this](const PlatformMessageBoxRecord& r) { records.push_back(r); });
}
MessageBoxLog::~MessageBoxLog() { PlatformSetMessageBoxObserver(nullptr); }

MessageSpy::MessageSpy() {
  PlatformSetMessageSpy([this](HWND h, UINT m, WPARAM w, LPARAM l) { messages.push_back(SpiedMessage{h, m, w, l}); });
}
MessageSpy::~MessageSpy() { PlatformSetMessageSpy(nullptr); }

std::vector<UINT> MessageSpy::Of(HWND hwnd, const std::vector<UINT>& only) const {
  std::vector<UINT> out;
  for (const SpiedMessage& m : messages) {
    if (m.hwnd != hwnd) continue;
    // An empty filter means every message for the window is kept; the order of arrival is
    // preserved.
    bool wanted = only.empty();
    for (UINT o : only) wanted = wanted || o == m.msg;
    if (wanted) out.push_back(m.msg);
  }
  return out;
}

void MouseMove(POINT screen) { PlatformInjectMouse(WM_MOUSEMOVE, screen); }
void MouseDown(POINT screen, UINT button) { PlatformInjectMouse(button, screen); }
void MouseUp(POINT screen, UINT button) { PlatformInjectMouse(button, screen); }

void Click(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  MouseMove(client);
  MouseDown(client);
  MouseUp(client);
}

void DoubleClick(HWND hwnd, POINT client) {
  // Moving the clock past the double-click time keeps any earlier click from pairing with the
  // first click of this pair.
  AdvanceClock(GetDoubleClickTime() + 1);
  const double scale = PlatformClockScale();
  // Both clicks are injected with the scale at 1.0, and the caller's scale is restored afterwards.
  if (scale > 1.0) PlatformClockSetScale(1.0);
  Click(hwnd, client);
  Click(hwnd, client);
  if (scale > 1.0) PlatformClockSetScale(scale);
}

void KeyDown(UINT vk) { PlatformInjectKey(vk, TRUE); }
void KeyUp(UINT vk) { PlatformInjectKey(vk, FALSE); }
void PressKey(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void TypeText(const std::string& text) {
  static const char kShifted[] = ")!@#$%^&*(";
  for (char c : text) {
    UINT vk = 0;
    bool shift = false;
    if (std::isalpha(static_cast<unsigned char>(c))) {
      vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
      shift = std::isupper(static_cast<unsigned char>(c)) != 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      vk = static_cast<UINT>(c);
    } else if (const char* p = strchr(kShifted, c); p && c) {
      vk = static_cast<UINT>('0' + (p - kShifted));
      shift = true;
    } else {
      switch (c) {
        case ' ': vk = VK_SPACE; break;
        case '.': vk = VK_OEM_PERIOD; break;
        case ',': vk = VK_OEM_COMMA; break;
        case '-': vk = VK_OEM_MINUS; break;
        case '_': vk = VK_OEM_MINUS; shift = true; break;
        case '=': vk = VK_OEM_PLUS; break;
        case '+': vk = VK_OEM_PLUS; shift = true; break;
        case ';': vk = VK_OEM_1; break;
        case ':': vk = VK_OEM_1; shift = true; break;
        case '/': vk = VK_OEM_2; break;
        case '?': vk = VK_OEM_2; shift = true; break;
        case '\r': case '\n': vk = VK_RETURN; break;
        case '\t': vk = VK_TAB; break;
        // Characters with no mapping are skipped without sending any key.
        default: continue;
      }
    }
    if (shift) KeyDown(VK_SHIFT);
    PressKey(vk);
    if (shift) KeyUp(VK_SHIFT);
  }
}

bool CaptureWindowPng(HWND hwnd, const std::string& path) {
  POINT origin;
  PlatformSurface* surface = PlatformGetWindowSurface(hwnd, &origin);
  RECT rc;
  if (!surface || !GetWindowRect(hwnd, &rc)) return false;
  PlatformSurface cut;
  // The cut is sized to the window rectangle; pixels whose source falls outside the surface are
  // not written.
  cut.Resize(rc.right - rc.left, rc.bottom - rc.top);
  for (int y = 0; y < cut.height; ++y) {
    for (int x = 0; x < cut.width; ++x) {
      int sx = origin.x + x, sy = origin.y + y;
      if (sx >= 0 && sy >= 0 && sx < surface->width && sy < surface->height) cut.Row(y)[x] = surface->Row(sy)[sx];
    }
  }
  return PlatformWritePng(cut, path.c_str()) != FALSE;
}

uint32_t WindowPixel(HWND hwnd, int x, int y) {
  POINT origin;
  PlatformSurface* surface = PlatformGetWindowSurface(hwnd, &origin);
  // Zero is returned both when there is no surface and when the point lies outside it.
  if (!surface) return 0;
  int sx = origin.x + x, sy = origin.y + y;
  if (sx < 0 || sy < 0 || sx >= surface->width || sy >= surface->height) return 0;
  return surface->Row(sy)[sx];
}

static BOOL CALLBACK DestroyEach(HWND hwnd, LPARAM) {
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) DestroyWindow(hwnd);
  // Returning TRUE keeps the enumeration going through all top-level windows.
  return TRUE;
}

int LiveGdiObjects() { return PlatformLiveGdiObjects(); }

int BeepCount() { return PlatformBeepCount(); }

void SetListBoxCapacity(int items) { PlatformSetListBoxCapacity(items); }

void ResetWindows() {
  PlatformSetListBoxCapacity(0);
  EnumWindows(DestroyEach, 0);
  PlatformResetInputState();
  MSG msg;
  // Messages left by the destroyed windows are removed without being dispatched, so none of them
  // reach the next test.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace testkit
