// Every loop that waits for input, driven by the X server: while a 20 ms
// timer runs (as the SNMP session's does) and a posted message the loop does
// not take waits in the queue, each loop must end when the real X release or
// key arrives, and must sleep rather than spin while it waits.

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "CommCtrl.h"
#include "DelayPumpMessages.h"
#include "Controls.h"
#include "Menu.h"
#include "x11_fixture.h"

namespace {

// What the user does at each tick of the timer, and the tick count so far.
std::function<void(int)> gUser;
// Reset to zero before each case's timer starts; the test then requires it to reach kRelease,
// which shows the loop kept dispatching the timer until the user's last input had been given.
int gTicks = 0;
// Runs only when the loop under test dispatches a WM_TIMER from the 20 ms timer set with no
// window, so the user's presses come only as long as that loop keeps taking timers.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  ++gTicks;
  // gUser is emptied after each case and in TearDown, and calling an empty std::function would
  // throw, so a tick that arrives then does nothing.
  if (gUser) gUser(gTicks);
}

// The host of every case: a captioned, sizable top-level window that records
// what reaches it and does what the case asks on a press.
struct Scene {
  // The only field kept between cases: each case rebuilds the Scene from this handle alone, which
  // resets every flag below to its default.
  HWND host = nullptr;
  // The control a case's build step adds, if any; it is destroyed after the case.
  HWND child = nullptr;
  bool up = false;           // WM_LBUTTONUP reached the host
  // The DragDetect cases set -2 to arm HostProc; DragDetect's FALSE or TRUE then replaces it, and
  // that value being 0 or more ends those cases' loop.
  int detected = -1;         // what DragDetect answered
  bool clicked = false;      // NM_CLICK from the list
  bool dragStarted = false;  // LVN_BEGINDRAG from the list
  bool dropped = false;      // the release that ends the host's own drag
  bool endScroll = false;
  bool closedUp = false;
  bool closeAsked = false;
  bool sizeMoveEnded = false;
  bool menuEnded = false;
  // What DialogBoxIndirectParamA, MessageBoxA or TrackPopupMenu returned, compared with IDCANCEL
  // or the menu's command id.
  INT_PTR result = -1;
};
// Set in SetUp before the host is created and cleared in TearDown; while null, HostProc hands
// every message to default handling.
Scene* gScene = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!gScene) return DefWindowProcA(hwnd, msg, wParam, lParam);
  Scene& s = *gScene;
  switch (msg) {
    case WM_LBUTTONDOWN:
      // Only an armed press runs DragDetect, and storing its answer takes detected out of -2, so
      // later presses in the same case do not start a second detection.
      if (s.detected == -2) {
        // A notice the detection leaves for the caller's loop, as a socket's would be.
        PostMessageA(hwnd, WM_USER + 7, 0, 0);
        // DragDetect runs its own loop until the release, a move or Escape; the WM_USER + 7 notice
        // posted just before must sit in the queue meanwhile without making that loop spin.
        s.detected = DragDetect(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    case WM_LBUTTONUP:
      s.up = true;
      // Only in the list-drag case: the release ends the drag, and releasing capture is what that
      // case's check of GetCapture() == nullptr looks for.
      if (s.dragStarted) {
        s.dropped = true;
        ReleaseCapture();
      }
      return 0;
    case WM_NOTIFY: {
      auto* h = reinterpret_cast<NMHDR*>(lParam);
      if (h->code == NM_CLICK) s.clicked = true;
      if (h->code == LVN_BEGINDRAG) {
        // The member lists drag as this does: the parent takes the mouse until the release.
        s.dragStarted = true;
        // With the capture on the host, the release reaches this procedure rather than the list,
        // which is how the drag ends.
        SetCapture(hwnd);
      }
      return 0;
    }
    case WM_VSCROLL:
      // The scroll bar moves its thumb back unless the parent sets the position, so this
      // SetScrollPos is what makes the scroll-bar case's GetScrollPos > 0 come true; the 0..100
      // range fits HIWORD.
      if (LOWORD(wParam) == SB_THUMBPOSITION) SetScrollPos(reinterpret_cast<HWND>(lParam), SB_CTL, HIWORD(wParam), TRUE);
      if (LOWORD(wParam) == SB_ENDSCROLL) s.endScroll = true;
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == CBN_CLOSEUP) s.closedUp = true;
      return 0;
    // Returns without default handling, so the close box only records the request and the host
    // stays for the cases after it.
    case WM_CLOSE:
      s.closeAsked = true;
      return 0;
    // Ends both the move and the size case's loops.
    case WM_EXITSIZEMOVE:
      s.sizeMoveEnded = true;
      return 0;
    case WM_EXITMENULOOP:
      s.menuEnded = true;
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Escape in the dialog arrives as IDCANCEL, which ends the dialog with that value, the one the
// dialog case expects.
INT_PTR CALLBACK CancelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, IDCANCEL);
  return FALSE;
}

