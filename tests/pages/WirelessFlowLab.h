// What the tests of the wireless settings page in its flows share: a lab of
// two devices started afresh for each case (two factory-fresh devices for
// the create flow, the group North of a Master and a Slave for the modify
// flow), the Master with the faults the case gives, and the way from the
// welcome screen through the first run onto the wireless page. The main
// dialog runs in the test's process (InProcessLab.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CMainDlg.h"
#include "CWirelessPage.h"
#include "InProcessFlows.h"
#include "InProcessLab.h"
#include "WizardFlows.h"

namespace inproc {

class WirelessFlowLab : public LabSuite {
 protected:
  static constexpr int kClockScale = 20;
  static constexpr const char* kMaster = "000D88F50001";
  static constexpr const char* kSlave = "000D88F50002";
  static constexpr const char* kMasterIp = "10.250.0.81";
  static constexpr const char* kSlaveIp = "10.250.0.82";
  static constexpr const char* kDevicePassword = "factory-pw";
  static constexpr const char* kGroupPassword = "north-pw";

  static void SetUpTestSuite() {
    // The lab's first simulator is replaced by each case's own.
    OpenLab("[device]\nmac = 000D88F5FFFF\nip = 10.250.0.99\n", kClockScale);
  }
  static void TearDownTestSuite() { CloseLab(); }

  // Two devices as the flow needs them; `masterFaults` (a fault list, or
  // null) is the Master's.
  static std::string Scenario(bool modify, const char* masterFaults) {
    std::string text;
    for (const char* mac : {kMaster, kSlave}) {
      const bool master = mac == kMaster;
      const char* password = modify ? kGroupPassword : kDevicePassword;
      text += std::string("[device]\nmac = ") + mac + "\nip = " + (master ? kMasterIp : kSlaveIp) +
              "\npassword = " + password + "\n";
      if (modify) {
        const std::string role = master ? "1" : "3";
        text += "announce = 1\nrole = " + role + "\ngroup_name = North\ngroup_status = 1\ngroup_password = " +
                password + "\ndot11APTrevakStatus = 1\ndot11APTrevakModeSelect = " + role +
                "\ndot11ApTrevakName = North\ndot11ApTrevakPassword = " + password + "\n";
      }
      if (master && masterFaults) text += std::string("faults = ") + masterFaults + "\n";
    }
    return text;
  }
  // Devices as the case wants them, in place of the last case's.
  static void StartDevices(bool modify, const char* masterFaults) {
    delete sim_;
    sim_ = new ApsimHarness(*dir_, Scenario(modify, masterFaults), {"--time-scale", std::to_string(kClockScale)});
    ASSERT_TRUE(sim_->Ready()) << sim_->Errors();
  }
  // A flow that another case left showing finishes its scan first: the
  // flows' buttons wait for it.
  static void WaitForScans() {
    for (int flow : {CMainDlg::kCreateFlow, CMainDlg::kModifyFlow, CMainDlg::kStatusFlow}) {
      CWizardFrame* frame = Frame(flow);
      if (!frame->IsWindowVisible()) continue;
      if (auto* scan = dynamic_cast<CScanPage*>(frame->Page(frame->CurrentIndex()))) {
        ASSERT_TRUE(ScanEnds(scan));
      }
    }
  }

  // The pages of the flow a case runs in.
  struct FlowPages {
    CWizardFrame* frame = nullptr;
    int scan = 0, firstApply = 0, wireless = 0, secondApply = 0, done = 0;
    CWirelessPage* Wireless() const { return dynamic_cast<CWirelessPage*>(frame->Page(wireless)); }
  };
  static FlowPages PagesOf(bool modify) {
    FlowPages p;
    if (modify)
      p = {Frame(CMainDlg::kModifyFlow), kModifyScan, kModifyFirstApply, kModifyWireless, kModifySecondApply,
           kModifyDone};
    else
      p = {Frame(CMainDlg::kCreateFlow), kCreateScan, kCreateFirstApply, kCreateWireless, kCreateSecondApply,
           kCreateDone};
    return p;
  }

  // From the welcome screen through the first run to the wireless page,
  // which has just been entered; `entered` is where the simulator's log
  // stood then.
  static void ToTheWirelessPage(bool modify, FlowPages& p, size_t& entered) {
    ASSERT_NO_FATAL_FAILURE(WaitForScans());
    operator_->devicePassword = kDevicePassword;
    if (modify) {
      ASSERT_NO_FATAL_FAILURE(ModifyFirstRun("North", kGroupPassword));
    } else {
      ASSERT_NO_FATAL_FAILURE(CreateFirstRun("North", kGroupPassword, {kMaster, kSlave}));
    }
    p = PagesOf(modify);
    ASSERT_EQ(SnmpOf(kMaster), "1");
    ASSERT_EQ(SnmpOf(kSlave), "1");
    entered = sim_->Log().size();
    Next(p.frame);
    ASSERT_EQ(p.frame->CurrentIndex(), p.wireless) << ApplyLog(p.frame, p.firstApply);
    ASSERT_NE(p.Wireless(), nullptr);
  }
  static bool WirelessRead(const FlowPages& p) {
    return testkit::PumpUntil([&] { return p.Wireless()->GetReadState() == CWirelessPage::kRead; }, kScanLimitMs);
  }

  // The lines of a part of the simulator's log that hold `text`.
  static int CountIn(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The SNMP reads in a part of the log: a line each, answered or not (a
  // lost answer has a line of its own besides).
  static int SnmpReads(const std::string& log) {
    int n = 0;
    for (const char* kind : {"snmp get at", "snmp getnext at", "snmp silent", "snmp error"}) n += CountIn(log, kind);
    return n;
  }
  // The Sets of the Master's SNMP objects in a part of the log, taken or lost.
  static int MasterSets(const std::string& log) {
    return CountIn(log, std::string("snmp set ") + kMaster + " ") + CountIn(log, "snmp lose set of");
  }
};

}  // namespace inproc
