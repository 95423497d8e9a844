/*
 * Provides the machinery the device tasks share: a locked list of live tasks, helpers for QUAV
 * failure texts, and the end of a task on its GUI thread. The constructor creates the client,
 * makes sure this thread has a hidden end window, and lists the task. A progress thread runs
 * Progress, marks the task closing and posts the end message. The window's procedure then cancels
 * the client's requests, joins the thread and deletes the task, or defers that while an answer
 * handler is still running. StopAll only raises each task's stopped flag; TaskStopGuard then pumps
 * messages until the list is empty.
 */
#include "DeviceTask.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "CExtListCtrl.h"
#include "DelayPumpMessages.h"
#include "MemberStore.h"
#include "afxwin.h"

namespace {

const char kQUAVPrefix[] = "(VhQUAV) ";
const char kEndWindowClass[] = "TrellianDeviceTaskEnd";
const UINT WM_DEVICE_TASK_END = WM_USER + 0x101;
const DWORD kAnswerPollMs = 20;

std::mutex g_liveLock;
std::vector<CDeviceTask*>& LiveTasks() {
  // Allocated on first use and never deleted, so the list is still there however late a task is
  // deleted.
  static auto* tasks = new std::vector<CDeviceTask*>;
  return *tasks;
}

}  // namespace

CQUAVTaskClient::~CQUAVTaskClient() {}

CString QUAVFailureText(const CString& text) {
  CString out = text;
  // sizeof counts the terminating zero, so 10 - 1 = 9 characters go: "(VhQUAV) timeout" becomes
  // "timeout".
  if (out.Find(kQUAVPrefix) == 0) out = out.Mid(int(sizeof kQUAVPrefix) - 1);
  return out;
}

BOOL IsQUAVFailureText(const CString& text) { return text.Find(kQUAVPrefix) == 0; }

namespace {
std::atomic<QUAVFailureShower> g_failureShower{nullptr};
}  // namespace

void SetQUAVFailureShower(QUAVFailureShower shower) { g_failureShower = shower; }

CString ShowQUAVFailure(CVHException* e) {
  CString text = QUAVFailureText(e->GetMessage());
  const int code = e->GetCode();
  // The code and text are copied out first; nothing reads the exception after this.
  delete e;
  if (QUAVFailureShower shower = g_failureShower)
    shower(code, text);
  else
    AfxMessageBox(text);
  return text;
}