void Dispatch(MSG* m) {
  TranslateMessage(m);
  DispatchMessageA(m);
}

// The program's own loop, until `done`.
void GetMessageLoop(const std::function<bool()>& done) {
  // done() is checked before each blocking GetMessageA, so the loop returns right after
  // dispatching the message that set the flag, and also stops when GetMessageA returns 0.
  MSG m;
  while (!done() && GetMessageA(&m, nullptr, 0, 0)) Dispatch(&m);
}

// A loop that takes timers and mouse messages only, and waits in `wait`
// between looks; it leaves the posted notice in the queue.
void MouseOnlyLoop(const std::function<void()>& wait) {
  // Never removed, since both filters below leave WM_USER + 7 out; a wait that kept reporting this
  // already-queued message would return at once on every pass, which the looks count catches.
  PostMessageA(gScene->host, WM_USER + 7, 0, 0);
  while (!gScene->up) {
    // WaitMessage or MsgWaitForMultipleObjects with no handles and INFINITE, so only new input or
    // a timer should end the wait.
    wait();
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&m);
    while (PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageA(&m);
  }
}

}  // namespace

class X11Loops : public X11Test {
 public:
  void SetUp() override {
    X11Test::SetUp();
    PlatformRegisterControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "X11LoopHost";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    RegisterClassA(&wc);  // the first call registers it
    // Set before CreateWindowExA so that messages sent during creation already reach the Scene
    // handling.
    gScene = &scene_;
    // The caption, system menu and thick frame are what the move, close-box, system-menu and size
    // cases press on.
    scene_.host = CreateWindowExA(0, "X11LoopHost", "Loops",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE,
                                  100, 100, 360, 260, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(scene_.host, nullptr);
  }
  void TearDown() override {
    // Cleared so that no tick or message after the test reaches a fixture that is being torn down.
    gUser = nullptr;
    gScene = nullptr;
    X11Test::TearDown();
  }

  void Show() {
    SetActiveWindow(scene_.host);
    ASSERT_TRUE(Wait([&] { return Viewable(scene_.host) && (!scene_.child || Viewable(scene_.host)); }));
    // XSync makes the server take the focus request before Pump handles what follows from it.
    XSetInputFocus(x_, X(scene_.host), RevertToParent, CurrentTime);
    XSync(x_, False);
    Pump();
  }

  // A point of the host's frame with the hit code `hit`, scanning from `from` along `step`.
  POINT Find(int hit, POINT from, POINT step) {
    POINT p = from;
    // At most 400 steps; on a miss the test fails without stopping and the starting point is
    // returned.
    for (int i = 0; i < 400; ++i, p.x += step.x, p.y += step.y) {
      if (SendMessageA(scene_.host, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == hit) return p;
    }
    ADD_FAILURE() << "no point with hit code " << hit;
    return from;
  }
  POINT CaptionPoint() {
    RECT r = WinRect(scene_.host);
    // Scans down from the middle of the window's top edge to the first point the host reports as
    // caption.
    return Find(HTCAPTION, POINT{(r.left + r.right) / 2, r.top}, POINT{0, 1});
  }
  POINT CloseBoxPoint() {
    RECT r = WinRect(scene_.host);
    POINT caption = CaptionPoint();
    // On the caption's row, scans left from the window's right edge to the close box.
    return Find(HTCLOSE, POINT{r.right - 1, caption.y}, POINT{-1, 0});
  }
  POINT ClientPoint(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
  }
  void KeyTo(HWND window, KeySym ks) {
    // The key goes to the X window of the target's top-level ancestor, so a key for the dialog or
    // message box reaches that window rather than the host.
    XSetInputFocus(x_, X(GetAncestor(window, GA_ROOT)), RevertToParent, CurrentTime);
    Key(ks, true);
    Key(ks, false);
  }

  HWND MakeList() {
    // Report view with one 180-pixel column and rows "AP 1" to "AP 3", indexes 0 to 2.
    HWND list = CreateWindowExA(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10, 200, 150,
                                scene_.host, reinterpret_cast<HMENU>(300), nullptr, nullptr);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 180;
    col.pszText = const_cast<char*>("Device");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 3; ++i) {
      char text[16];
      snprintf(text, sizeof text, "AP %d", i + 1);
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = text;
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    return list;
  }
  POINT RowPoint(HWND list, int row) {
    // On input LVM_GETITEMRECT reads the wanted rectangle's kind from left; the point returned is
    // 20 pixels into the row, halfway down, in screen coordinates.
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return ClientPoint(list, r.left + 20, (r.top + r.bottom) / 2);
  }

  Scene scene_;
};

// Each case: what the window holds, the loop it enters, what the user does at
// each timer tick (through the X server), and what shows the input arrived.
struct LoopCase {
  const char* name;
  // May be nullptr when the host alone is enough.
  std::function<void(X11Loops*, Scene&)> build;
  // Blocks in the loop under test until that loop ends.
  std::function<void(X11Loops*, Scene&)> run;
  std::function<void(X11Loops*, Scene&, int tick)> user;
  // Checked after the loop returns: the effect the input should have had.
  std::function<bool(X11Loops*, Scene&)> ended;
};

TEST_F(X11Loops, EveryLoopEndsOnTheRealInputWhileATimerRunsAndSleepsMeanwhile) {
  // Ticks 3 and later: the press comes once the loop (or the loop before it) runs.
  const int kPress = 3, kMove = 6, kRelease = 10;
  // Static, so the capture-less case lambdas can share them: start is set at the press tick and
  // read at the move tick, and before holds the window rectangle the move and size checks compare
  // with.
  static POINT start{};
  static RECT before{};
  const LoopCase cases[] = {
      {"GetMessage", nullptr, [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.up; }); },
       [](X11Loops* t, Scene& s, int tick) {
         // Press and release together at the last tick, so the loop must keep waiting through
         // every earlier tick.
         if (tick == kRelease) t->ClickAt(t->ClientPoint(s.host, 50, 50));
       },
       [](X11Loops*, Scene& s) { return s.up; }},
      {"DelayPumpMessages", nullptr,
       [](X11Loops*, Scene& s) {
         // The wizard's wait: its length, in 10 ms units, while the input is handled inside it.
         while (!s.up) DelayPumpMessages(5);
       },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kRelease) t->ClickAt(t->ClientPoint(s.host, 50, 50));
       },
       [](X11Loops*, Scene& s) { return s.up; }},
      {"WaitMessage, mouse taken only", nullptr,
       [](X11Loops*, Scene&) { MouseOnlyLoop([] { WaitMessage(); }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kRelease) t->ClickAt(t->ClientPoint(s.host, 50, 50));
       },
       [](X11Loops*, Scene& s) { return s.up; }},
      {"MsgWaitForMultipleObjects, mouse taken only", nullptr,
       [](X11Loops*, Scene&) {
         // No handles and an infinite wait with QS_ALLINPUT: it returns only on queue input or the
         // timer.
         MouseOnlyLoop([] { MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT); });
       },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kRelease) t->ClickAt(t->ClientPoint(s.host, 50, 50));
       },
       [](X11Loops*, Scene& s) { return s.up; }},
      {"DragDetect, released", [](X11Loops*, Scene& s) { s.detected = -2; },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.detected >= 0; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) t->MoveTo(t->ClientPoint(s.host, 50, 50)), t->Button(1, true);
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) { return s.detected == FALSE; }},
      {"DragDetect, moved", [](X11Loops*, Scene& s) { s.detected = -2; },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.detected >= 0; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) t->MoveTo(t->ClientPoint(s.host, 50, 50)), t->Button(1, true);
         // A 30-pixel move with the button still down, which this case expects DragDetect to count
         // as a drag.
         if (tick == kRelease) t->MoveTo(t->ClientPoint(s.host, 80, 50));
       },
       [](X11Loops*, Scene& s) { return s.detected == TRUE; }},
      {"DragDetect, Escape", [](X11Loops*, Scene& s) { s.detected = -2; },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.detected >= 0; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) t->MoveTo(t->ClientPoint(s.host, 50, 50)), t->Button(1, true);
         // The button is still down here; it is released after the case.
         if (tick == kRelease) t->KeyTo(s.host, XK_Escape);
       },
       [](X11Loops*, Scene& s) { return s.detected == FALSE; }},
      {"list view row click", [](X11Loops* t, Scene& s) { s.child = t->MakeList(); },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.clicked; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) t->MoveTo(t->RowPoint(s.child, 1)), t->Button(1, true);
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) {
         // Row 1 was clicked, so the first selected row found from -1 must be 1.
         return SendMessageA(s.child, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1;
       }},
      {"list view row drag", [](X11Loops* t, Scene& s) { s.child = t->MakeList(); },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.dropped; }); },
       [](X11Loops* t, Scene& s, int tick) {
         // Press on row 0; the move at kMove is what should start LVN_BEGINDRAG, and the release
         // then goes to the host through its capture.
         if (tick == kPress) start = t->RowPoint(s.child, 0), t->MoveTo(start), t->Button(1, true);
         if (tick == kMove) t->MoveTo(POINT{start.x + 40, start.y + 30});
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) { return s.dragStarted && GetCapture() == nullptr; }},
      {"scroll-bar thumb",
       [](X11Loops*, Scene& s) {
         s.child = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 250, 10, 16, 180, s.host,
                                   reinterpret_cast<HMENU>(301), nullptr, nullptr);
         SetScrollRange(s.child, SB_CTL, 0, 100, FALSE);
         // Only SIF_PAGE is in the mask, so just the page of 20 is applied to the 0..100 range set
         // above.
         SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 20, 0, 0};
         SetScrollInfo(s.child, SB_CTL, &si, TRUE);
       },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.endScroll; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) {
           // Six pixels below the top arrow, one SM_CYVSCROLL tall, where the thumb sits at
           // position 0.
           start = t->ClientPoint(s.child, 8, GetSystemMetrics(SM_CYVSCROLL) + 6);
           t->MoveTo(start), t->Button(1, true);
         }
         if (tick == kMove) t->MoveTo(POINT{start.x, start.y + 40});
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) { return GetScrollPos(s.child, SB_CTL) > 0 && GetCapture() == nullptr; }},
      {"a list box's own scroll-bar thumb",
       [](X11Loops*, Scene& s) {
         s.child = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10,
                                   200, 180, s.host, reinterpret_cast<HMENU>(303), nullptr, nullptr);
         for (int i = 0; i < 60; ++i)
           SendMessageA(s.child, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("row " + std::to_string(i)).c_str()));
       },
       [](X11Loops*, Scene& s) {
         GetMessageLoop([&] { return GetCapture() == nullptr && SendMessageA(s.child, LB_GETTOPINDEX, 0, 0) > 0; });
       },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) {
           RECT c;
           GetClientRect(s.child, &c);
           // An x past the client area's right edge falls in the list box's own vertical bar; the
           // y is just under that bar's top arrow, on the thumb at the top.
           start = t->ClientPoint(s.child, c.right + 8, GetSystemMetrics(SM_CYVSCROLL) + 4);
           t->MoveTo(start), t->Button(1, true);
         }
         if (tick == kMove) t->MoveTo(POINT{start.x, start.y + 40});
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) {
         return SendMessageA(s.child, LB_GETTOPINDEX, 0, 0) > 0 && GetCapture() == nullptr;
       }},
      {"combo drop list",
       [](X11Loops*, Scene& s) {
         s.child = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                                   s.host, reinterpret_cast<HMENU>(302), nullptr, nullptr);
         for (const char* item : {"Master", "Slave", "Standby"})
           SendMessageA(s.child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
         SendMessageA(s.child, CB_SETCURSEL, 0, 0);
       },
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.closedUp; }); },
       [](X11Loops* t, Scene& s, int tick) {
         // The first click opens the drop list; the second, at kRelease, picks item 2 in the list
         // it shows.
         if (tick == kPress) t->ClickAt(t->ClientPoint(s.child, 20, 8));
         if (tick == kRelease) {
           COMBOBOXINFO info{};
           info.cbSize = sizeof info;
           GetComboBoxInfo(s.child, &info);
           RECT item{};
           // The item rectangle comes from the dropped list window itself, found through
           // GetComboBoxInfo.
           SendMessageA(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
           t->ClickAt(t->ClientPoint(info.hwndList, item.left + 10, (item.top + item.bottom) / 2));
         }
       },
       [](X11Loops*, Scene& s) { return SendMessageA(s.child, CB_GETCURSEL, 0, 0) == 2; }},
      {"move loop", nullptr,
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.sizeMoveEnded; }); },
       [](X11Loops* t, Scene& s, int tick) {
         // The window must end exactly 30 right and 20 down from where it was before the press.
         if (tick == kPress) before = WinRect(s.host), start = t->CaptionPoint(), t->MoveTo(start), t->Button(1, true);
         if (tick == kMove) t->MoveTo(POINT{start.x + 30, start.y + 20});
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) {
         RECT now = WinRect(s.host);
         return now.left == before.left + 30 && now.top == before.top + 20;
       }},
      {"size loop", nullptr,
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.sizeMoveEnded; }); },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) {
           before = WinRect(s.host);
           // Scans diagonally inward from the window's bottom-right corner to the sizing corner.
           start = t->Find(HTBOTTOMRIGHT, POINT{before.right - 1, before.bottom - 1}, POINT{-1, -1});
           t->MoveTo(start), t->Button(1, true);
         }
         if (tick == kMove) t->MoveTo(POINT{start.x + 25, start.y + 15});
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) {
         RECT now = WinRect(s.host);
         // Only the bottom-right corner moves, by exactly the pointer's 25 and 15 pixels.
         return now.right == before.right + 25 && now.bottom == before.bottom + 15;
       }},
      {"caption close box", nullptr,
       [](X11Loops*, Scene& s) { GetMessageLoop([&] { return s.closeAsked; }); },
       [](X11Loops* t, Scene&, int tick) {
         if (tick == kPress) t->MoveTo(t->CloseBoxPoint()), t->Button(1, true);
         if (tick == kRelease) t->Button(1, false);
       },
       [](X11Loops*, Scene& s) { return s.closeAsked; }},
      {"dialog box",
       nullptr,
       [](X11Loops*, Scene& s) {
         // A dialog with only a Cancel button, run in its own modal loop until CancelProc ends it.
         DialogTemplate tpl = Template({rc::PushButton("Cancel", IDCANCEL, 10, 10, 60, 14)});
         s.result = DialogBoxIndirectParamA(nullptr, &tpl, s.host, CancelProc, 0);
       },
       [](X11Loops* t, Scene&, int tick) {
         // At this tick the modal dialog is the active window, so Escape goes to it.
         if (tick == kRelease) t->KeyTo(GetActiveWindow(), XK_Escape);
       },
       [](X11Loops*, Scene& s) { return s.result == IDCANCEL; }},
      {"message box", nullptr,
       [](X11Loops*, Scene& s) { s.result = MessageBoxA(s.host, "Stop the scan?", "Trellian", MB_OKCANCEL); },
       [](X11Loops* t, Scene&, int tick) {
         // Escape cancels the OK/Cancel box, so MessageBoxA returns IDCANCEL.
         if (tick == kRelease) t->KeyTo(GetActiveWindow(), XK_Escape);
       },
       [](X11Loops*, Scene& s) { return s.result == IDCANCEL; }},
      {"menu tracking", nullptr,
       [](X11Loops*, Scene& s) {
         HMENU menu = CreatePopupMenu();
         AppendMenuA(menu, MF_STRING, 41, "&Add");
         AppendMenuA(menu, MF_STRING, 42, "&Remove");
         POINT at{};
         ClientToScreen(s.host, &at);
         // With TPM_RETURNCMD the chosen id is returned instead of sent as WM_COMMAND; Down at
         // kPress highlights &Add, so Return at kRelease gives 41.
         s.result = TrackPopupMenu(menu, TPM_RETURNCMD, at.x + 20, at.y + 20, 0, s.host, nullptr);
         DestroyMenu(menu);
       },
       [](X11Loops* t, Scene& s, int tick) {
         if (tick == kPress) t->KeyTo(s.host, XK_Down);
         if (tick == kRelease) t->KeyTo(s.host, XK_Return);
       },
       [](X11Loops*, Scene& s) { return s.result == 41; }},
      {"system menu", nullptr,
       [](X11Loops*, Scene& s) { SendMessageA(s.host, WM_SYSCOMMAND, SC_KEYMENU, ' '); },
       [](X11Loops* t, Scene& s, int tick) {
         // Escape closes the system menu that SC_KEYMENU with a space opened, and the menu loop's
         // end is recorded through WM_EXITMENULOOP.
         if (tick == kRelease) t->KeyTo(s.host, XK_Escape);
       },
       [](X11Loops*, Scene& s) { return s.menuEnded; }},
  };
  // A loop that waits looks at its queue a few times each time it wakes,
  // takes what came and sleeps in the wait again; one that spins looks
  // again and again without taking anything or sleeping, by the thousand in
  // the half second a case lasts however little of the processor it is
  // given. Counted in looks, so a busy machine or a host that steals time
  // does not change the count.
  const uint64_t kMostLooksWithoutSleep = 50;
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the host window and resets every flag and result from the case before.
    scene_ = Scene{scene_.host};
    if (c.build) c.build(this, scene_);
    Show();
    gTicks = 0;
    gUser = [&](int tick) { c.user(this, scene_, tick); };
    UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    // Taken once and dropped before the run, so the value taken after the run is meant to cover
    // only the case's loop.
    PlatformTakeLongestIdleLooks();
    {
      x11test::Watchdog watchdog(c.name);
      c.run(this, scene_);
    }
    const uint64_t looks = PlatformTakeLongestIdleLooks();
    // gUser holds c by reference, so it is emptied before the iteration ends and before any later
    // dispatch could call it.
    gUser = nullptr;
    KillTimer(nullptr, timer);
    EXPECT_TRUE(c.ended(this, scene_));
    // A loop that ended before kRelease ended without the input the case meant to end it.
    EXPECT_GE(gTicks, kRelease) << "the loop ended before the input came";
    EXPECT_LE(looks, kMostLooksWithoutSleep) << "the loop looked at its queue " << looks
                                             << " times in a row without taking a message or sleeping";
    // Whatever the user left pressed comes up before the next case.
    Button(1, false);
    Wait([] { return GetCapture() == nullptr; });
    if (scene_.child) DestroyWindow(scene_.child);
    // The move and size cases change the host's frame, so it is put back to its first rectangle
    // for the next case.
    if (IsWindow(scene_.host)) SetWindowPos(scene_.host, nullptr, 100, 100, 360, 260, SWP_NOZORDER);
    Pump();
  }
}
