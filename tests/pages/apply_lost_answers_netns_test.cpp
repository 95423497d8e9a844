// Create flows of three devices in which every copy of one answer is lost
// (the device still carries the request out): the step is settled by asking
// the device what it holds, the flow goes on, and no device that ends as
// planned is named failed; every copy of one request lost on the way: the
// request is sent again. And a flow whose Master really failed: Next names
// it with its step, and Cancel switches SNMP off again on every member the
// run reached, also with the page destroyed in the middle of that pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ApplySnmpKit.h"
#include "FormatLangText.h"
#include "SplitLines.h"
#include "WizardFlows.h"

CWizardApp theApp;

namespace {

const char* const kMacs[] = {"000D88C00001", "000D88C00002", "000D88C00003"};
const char* const kPlanned[] = {"10.250.0.21", "10.250.0.22", "10.250.0.23"};

bool Mentions(const std::vector<std::string>& log, const std::string& text) {
  return std::any_of(log.begin(), log.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The distinct requests that made the device apply, by the ids the
// simulator logs with each apply: copies resent by the transport are one.
size_t ApplyRequests(const std::string& simLog, const std::string& mac) {
  std::set<std::string> ids;
  const std::string applied = "snmp apply " + mac + " id ";
  for (const std::string& line : SplitLines(simLog))
    if (line.rfind(applied, 0) == 0) ids.insert(line.substr(applied.size()));
  return ids.size();
}

// A fault of the Master, the line its step must end with (the first test
// adds the lost-answer wording), the simulator's line that shows it, and the
// run whose log holds the step (0 the first, 1 the second).
struct MasterFault {
  const char* fault;
  std::string line;
  const char* simLine;
  int run = 0;
  std::string status = kOkAnswerLost;  // the end of the step's line
};

class LostAnswers : public ApplySnmp {
 protected:
  LostAnswers() { clock_scale_ = 40; }

  // Three fresh devices at .31 to .33, the Master (the first) with `masterMore`.
  void StartThree(const std::string& masterMore) {
    std::string scenario;
    for (int i = 0; i < 3; ++i)
      scenario += "[device]\nmac = " + std::string(kMacs[i]) + "\nip = 10.250.0.3" + char('1' + i) + "\n" +
                  (i == 0 ? masterMore : "");
    StartDevices(scenario);
  }
  static std::vector<Member> ThreeMembers() {
    return {{kMacs[0], "10.250.0.31", "Master"}, {kMacs[1], "10.250.0.32", "Slave"}, {kMacs[2], "10.250.0.33", "Slave"}};
  }
  // Both runs; the second only when the first lets the flow on.
  void RunBoth(ApplyHost& first, std::vector<std::string>& log2) {
    Run(first);
    ASSERT_EQ(first.page.OnNextPage(), int{kCreateWireless}) << ::testing::PrintToString(first.Log()) << sim_->Log();
    ApplyHost second({}, 1);
    HandOn(first, second);
    Run(second);
    log2 = second.Log();
  }
  struct Flow {
    std::vector<std::string> log1, log2;  // the two runs' logs
    std::string simLog;
  };
  // A create flow with `fault` on the Master that must end as planned: both
  // runs end with every step done and nothing failed, no box is shown, the
  // simulator logged `simLine`, and every device is configured. The logs
  // of both runs, for the steps' own lines.
  Flow RunSettledFlow(const std::string& fault, const char* simLine) {
    StartThree(fault);
    ApplyHost first(ThreeMembers());
    OperatorAnswers answers("");
    Flow flow;
    RunBoth(first, flow.log2);
    flow.log1 = first.Log();
    flow.simLog = sim_->Log();
    if (!HasFatalFailure()) {
      EXPECT_FALSE(Mentions(flow.log1, "Failed!")) << ::testing::PrintToString(flow.log1);
      EXPECT_EQ(flow.log1.back(), "All steps are done.");
      EXPECT_EQ(first.page.m_strAgentIp, "10.250.0.21");
      EXPECT_EQ(flow.log2.back(), "All steps are done.") << ::testing::PrintToString(flow.log2);
      EXPECT_TRUE(answers.boxes.empty()) << ::testing::PrintToString(answers.boxes);
      EXPECT_NE(flow.simLog.find(simLine), std::string::npos) << flow.simLog;
      ExpectConfigured();
    }
    sim_.reset();
    return flow;
  }
  void ExpectConfigured() {
    for (int i = 0; i < 3; ++i) {
      auto state = sim_->State(kMacs[i]);
      EXPECT_EQ(state["ip"], kPlanned[i]) << kMacs[i];
      EXPECT_EQ(state["dot11APTrevakStatus"], "1") << kMacs[i];
      EXPECT_EQ(state["password"], "grouppass") << kMacs[i];
      EXPECT_EQ(state["snmp_status"], "0") << kMacs[i];
    }
  }
};

// Every copy of one answer of the Master lost, the request carried out:
// - its SNMP-on Set, and its SNMP-off Set of the second run: a read of the
//   same variables shows SNMP on (off) with the communities; its SNMP Sets of
//   the chain: a Get shows what was written; its login, whose password the
//   agent does not show: the device takes a QUAV request keyed with the new
//   password and refuses one keyed with none;
// - its set-IP: it is restarted all the same and, once it has had its time
//   to restart, found at the planned address (no "still at its old address"
//   from a search made before the restart).
// The step is OK with its answer lost, nothing fails, and the later steps and
// the second run reach the Master where it is.
TEST_F(LostAnswers, TheMastersRequestsWithEveryAnswerLostAreSettledByAskingIt) {
  const MasterFault cases[] = {
      {"faults = drop_set=snmp_status:4\n", "10.250.0.31 (000D88C00001): reading the SNMP settings... ",
       "drop answer to set of snmp_status"},
      {"faults = drop_set=ip:4\n", "10.250.0.21 (000D88C00001): setting the IP address and restarting... ",
       "drop answer to set of ip"},
      // SNMP Sets of the chain: a Get of what was written.
      {"faults = drop_set=dot11APTrevakSyncSSIDStatus:4\n", "10.250.0.21: writing the synchronisation settings... ",
       "snmp drop answer to set of dot11APTrevakSyncSSIDStatus"},
      {"faults = drop_set=usersPassword:4, hide_secrets\n", "10.250.0.21: writing the user name and password... ",
       "snmp drop answer to set of usersPassword"},
      // The first four are the SNMP-on Set's; the switch-off is settled by SNMP off.
      {"faults = drop_set=snmp_status:8\n", "10.250.0.21 (000D88C00001): switching SNMP off... ",
       "drop answer to set of snmp_status", 1, kOffAnswerLost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const Flow flow = RunSettledFlow(c.fault, c.simLine);
    const std::vector<std::string> logs[] = {flow.log1, flow.log2};
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string>& log = logs[size_t(c.run)];
    EXPECT_EQ(CountLines(log, c.line + c.status), 1u) << ::testing::PrintToString(log);
    EXPECT_FALSE(Mentions(logs[0], "still at its old address"));
  }
}

// Every copy of one request of the Master lost on the way, so that the device
// never saw it: its login is written again (the device without a password
// takes a QUAV request keyed with none, and its agent shows no password);
// its restart after the set-IP never happened, so that the search finds it
// at its old address, and it is given its address and restarted again. The
// step is OK, nothing fails, and the Master ends as planned.
TEST_F(LostAnswers, TheMastersRequestsLostOnTheWayAreSentAgain) {
  const MasterFault cases[] = {
      {"faults = lose_set=usersPassword:4, hide_secrets\n", "10.250.0.21: writing the user name and password... OK!",
       "snmp lose set of usersPassword"},
      {"faults = lose_set=reboot:4\n", "10.250.0.21 (000D88C00001): setting the IP address and restarting... OK!",
       "lose set of reboot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::vector<std::string> log1 = RunSettledFlow(c.fault, c.simLine).log1;
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountLines(log1, c.line), 1u) << ::testing::PrintToString(log1);
  }
}

// The apply command to a Master that reads it as "nothing" again once it has
// applied, with every answer of both runs lost: it is neither read back nor
// sent again, so that the Master applies once a run, and each run's line
// says that the answer was lost; nothing fails.
TEST_F(LostAnswers, TheApplyCommandWithItsAnswersLostIsSentOnceARunAndNeverReadBack) {
  const Flow flow = RunSettledFlow("faults = apply_resets, drop_set=deviceSettingApply:8\n",
                                   "snmp drop answer to set of deviceSettingApply");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(CountLines(flow.log1, "10.250.0.21 (000D88C00001): applying the settings... " + kOkSent), 1u)
      << ::testing::PrintToString(flow.log1);
  EXPECT_EQ(CountLines(flow.log2, "Applying the wireless settings to the AP Vezovi... " + kOkSent), 1u)
      << ::testing::PrintToString(flow.log2);
  EXPECT_EQ(ApplyRequests(flow.simLog, kMacs[0]), 2u) << flow.simLog;
  EXPECT_EQ(ApplyRequests(flow.simLog, kMacs[1]), 1u);
}

// The group settings of a Master whose agent does not show the group
// password, every answer to their Set lost: what the agent shows is read
// back, and the group password is read over QUAV. Taken, the step is OK with
// its answer lost and the device goes on; never taken, it fails and the rest
// of the device is skipped, also where the Master held the group's status,
// role and name already and only the password was new.
TEST_F(LostAnswers, TheGroupSettingsWithTheirAnswersLostAreSettledByWhatTheDeviceHolds) {
  const std::string kGroupButOldPassword =
      "dot11APTrevakStatus = 1\ndot11ApTrevakName = Lobby\ndot11ApTrevakPassword = old\ngroup_password = old\n";
  const struct {
    std::string device;  // besides its faults
    const char* fault;
    bool taken;
  } cases[] = {
      {"", "drop_set=dot11APTrevakStatus:4", true},
      {kGroupButOldPassword, "drop_set=dot11APTrevakStatus:4", true},
      {"", "lose_set=dot11APTrevakStatus:4", false},
      {kGroupButOldPassword, "lose_set=dot11APTrevakStatus:4", false},
  };
  const std::string kLine = "10.250.0.21 (000D88C00001): joining the AP Vezovi... ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device + c.fault);
    const std::vector<std::string> log = RunChainOfTwo(c.device + "faults = hide_secrets, " + c.fault + "\n");
    std::map<std::string, std::string> state = sim_->State(kMacs[0]);
    if (c.taken) {
      EXPECT_EQ(CountLines(log, kLine + kOkAnswerLost), 1u) << ::testing::PrintToString(log);
      EXPECT_EQ(CountLines(log, "10.250.0.21 (000D88C00001): restarting the access point... OK!"), 1u);
      ExpectSecondDeviceAndEnd(log);
      EXPECT_EQ(state["dot11ApTrevakPassword"], "grouppass");
    } else {
      EXPECT_EQ(CountLines(log, kLine + "Failed!"), 1u) << ::testing::PrintToString(log);
      EXPECT_FALSE(Mentions(log, "10.250.0.21: writing"));
      EXPECT_FALSE(Mentions(log, "10.250.0.21 (000D88C00001): restarting"));
      ExpectSecondDeviceAndEnd(log, FirstDeviceFailed());
      EXPECT_NE(state["dot11ApTrevakPassword"], "grouppass");
    }
    sim_.reset();
  }
}

// A secret whose Set went unanswered on a device that answers no QUAV
// request: the read over QUAV that would prove it gets no answer either, so
// the step fails, by name, however well the agent shows the rest, and the
// run goes on to its end.
TEST_F(LostAnswers, ASecretThatCannotBeProvenOverQuavFailsItsStep) {
  const struct {
    const char* fault;
    const char* line;
  } cases[] = {
      {"drop_set=usersPassword:4", "10.250.0.21: writing the user name and password... "},
      {"drop_set=dot11APTrevakStatus:4", "10.250.0.21 (000D88C00001): joining the AP Vezovi... "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::vector<std::string> log =
        RunChainOfTwo(std::string("faults = hide_secrets, no_answer, ") + c.fault + "\n");
    EXPECT_EQ(CountLines(log, std::string(c.line) + "Failed!"), 1u) << ::testing::PrintToString(log);
    EXPECT_FALSE(Mentions(log, std::string(c.line) + "OK!"));
    ExpectSecondDeviceAndEnd(log, FirstDeviceFailed());
    EXPECT_NE(sim_->Log().find("ignore command"), std::string::npos) << "no QUAV request was asked";
    sim_.reset();
  }
}

// The Master answers nothing: Next names it and its failed step instead of
// asking for a Master, and Cancel switches SNMP off on the two members the
// run switched it on for, a line each; none is left open.
TEST_F(LostAnswers, AFailedMasterIsNamedAndCancelSwitchesSnmpOffEverywhere) {
  StartThree("faults = no_answer\n");
  ApplyHost first(ThreeMembers());
  OperatorAnswers answers("");
  Run(first);
  const std::vector<std::string> log1 = first.Log();
  EXPECT_EQ(sim_->State(kMacs[1])["snmp_status"], "1");
  EXPECT_EQ(first.page.OnNextPage(), int{CWizardPage::kStayOnPage});
  const std::string step = "10.250.0.31 (000D88C00001): reading the SNMP settings... Failed!";
  ASSERT_EQ(CountLines(log1, step), 1u) << ::testing::PrintToString(log1);
  const CString named = FormatLangText(theApp.Text("IDS_STR_MASTER_FAILED"), {"10.250.0.31", kMacs[0], step.c_str()});
  EXPECT_EQ(answers.boxes, std::vector<std::string>{named.GetString()});
  EXPECT_EQ(answers.boxes[0].find("has no Master"), std::string::npos);

  ASSERT_EQ(first.page.OnCancelFlow(), CWizardPage::FlowLeaving::kSettled);
  const std::vector<std::string> log = first.Log();
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(CountLines(log, std::string(kPlanned[i]) + " (" + kMacs[i] + "): switching SNMP off... OK!"), 1u)
        << ::testing::PrintToString(log);
  }
  EXPECT_FALSE(Mentions(log, "(000D88C00001): switching SNMP off"));  // never switched on
  for (const char* mac : kMacs) EXPECT_EQ(sim_->State(mac)["snmp_status"], "0") << mac;
}

// The pass that leaves the flow after a first run whose Master failed: a
// member whose switch-off went unanswered is asked once more after the
// others, with every password again, before it is named; the last line and
// the box tell one that refused (SNMP is on there) from one that never
// answered (it may be).
TEST_F(LostAnswers, TheLeavingPassAsksAnUnansweredDeviceAgainAndSaysWhatIsKnown) {
  const std::string kSwitching = "10.250.0.22 (000D88C00002): switching SNMP off... ";
  const std::string kHead = "SNMP could not be switched off at these access points:\n";
  const std::string kAdvice = "\nSwitch it off there, for example with another run of the wizard.";
  const struct {
    const char* what;
    int unanswered;         // tries of the second member that get no answer
    const char* thirdMore;  // the third member's faults
    std::vector<std::string> lines;  // in the log, in this order
    std::string last;                // the log's last line
    std::vector<std::string> boxes;
    const char* snmp2;
    const char* snmp3;
  } cases[] = {
      {"its first answer lost", 1, "", {kSwitching + "no answer; asked again after the others", kSwitching + "OK!"},
       "SNMP is off again on every access point.", {}, "0", "0"},
      {"no answer either time", 2, "",
       {kSwitching + "no answer; asked again after the others", kSwitching + "No answer!"},
       "SNMP may still be on at 1 access point(s), which did not answer: 000D88C00002.",
       {kHead + "10.250.0.22 (00:0D:88:C0:00:02): no answer, so SNMP may be on" + kAdvice},
       "1", "0"},
      {"no answer, and another that refuses", 2, "faults = keep_snmp_on\n",
       {"10.250.0.23 (000D88C00003): switching SNMP off... Failed!",
        kSwitching + "no answer; asked again after the others", kSwitching + "No answer!",
        "SNMP is still on at 1 access point(s), which refused to switch it off: 000D88C00003."},
       "SNMP may still be on at 1 access point(s), which did not answer: 000D88C00002.",
       {kHead + "10.250.0.23 (00:0D:88:C0:00:03): refused, so SNMP is on\n" +
        "10.250.0.22 (00:0D:88:C0:00:02): no answer, so SNMP may be on" + kAdvice},
       "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string scenario = "[device]\nmac = 000D88C00001\nip = 10.250.0.31\nfaults = no_answer\n";
    scenario += "[device]\nmac = 000D88C00002\nip = 10.250.0.32\n";
    scenario += std::string("[device]\nmac = 000D88C00003\nip = 10.250.0.33\n") + c.thirdMore;
    StartDevices(scenario);
    ApplyHost first(ThreeMembers());
    OperatorAnswers answers("");
    Run(first);
    EXPECT_EQ(first.page.OnNextPage(), int{CWizardPage::kStayOnPage});
    answers.boxes.clear();  // the box that names the failed Master
    first.page.unanswered["000D88C00002"] = c.unanswered;
    const auto leaving = first.page.OnCancelFlow();
    EXPECT_EQ(leaving, c.boxes.empty() ? CWizardPage::FlowLeaving::kSettled : CWizardPage::FlowLeaving::kLeftOpen);
    const std::vector<std::string> log = first.Log();
    auto at = log.begin();
    for (const std::string& line : c.lines) {
      at = std::find(at, log.end(), line);
      EXPECT_NE(at, log.end()) << line << ::testing::PrintToString(log);
    }
    EXPECT_EQ(log.back(), c.last) << ::testing::PrintToString(log);
    EXPECT_EQ(answers.boxes, c.boxes);
    EXPECT_EQ(sim_->State(kMacs[1])["snmp_status"], c.snmp2);
    EXPECT_EQ(sim_->State(kMacs[2])["snmp_status"], c.snmp3);
    sim_.reset();
  }
}

// A page destroyed, as its frame destroys it, while its leaving pass waits
// for the devices: the pass ends without writing to it (a write there would
// land in freed memory); the fixture sees every task it started end.
TEST_F(LostAnswers, APageDestroyedDuringTheLeavingPassIsNotWrittenTo) {
  StartThree("faults = no_answer\n");
  auto* first = new ApplyHost(ThreeMembers());
  OperatorAnswers answers("");
  Run(*first);
  EXPECT_EQ(first->page.OnNextPage(), int{CWizardPage::kStayOnPage});
  static ApplyHost* doomed = nullptr;
  doomed = first;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    if (!doomed) return;
    for (const std::string& line : doomed->Log()) {
      if (line.find("switching SNMP off... setting") == std::string::npos) continue;
      ApplyHost* host = doomed;
      doomed = nullptr;
      delete host;  // inside the pass's wait
      return;
    }
  });
  const auto leaving = first->page.OnCancelFlow();
  ::KillTimer(nullptr, timer);
  if (doomed) {
    ADD_FAILURE() << "the page outlived its pass";
    delete doomed;
    doomed = nullptr;
  }
  EXPECT_EQ(leaving, CWizardPage::FlowLeaving::kLeftOpen);
}

}  // namespace
