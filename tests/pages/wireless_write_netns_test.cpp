// Next on the wireless settings page through the frame, as a person presses
// it, in the create and the modify flow: a new SSID and a WPA-Personal pass
// phrase typed, then Next while the Master answers every Set, loses the
// first datagram of one Set, never takes it, or answers it with an error;
// the Set of the SSID (the first) and the Set of the pass phrase (the last)
// in turn. Once too, in the create flow, the Master's address has become
// unreachable from this machine by the time Next is pressed, so that the
// SSID's Set cannot leave it. The main dialog runs in this process against
// two simulated access points in a private network, started afresh for each
// case.
//
// A write the person asked for is answered before the page moves on: the
// frame goes to the second run only once every Set was answered OK, with
// the Master holding the new settings, and the flow then ends "Completed".
// A Set that stays unanswered after its tries, is refused or cannot be sent
// keeps the page, and the box names the Master, what was not written and
// why; the Master holds what the box leaves out. The box says that the
// Master may hold part of the new settings only where it can: after an
// earlier Set was taken, when the Set that failed went out and got no
// answer, or when the agent answered undoFailed (it could not take back what
// it had begun to write); never when the first Set was refused otherwise or
// never left. The next Next
// writes them all again. Meanwhile the page takes no input, the wait cursor
// shows, a second Next sends nothing, and the thread is never away from its
// message loop for as long as a step takes. Each case prints a line of what
// the Master holds and what the screen says.
//
// The WEP key likewise, on both of its roads (Shared Key, and Open System
// with encryption enabled): a key typed for one key index and made the
// default, its Set answered, or refused with SNMPv1's noSuchName on the row
// where the page's read of the key table ended (the fourth) or on another,
// or refused with another error; before Next each case checks that the
// read's walk of the key table does rest on the fourth key's row. A refused
// key is never taken as written: the page stays, the box names the key, and
// the WEP options that would switch encryption on with that key are not
// sent.
//
// The cases run in eight processes (CTest cases wireless_write_create_ssid,
// wireless_write_create_pass_phrase, wireless_write_modify_ssid,
// wireless_write_modify_pass_phrase, and wireless_write_wep_{create,modify}_
// {shared_key,open_system}).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CWepKeyDlg.h"
#include "CWizardApp.h"
#include "CWpaPersonalDlg.h"
#include "CompletionPages.h"
#include "SecurityRes.h"
#include "SnmpControlVarList.h"
#include "TestKit.h"
#include "WindowText.h"
#include "WirelessFlowLab.h"

CWizardApp theApp;

namespace {

using namespace inproc;

// What one step of the page may hold the thread for, at the clock's own
// speed: far less than one try of a Set that waited on the thread.
const ULONGLONG kStepMs = 1000;
// The write's tries of one Set: the first and three more.
const int kTries = 4;
const char kNewSsid[] = "WrittenNet", kNewPassPhrase[] = "written phrase 1";

// kUnreachable: no fault of the Master's; its address is unreachable from
// this machine while Next is pressed (RouteGone). kUndoFailed: refused with
// undoFailed, the one refusal after which the agent may hold part of a Set.
enum class Fault { kNone, kOneLost, kNeverTaken, kRefused, kUndoFailed, kUnreachable };

struct Case {
  const char* name;
  bool modify;
  const char* object;  // the Master's object whose Set the fault hits
  Fault fault;
};

std::string FaultOf(const Case& c) {
  switch (c.fault) {
    case Fault::kOneLost: return std::string("lose_set=") + c.object + ":1";
    case Fault::kNeverTaken: return std::string("lose_set=") + c.object + ":" + std::to_string(kTries);
    case Fault::kRefused: return std::string("set_error=") + c.object + ":5";  // genErr
    case Fault::kUndoFailed: return std::string("set_error=") + c.object + ":15";
    case Fault::kNone:
    case Fault::kUnreachable: break;
  }
  return std::string();
}

// The route to an address gone while this lives, as when the network that
// leads to the access point goes away: the system refuses a datagram to it
// at once ("No route to host"), and nothing leaves this machine. It goes in
// the table of local addresses, which holds the lab's subnet: the longer
// prefix wins there.
class RouteGone {
 public:
  explicit RouteGone(const char* ip) : ip_(ip) { EXPECT_EQ(Route("add"), 0) << ip_; }
  ~RouteGone() { EXPECT_EQ(Route("del"), 0) << ip_; }
  RouteGone(const RouteGone&) = delete;
  RouteGone& operator=(const RouteGone&) = delete;

