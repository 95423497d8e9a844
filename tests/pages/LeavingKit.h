// What the tests of leaving a flow share: a watch on what the screen showed
// of the first apply page while the wizard worked, also inside its pumped
// waits, and what its log held.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CApplyPage.h"
#include "CWizardFrame.h"
#include "InProcessFlows.h"

namespace inproc {

// What the screen showed every 50 ms of platform time while it lived, also
// inside the waits of a run: whether the first apply page was the shown
// page of its shown frame, and its log then.
class ScreenWatch {
 public:
  struct Sight {
    bool shown;
    std::string log;
  };
  ScreenWatch(CWizardFrame* frame, int applyIndex) : frame_(frame), index_(applyIndex) {
    watching_ = this;
    timer_ = ::SetTimer(nullptr, 0, 50, Tick);
  }
  ~ScreenWatch() {
    ::KillTimer(nullptr, timer_);
    watching_ = nullptr;
  }
  // A line holding `text` was in the log while the page showed.
  bool SawShown(const std::string& text) const {
    for (const Sight& sight : seen)
      if (sight.shown && sight.log.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Seen() const {
    std::string all;
    for (const Sight& sight : seen) all += (sight.shown ? "shown:\n" : "hidden:\n") + sight.log;
    return all;
  }
  std::vector<Sight> seen;

  void Look() {
    // A page whose window is gone (the dialog ended) is off the screen.
    auto* apply = dynamic_cast<CApplyPage*>(frame_->Page(index_));
    const bool there = apply && apply->GetSafeHwnd();
    const bool shown = there && frame_->IsWindowVisible() && frame_->CurrentIndex() == index_ &&
                       apply->IsWindowVisible() && apply->m_log.IsWindowVisible();
    std::string log = there ? ApplyLog(frame_, index_) : std::string();
    if (seen.empty() || seen.back().shown != shown || seen.back().log != log) {
      seen.push_back({shown, std::move(log)});
      if (onChange) onChange(seen.back());
    }
  }
  // Called with each new sight, as the operator sees it.
  std::function<void(const Sight&)> onChange;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (watching_) watching_->Look();
  }
  static ScreenWatch* watching_;
  CWizardFrame* frame_;
  int index_;
  UINT_PTR timer_ = 0;
};
inline ScreenWatch* ScreenWatch::watching_ = nullptr;

// The log as the page last showed it before the flow went.
inline std::string LastShownLog(const ScreenWatch& watch) {
  for (auto sight = watch.seen.rbegin(); sight != watch.seen.rend(); ++sight)
    if (sight->shown) return sight->log;
  return std::string();
}
inline size_t CountLines(const std::string& log, const std::string& text) {
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

}  // namespace inproc