CDeviceTask::CDeviceTask(CExtListCtrl* list) : m_pList(list), m_pClient(new CQUAVTaskClient) {
  try {
    m_pClient->SetRequestMode(0, "");
  } catch (CVHException*) {
    // A throwing constructor runs no destructor, so the client would otherwise be lost; the task
    // is not yet listed as live.
    delete m_pClient;
    throw;
  }
  // One end window per GUI thread; it is made again when a test has cleared
  // every window.
  static thread_local HWND endWindow = nullptr;
  if (!endWindow || !::IsWindow(endWindow)) {
    static std::once_flag registered;
    // Windows are per thread, but the class is registered once per process.
    std::call_once(registered, [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = EndWindowProc;
      wc.lpszClassName = kEndWindowClass;
      ::RegisterClassA(&wc);
    });
    endWindow = ::CreateWindowExA(0, kEndWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  m_hEndWnd = endWindow;
  // Listed last, after everything that can throw, so a failed construction leaves no entry.
  std::lock_guard<std::mutex> lock(g_liveLock);
  LiveTasks().push_back(this);
}

CDeviceTask::~CDeviceTask() {
  {
    std::lock_guard<std::mutex> lock(g_liveLock);
    std::vector<CDeviceTask*>& tasks = LiveTasks();
    tasks.erase(std::remove(tasks.begin(), tasks.end(), this), tasks.end());
  }
  delete m_pClient;
}

int CDeviceTask::LiveCount() {
  std::lock_guard<std::mutex> lock(g_liveLock);
  return int(LiveTasks().size());
}

void CDeviceTask::StopAll() {
  std::lock_guard<std::mutex> lock(g_liveLock);
  // Only a flag: each task still ends through its own thread or end window, which is why
  // TaskStopGuard waits.
  for (CDeviceTask* task : LiveTasks()) task->m_stopped.store(1);
}

TaskStopGuard::~TaskStopGuard() {
  CDeviceTask::StopAll();
  // The unsigned difference GetTickCount() - begin stays right across a wrap of the clock.
  const DWORD begin = GetTickCount();
  while (CDeviceTask::LiveCount() > 0 && GetTickCount() - begin < m_nWaitMs) DelayPumpMessages(1);
}

void CDeviceTask::SetCallback(TaskDoneProc proc, void* owner) {
  m_pfnDone = proc;
  m_pOwner = owner;
}

int CDeviceTask::FindRow(const CString& mac) const {
  if (!m_pList) return -1;
  const int rows = m_pList->GetItemCount();
  for (int row = 0; row < rows; ++row)
    if (m_pList->GetItemText(row, kColMac) == mac) return row;
  return -1;
}

void CDeviceTask::SetCell(int row, int column, const CString& text) {
  if (m_pList) m_pList->SetItemText(row, column, text);
}

void CDeviceTask::Report(BOOL ok, const CString& mac, const CString& message) {
  // Stopped is checked here, so no report starts once StopAll has run.
  if (m_pfnDone && !Stopped()) m_pfnDone(ok, mac, message, m_pOwner);
}

BOOL CDeviceTask::StartProgress() {
  m_hThread = ::CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
  return m_hThread != nullptr;
}

DWORD CDeviceTask::ThreadMain(LPVOID parameter) {
  CDeviceTask* task = static_cast<CDeviceTask*>(parameter);
  task->Progress();
  task->SetClosing();
  task->PostEnd();  // last act: the task may be gone from here on
  return 0;
}

void CDeviceTask::SleepUntilStep(DWORD begin, int n, DWORD step) {
  // The signed difference is negative when the steps run late; there is then no sleep, and the
  // next steps catch up.
  const LONG left = LONG(begin + DWORD(n) * step - GetTickCount());
  if (left > 0) Sleep(DWORD(left));
}

void CDeviceTask::AwaitOutcome(unsigned long duration, int progressRow, const std::atomic<int>& failed,
                               const std::atomic<int>& succeeded) {
  // There are 100 steps, so one step lasts duration / 10 ms: 1500 units of 10 ms give 150 ms steps
  // and 15 s in all.
  const DWORD step = DWORD(duration / 10);
  const DWORD begin = GetTickCount();
  for (int n = 1; n <= 100 && !failed && !Stopped(); ++n) {
    SleepUntilStep(begin, n, step);
    if (progressRow >= 0 && m_pList) m_pList->UpdateProgress(progressRow, kColAction, n);
  }
  while (!failed && !succeeded && !Stopped()) Sleep(kAnswerPollMs);
  SetClosing();
}

void CDeviceTask::EndWithoutProgress() {
  SetClosing();
  PostEnd();
}

void CDeviceTask::PostEnd() { ::PostMessage(m_hEndWnd, WM_DEVICE_TASK_END, 0, reinterpret_cast<LPARAM>(this)); }

CDeviceTask::HandlerScope::~HandlerScope() {
  // The end message deferred while handlers ran is posted again once the last of them returns.
  if (--m_pTask->m_nInHandler == 0 && m_pTask->m_bEndDeferred) {
    m_pTask->m_bEndDeferred = false;
    m_pTask->PostEnd();
  }
}

void CDeviceTask::EndOnGuiThread() {
  if (m_nInHandler > 0) {
    // A handler of this task is pumping messages (a message box); the end
    // comes again once it has returned.
    m_bEndDeferred = true;
    return;
  }
  SetClosing();
  // Requests still pending are dropped before deletion, so no answer handler reaches a deleted
  // task.
  m_pClient->CancelAll();
  if (m_hThread) {
    // The worker posted the end as its last act: it sends nothing more.
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  delete this;
}

LRESULT CALLBACK CDeviceTask::EndWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DEVICE_TASK_END) {
    reinterpret_cast<CDeviceTask*>(lParam)->EndOnGuiThread();
    return 0;
  }
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}