 private:
  int Route(const char* verb) const {
    const std::string command = std::string("ip route ") + verb + " unreachable " + ip_ + "/32 table local";
    return std::system(command.c_str());
  }
  std::string ip_;
};

std::string Text(const char* key) { return std::string(theApp.Text(key)); }

class WirelessWrite : public WirelessFlowLab {
 protected:
  // The box of settings not written, word for word. A Set is taken whole or
  // not at all: the Master may hold part of the new settings only when a Set
  // before the failed one was taken, or the failed one went out and got no
  // answer, or the agent answered that it could not undo it.
  static std::string NotWrittenBox(const std::string& lines, bool firstSet, Fault how) {
    const bool mayHoldPart = !firstSet || how == Fault::kNeverTaken || how == Fault::kUndoFailed;
    return std::string("Not written to the access point at ") + kMasterIp + ":\n" + lines + "\n" +
           (mayHoldPart ? "It may hold part of the new settings. " : "") + "Next writes them all again.";
  }
  // The box of a write that failed at `object`: the SSID Set goes first,
  // the key change and the pass phrase after it.
  static std::string BoxOf(const Case& c) {
    const bool ssid = std::string(c.object) == "dot11Ssid";
    const std::string failed = Text(ssid ? "IDS_STR_WL_SSID_SETTINGS" : "IDS_STR_WL_PASS_PHRASE");
    std::string lines;
    switch (c.fault) {
      case Fault::kRefused: lines = "Refused (genErr): " + failed; break;
      case Fault::kUndoFailed: lines = "Refused (undoFailed): " + failed; break;
      case Fault::kNeverTaken: lines = "No answer: " + failed; break;
      case Fault::kUnreachable:
        lines = "Could not be sent: " + failed + ". Reason: (SNMPClass) Transport operation failed!";
        break;
      case Fault::kNone:
      case Fault::kOneLost: ADD_FAILURE() << c.name << " brings no box"; break;
    }
    if (ssid)
      lines += "\nNot sent after it: " + Text("IDS_STR_WL_KEY_CHANGE") + "; " + Text("IDS_STR_WL_PASS_PHRASE");
    return NotWrittenBox(lines, ssid, c.fault);
  }
  static std::string Master(const char* name) { return sim_->State(kMaster)[name]; }

  // The new settings typed on the page that has read the Master.
  static void TypeTheNewSettings(const FlowPages& p) {
    CWirelessPage* page = p.Wireless();
    TypeInto(page->m_edSsid, kNewSsid);
    Choose(page->m_cbAuth, "WPA-Personal");
    CWpaPersonalDlg* wpa = page->m_pWpaPersonalDlg;
    ASSERT_TRUE(wpa->IsWindowVisible());
    Choose(wpa->m_cbWpaMode, 1);  // WPA2
    if (WindowText(wpa->m_edInterval).empty()) TypeInto(wpa->m_edInterval, "3600");
    ClickOn(*wpa->GetDlgItem(IDC_WPAP_MANUAL));
    TypeInto(wpa->m_edKey, kNewPassPhrase);
    TypeInto(wpa->m_edKeyConfirm, kNewPassPhrase);
  }

  // A click of the mouse on the button, left in the queue; the clock is the
  // caller's.
  static void Press(CWnd& button) {
    CRect rc;
    button.GetClientRect(&rc);
    testkit::Click(button.m_hWnd, rc.CenterPoint());
  }
  // Dispatches the thread's messages one at a time until `done` holds, so
  // that what a message starts (the next page's run) does not run on here.
  static bool DispatchUntil(const std::function<bool()>& done) {
    const ULONGLONG deadline = GetTickCount64() + kApplyLimitMs;
    while (!done()) {
      if (GetTickCount64() >= deadline) return false;
      MSG msg;
      if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      } else {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      }
    }
    return true;
  }
  // Next at the clock's own speed until the page's writes have ended, the
  // frame moved on or the box was answered, and the longest time the thread
  // stayed away from its loop meanwhile; with `twice`, Next is pressed again
  // while the first Set's tries go on.
  static ULONGLONG NextAndMeasure(const FlowPages& p, bool twice) {
    testkit::SetClockScale(1);
    testkit::AdvanceClock(1000);  // never a double click with an earlier one
    ULONGLONG absent = 0;
    {
      auto absence = std::make_unique<testkit::QueueAbsenceWatch>();
      Press(p.frame->m_btnNext);
      if (twice) {
        EXPECT_TRUE(DispatchUntil([] { return CountIn(sim_->Log(), "snmp lose set of") >= 1; })) << sim_->Log();
        // What the page shows while it writes: no field takes input, the wait cursor.
        EXPECT_EQ(p.Wireless()->GetWriteState(), CWirelessPage::kWriting);
        EXPECT_TRUE(p.Wireless()->m_edSsid.GetStyle() & ES_READONLY);
        EXPECT_FALSE(p.Wireless()->m_cbAuth.IsWindowEnabled());
        EXPECT_TRUE(dialog_->ShowsWaitCursor());
        absent = absence->Longest();
        absence.reset();
        testkit::AdvanceClock(1000);  // a second click, not a double click
        absence = std::make_unique<testkit::QueueAbsenceWatch>();
        Press(p.frame->m_btnNext);
      }
      // Until the frame moves on or the page's box has been answered: the
      // next page's run goes on at the lab's speed.
      const size_t boxes = operator_->boxes.size();
      EXPECT_TRUE(
          DispatchUntil([&] { return p.frame->CurrentIndex() != p.wireless || operator_->boxes.size() > boxes; }));
      absent = std::max(absent, absence->Longest());
    }
    testkit::SetClockScale(kClockScale);
    EXPECT_FALSE(dialog_->ShowsWaitCursor());
    return absent;
  }

  // What one Next left on the screen: the frame's page, the box it brought
  // (empty for none) and the longest time the thread stayed away from its
  // loop. A write moves the frame on without a box; a failed one keeps the
  // page and says so in one box.
  struct Seen {
    int at;
    std::string box;
    ULONGLONG absent;
  };
  static Seen NextAndSee(const FlowPages& p, bool twice, bool written) {
    const size_t boxes = operator_->boxes.size();
    Seen seen{0, std::string(), NextAndMeasure(p, twice)};
    seen.at = p.frame->CurrentIndex();
    if (operator_->boxes.size() > boxes) seen.box = operator_->boxes.back();
    EXPECT_LT(seen.absent, kStepMs);
    EXPECT_EQ(operator_->boxes.size(), boxes + (written ? 0 : 1)) << ::testing::PrintToString(operator_->boxes);
    EXPECT_EQ(seen.at, written ? p.secondApply : p.wireless);
    return seen;
  }
  // A box on one line, for a case's printed line.
  static std::string OneLine(const std::string& box) {
    std::string line = box.empty() ? "none" : box;
    std::replace(line.begin(), line.end(), '\n', '|');
    return line;
  }

  // From the second run to Finish; the completion page's title and message.
  static void OnToFinish(const FlowPages& p, std::string& title, std::string& message) {
    ASSERT_EQ(p.frame->CurrentIndex(), p.secondApply) << ::testing::PrintToString(operator_->boxes);
    ASSERT_TRUE(RunEnds(p.frame, p.secondApply)) << ApplyLog(p.frame, p.secondApply) << sim_->Log();
    EXPECT_EQ(LastLine(ApplyLog(p.frame, p.secondApply)), Text("IDS_STR_DONE"));
    Next(p.frame);
    ASSERT_EQ(p.frame->CurrentIndex(), p.done);
    auto* done = dynamic_cast<CCompletionPage*>(p.frame->Page(p.done));
    ASSERT_NE(done, nullptr);
    title = WindowText(done->m_stcTitle);
    message = WindowText(done->m_stcMessage);
    ClickOn(p.frame->m_btnFinish);
    EXPECT_FALSE(p.frame->IsWindowVisible());
  }
  // The same, with the flow completed as it should be; "title / message".
  static std::string Completed(const FlowPages& p, bool modify) {
    std::string title, message;
    OnToFinish(p, title, message);
    if (HasFatalFailure()) return std::string();
    EXPECT_EQ(title, Text("IDS_UI_COMPLETED"));
    EXPECT_EQ(message, Text(modify ? "IDS_UI_MODIFY_SU" : "IDS_UI_CREATE_SU"));
    return title + " / " + message;
  }

  static void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    const std::string fault = FaultOf(c);
    ASSERT_NO_FATAL_FAILURE(StartDevices(c.modify, fault.empty() ? nullptr : fault.c_str()));
    FlowPages p;
    size_t entered = 0;
    ASSERT_NO_FATAL_FAILURE(ToTheWirelessPage(c.modify, p, entered));
    ASSERT_TRUE(WirelessRead(p)) << sim_->Log();
    const std::string oldSsid = Master("dot11Ssid"), oldPassPhrase = Master("dot11PassPhrase");
    ASSERT_NO_FATAL_FAILURE(TypeTheNewSettings(p));
    const size_t boxesBefore = operator_->boxes.size();
    const size_t nextAt = sim_->Log().size();

    const bool written = c.fault == Fault::kNone || c.fault == Fault::kOneLost;
    std::optional<RouteGone> routeGone;
    if (c.fault == Fault::kUnreachable) routeGone.emplace(kMasterIp);
    const Seen seen = NextAndSee(p, c.fault == Fault::kOneLost, written);
    routeGone.reset();
    const std::string holds = Master("dot11Ssid") + ", " + Master("dot11PassPhrase");
    if (written) {
      EXPECT_EQ(Master("dot11Ssid"), kNewSsid);
      EXPECT_EQ(Master("dot11PassPhrase"), kNewPassPhrase);
      // One Set of the SSID reached the Master, whatever its tries and a second Next.
      EXPECT_EQ(CountIn(sim_->Log().substr(nextAt), std::string("snmp set ") + kMaster + " dot11Ssid "), 1)
          << sim_->Log().substr(nextAt);
    } else {
      EXPECT_EQ(seen.box, BoxOf(c));
      // What the box names is not on the Master; the SSID is when only the pass phrase failed.
      const bool ssidFailed = std::string(c.object) == "dot11Ssid";
      EXPECT_EQ(Master("dot11Ssid"), ssidFailed ? oldSsid : kNewSsid);
      EXPECT_EQ(Master("dot11PassPhrase"), oldPassPhrase);
      if (c.fault == Fault::kNeverTaken) {
        EXPECT_EQ(CountIn(sim_->Log().substr(nextAt), "snmp lose set of"), kTries) << sim_->Log().substr(nextAt);
      }
      if (c.fault == Fault::kUnreachable) {
        EXPECT_EQ(MasterSets(sim_->Log().substr(nextAt)), 0) << sim_->Log().substr(nextAt);
      }
    }

    std::string after;
    if (written) {
      ASSERT_NO_FATAL_FAILURE(after = Completed(p, c.modify));
    } else if (c.fault == Fault::kNeverTaken || c.fault == Fault::kUnreachable) {
      // The fault has had its tries, or the route is back: Next writes
      // everything again, and the flow goes on.
      EXPECT_LT(NextAndMeasure(p, false), kStepMs);
      EXPECT_EQ(operator_->boxes.size(), boxesBefore + 1) << ::testing::PrintToString(operator_->boxes);
      EXPECT_EQ(Master("dot11Ssid"), kNewSsid);
      EXPECT_EQ(Master("dot11PassPhrase"), kNewPassPhrase);
      after = "Next again: " + Master("dot11Ssid") + ", " + Master("dot11PassPhrase") + "; ";
      std::string completed;
      ASSERT_NO_FATAL_FAILURE(completed = Completed(p, c.modify));
      after += completed;
    } else {
      ClickOn(p.frame->m_btnCancel);
      EXPECT_FALSE(p.frame->IsWindowVisible());
      EXPECT_EQ(Master("dot11Ssid"), std::string(c.object) == "dot11Ssid" ? oldSsid : kNewSsid);
      after = "Cancel";
    }
    for (const char* mac : {kMaster, kSlave}) EXPECT_EQ(SnmpOf(mac), "0") << mac << "\n" << sim_->Log();
    std::printf("[ writing  ] %s: the Master holds %s (was %s, %s); frame at page %d; box: %s; then %s; "
                "longest away from the loop %llu ms\n",
                c.name, holds.c_str(), oldSsid.c_str(), oldPassPhrase.c_str(), seen.at, OneLine(seen.box).c_str(),
                after.c_str(), static_cast<unsigned long long>(seen.absent));
  }
};

TEST_F(WirelessWrite, CreateSsid) {
  const Case cases[] = {
      {"create, every Set answered", false, "dot11Ssid", Fault::kNone},
      {"create, the SSID Set's first datagram lost", false, "dot11Ssid", Fault::kOneLost},
      {"create, the SSID Set never taken", false, "dot11Ssid", Fault::kNeverTaken},
      {"create, the SSID Set refused", false, "dot11Ssid", Fault::kRefused},
      {"create, the SSID Set answered undoFailed", false, "dot11Ssid", Fault::kUndoFailed},
      {"create, the SSID Set cannot leave this machine", false, "dot11Ssid", Fault::kUnreachable},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

TEST_F(WirelessWrite, CreatePassPhrase) {
  const Case cases[] = {
      {"create, the pass phrase Set's first datagram lost", false, "dot11PassPhrase", Fault::kOneLost},
      {"create, the pass phrase Set never taken", false, "dot11PassPhrase", Fault::kNeverTaken},
      {"create, the pass phrase Set refused", false, "dot11PassPhrase", Fault::kRefused},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

TEST_F(WirelessWrite, ModifySsid) {
  const Case cases[] = {
      {"modify, every Set answered", true, "dot11Ssid", Fault::kNone},
      {"modify, the SSID Set's first datagram lost", true, "dot11Ssid", Fault::kOneLost},
      {"modify, the SSID Set never taken", true, "dot11Ssid", Fault::kNeverTaken},
      {"modify, the SSID Set refused", true, "dot11Ssid", Fault::kRefused},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

TEST_F(WirelessWrite, ModifyPassPhrase) {
  const Case cases[] = {
      {"modify, the pass phrase Set's first datagram lost", true, "dot11PassPhrase", Fault::kOneLost},
      {"modify, the pass phrase Set never taken", true, "dot11PassPhrase", Fault::kNeverTaken},
      {"modify, the pass phrase Set refused", true, "dot11PassPhrase", Fault::kRefused},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Run(c));
}

// ---------------------------------------------------------------- the WEP key

enum class WepRoad { kSharedKey, kOpenSystem };

struct WepCase {
  const char* name;
  bool modify;
  WepRoad road;
  int keyIndex;         // the key typed, 1 to 4, and made the default
  const char* refusal;  // the error status the Master answers the key's Set with, or null
  int status;           // its number
};

class WepWrite : public WirelessWrite {
 protected:
  static constexpr const char* kWepKey = "k3y4u";  // 64 bits, ASCII

  static std::string KeyName(int keyIndex) { return "dot11WepKey." + std::to_string(keyIndex); }
  // The key's Set goes after the SSID's; the WEP options after the key's.
  static std::string BoxOf(const WepCase& c) {
    const std::string lines = std::string("Refused (") + c.refusal + "): " + Text("IDS_STR_WL_WEP_KEYS") +
                              "\nNot sent after it: " + Text("IDS_STR_WL_WEP_OPTIONS");
    return NotWrittenBox(lines, false, Fault::kRefused);
  }
  // The read's walk of the key table ended on the fourth key's row (the
  // simulator's rows are ifIndex 1, key index 1 to 4): the list's row index
  // and the cursor of every column it read rest there, so that a Set of key
  // 4 names the very OIDs the walk ended on.
  static void ExpectTheWalkEndedOnKey4(const FlowPages& p) {
    SnmpControlVarList* table = p.Wireless()->m_pWepTableList;
    ASSERT_NE(table, nullptr);
    SnmpVarList& keys = table->m_Request.m_VarList;
    const std::string key4Row = "1.4";
    EXPECT_EQ(std::string(table->m_Request.RowIndex(keys)), key4Row);
    for (int column : {CWepKeyDlg::kEntryMethodRow, CWepKeyDlg::kKeyRow}) {
      const SnmpVarItem* item = keys.GetItem(column);
      EXPECT_EQ(std::string(*item->cursor), std::string(item->oid) + "." + key4Row) << item->label;
    }
  }
  // The key typed as a person types it, for its index, with encryption on.
  static void TypeTheKey(const FlowPages& p, const WepCase& c) {
    CWirelessPage* page = p.Wireless();
    Choose(page->m_cbAuth, Text(c.road == WepRoad::kSharedKey ? "IDS_UI_AUTH_SHKEY" : "IDS_UI_AUTH_WEP").c_str());
    CWepKeyDlg* wep = page->m_pWepDlg;
    ASSERT_TRUE(wep->IsWindowVisible());
    if (c.road == WepRoad::kOpenSystem) {
      ASSERT_FALSE(wep->m_edKey.IsWindowEnabled()) << "the lab's Master has encryption off";
      ClickOn(*wep->GetDlgItem(IDC_WEP_ENABLE));
    }
    ASSERT_TRUE(wep->m_edKey.IsWindowEnabled());
    Choose(wep->m_cbKeyIndex, c.keyIndex - 1);
    Choose(wep->m_cbKeyType, CWepKeyDlg::kAscii);
    Choose(wep->m_cbKeySize, 0);
    TypeInto(wep->m_edKey, kWepKey);
    TypeInto(wep->m_edKeyConfirm, kWepKey);
  }

  static void Run(const WepCase& c) {
    SCOPED_TRACE(c.name);
    const std::string fault =
        c.refusal ? "set_error=" + KeyName(c.keyIndex) + ":" + std::to_string(c.status) : std::string();
    ASSERT_NO_FATAL_FAILURE(StartDevices(c.modify, fault.empty() ? nullptr : fault.c_str()));
    FlowPages p;
    size_t entered = 0;
    ASSERT_NO_FATAL_FAILURE(ToTheWirelessPage(c.modify, p, entered));
    ASSERT_TRUE(WirelessRead(p)) << sim_->Log();
    const std::string key = KeyName(c.keyIndex);
    const std::string oldKey = Master(key.c_str()), oldEncryption = Master("dot11Encryption"),
                      oldIndex = Master("dot11KeyIndex");
    ASSERT_EQ(oldEncryption, "0");
    ASSERT_NO_FATAL_FAILURE(TypeTheKey(p, c));
    // What the row names: a refusal of key 4 meets the row the walk ended on, of key 1 another.
    ASSERT_NO_FATAL_FAILURE(ExpectTheWalkEndedOnKey4(p));

    const bool written = c.refusal == nullptr;
    const Seen seen = NextAndSee(p, false, written);
    const std::string holds = "key " + std::to_string(c.keyIndex) + " \"" + Master(key.c_str()) +
                              "\", encryption " + Master("dot11Encryption") + ", key index " +
                              Master("dot11KeyIndex");
    if (written) {
      EXPECT_EQ(Master(key.c_str()), kWepKey);
      EXPECT_EQ(Master("dot11Encryption"), "1");
      EXPECT_EQ(Master("dot11KeyIndex"), std::to_string(c.keyIndex));
    } else {
      // Refused is not written, whichever row: neither the key nor the
      // options that would make it the default with encryption on.
      EXPECT_EQ(seen.box, BoxOf(c));
      EXPECT_EQ(Master(key.c_str()), oldKey);
      EXPECT_EQ(Master("dot11Encryption"), oldEncryption);
      EXPECT_EQ(Master("dot11KeyIndex"), oldIndex);
      EXPECT_EQ(CountIn(sim_->Log(), std::string("snmp set ") + kMaster + " dot11Encryption "), 0) << sim_->Log();
    }

    std::string after;
    if (written) {
      ASSERT_NO_FATAL_FAILURE(after = Completed(p, c.modify));
    } else {
      ClickOn(p.frame->m_btnCancel);
      EXPECT_FALSE(p.frame->IsWindowVisible());
      after = "Cancel";
    }
    EXPECT_EQ(Master(key.c_str()), written ? kWepKey : oldKey);
    for (const char* mac : {kMaster, kSlave}) EXPECT_EQ(SnmpOf(mac), "0") << mac << "\n" << sim_->Log();
    std::printf("[ WEP key  ] %s: the Master holds %s (was \"%s\", %s, %s); frame at page %d; box: %s; then %s\n",
                c.name, holds.c_str(), oldKey.c_str(), oldEncryption.c_str(), oldIndex.c_str(), seen.at,
                OneLine(seen.box).c_str(), after.c_str());
  }
  // The four cases of one flow and road.
  static void RunRoad(bool modify, WepRoad road) {
    const std::string flow = std::string(modify ? "modify" : "create") + ", " +
                             (road == WepRoad::kSharedKey ? "Shared Key" : "Open System") + ", ";
    const struct {
      const char* what;
      int keyIndex;
      const char* refusal;
      int status;
    } rows[] = {
        {"key 4 (the row the read ended on) refused noSuchName", 4, "noSuchName", 2},
        {"key 1 refused noSuchName", 1, "noSuchName", 2},
        {"key 4 refused badValue", 4, "badValue", 3},
        {"key 4 answered", 4, nullptr, 0},
    };
    for (const auto& row : rows) {
      const std::string name = flow + row.what;
      ASSERT_NO_FATAL_FAILURE(Run({name.c_str(), modify, road, row.keyIndex, row.refusal, row.status}));
    }
  }
};

TEST_F(WepWrite, CreateSharedKey) { RunRoad(false, WepRoad::kSharedKey); }
TEST_F(WepWrite, CreateOpenSystem) { RunRoad(false, WepRoad::kOpenSystem); }
TEST_F(WepWrite, ModifySharedKey) { RunRoad(true, WepRoad::kSharedKey); }
TEST_F(WepWrite, ModifyOpenSystem) { RunRoad(true, WepRoad::kOpenSystem); }

}  // namespace
