// The record of what a showing of a flow may have left open: which devices
// it holds and until when, what it learns of their addresses and passwords,
// the members that failed, and its use from the device tasks' threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CFlowRecord.h"

namespace {

std::vector<std::string> Texts(const std::vector<CString>& texts) {
  std::vector<std::string> out;
  for (const CString& text : texts) out.emplace_back(text.GetString());
  return out;
}

std::vector<std::string> Macs(const std::vector<CFlowRecord::Device>& devices) {
  std::vector<std::string> out;
  for (const CFlowRecord::Device& device : devices) out.emplace_back(device.mac.GetString());
  return out;
}

CFlowRecord::Device Held(const CFlowRecord& record, const char* mac) {
  CFlowRecord::Device device;
  EXPECT_TRUE(record.Find(mac, device)) << mac;
  return device;
}

bool IsOpen(const CFlowRecord& record, const char* mac) {
  CFlowRecord::Device device;
  return record.Find(mac, device) != FALSE;
}

using Strings = std::vector<std::string>;

// A device is held from its opening until its switch-off is confirmed,
// whatever else is learnt of it meanwhile; the others keep their order.
TEST(FlowRecord, HoldsADeviceFromItsOpeningUntilItIsClosed) {
  CFlowRecord record;
  EXPECT_TRUE(record.IsEmpty());
  record.Opened("000D88A00001", "10.0.0.1", "");
  record.Opened("000D88A00002", "10.0.0.2", "old");
  record.Opened("000D88A00003", "10.0.0.3", "old");
  record.Opened("000D88A00002", "10.0.0.2", "old");  // opened again: still one entry
  EXPECT_EQ(Macs(record.OpenDevices()), (Strings{"000D88A00001", "000D88A00002", "000D88A00003"}));
  record.Closed("000D88A00002");
  record.Closed("000D88A00009");  // never held
  EXPECT_FALSE(IsOpen(record, "000D88A00002"));
  EXPECT_TRUE(IsOpen(record, "000D88A00003"));
  EXPECT_EQ(Macs(record.OpenDevices()), (Strings{"000D88A00001", "000D88A00003"}));
  CFlowRecord::Device none;
  EXPECT_FALSE(record.Find("000D88A00002", none));
  record.Closed("000D88A00001");
  record.Closed("000D88A00003");
  EXPECT_TRUE(record.IsEmpty());
}

// The password that keyed the latest request, or that a login write may
// have given the device, is tried first; none is held twice, an empty one
// (a factory-fresh device) included.
TEST(FlowRecord, ThePasswordLastGivenIsTriedFirst) {
  const struct {
    const char* what;
    std::vector<std::pair<bool, const char*>> steps;  // true: opened with it; false: a login write
    Strings passwords;
  } cases[] = {
      {"opened", {{true, "old"}}, {"old"}},
      {"a login write", {{true, "old"}, {false, "new"}}, {"new", "old"}},
      {"opened again with the old one", {{true, "old"}, {false, "new"}, {true, "old"}}, {"old", "new"}},
      {"a fresh device", {{true, ""}, {false, "new"}, {false, "new"}}, {"new", ""}},
      {"a typed one", {{true, ""}, {false, "new"}, {false, "typed"}}, {"typed", "new", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFlowRecord record;
    for (const auto& step : c.steps) {
      if (step.first)
        record.Opened("000D88A00001", "10.0.0.1", step.second);
      else
        record.MayBeKeyedWith("000D88A00001", step.second);
    }
    EXPECT_EQ(Texts(Held(record, "000D88A00001").passwords), c.passwords);
  }
}

// A set-IP whose outcome is not known leaves both addresses; the address it
// was seen at settles it, and later openings add what is new.
TEST(FlowRecord, AddressesFollowWhatIsKnownOfTheDevice) {
  CFlowRecord record;
  record.Opened("000D88A00001", "10.0.0.1", "");
  record.MayAnswerAt("000D88A00001", "10.0.0.21");
  record.MayAnswerAt("000D88A00001", "10.0.0.21");
  EXPECT_EQ(Texts(Held(record, "000D88A00001").addresses), (Strings{"10.0.0.1", "10.0.0.21"}));
  EXPECT_EQ(Held(record, "000D88A00001").Where(), "10.0.0.1 or 10.0.0.21");
  record.AnswersAt("000D88A00001", "10.0.0.21");
  EXPECT_EQ(Held(record, "000D88A00001").Where(), "10.0.0.21");
  record.Opened("000D88A00001", "10.0.0.31", "");
  EXPECT_EQ(Held(record, "000D88A00001").Where(), "10.0.0.21 or 10.0.0.31");
}

// What is learnt of a device the record does not hold changes nothing: a
// device that was never opened is not switched off.
TEST(FlowRecord, WhatIsLearntOfADeviceNotHeldChangesNothing) {
  CFlowRecord record;
  record.MayAnswerAt("000D88A00001", "10.0.0.21");
  record.AnswersAt("000D88A00001", "10.0.0.21");
  record.MayBeKeyedWith("000D88A00001", "new");
  EXPECT_TRUE(record.IsEmpty());
  EXPECT_FALSE(IsOpen(record, "000D88A00001"));
}

// Failed members are named once each, in the order they failed; a first run
// of a group forgets them but not what is open; the end of the
// showing forgets both.
TEST(FlowRecord, FailedMembersAreTheGroupsAndTheShowingEndsWithNothing) {
  CFlowRecord record;
  record.Opened("000D88A00001", "10.0.0.1", "");
  record.MemberFailed("000D88A00002", "10.0.0.2");
  record.MemberFailed("000D88A00001", "10.0.0.1");
  record.MemberFailed("000D88A00002", "10.0.0.22");
  const std::vector<CFlowRecord::Device> failed = record.FailedMembers();
  EXPECT_EQ(Macs(failed), (Strings{"000D88A00002", "000D88A00001"}));
  EXPECT_EQ(failed[0].Where(), "10.0.0.2");
  record.GroupRunStarts();
  EXPECT_TRUE(record.FailedMembers().empty());
  EXPECT_TRUE(IsOpen(record, "000D88A00001"));
  record.MemberFailed("000D88A00003", "10.0.0.3");
  record.Clear();
  EXPECT_TRUE(record.IsEmpty());
  EXPECT_TRUE(record.FailedMembers().empty());
}

// The names of the devices a box or the completion page lists: a line each,
// the addresses and the MAC in its colon form.
TEST(FlowRecord, DevicesAreNamedALineEach) {
  CFlowRecord record;
  record.Opened("000D88A00001", "10.0.0.1", "");
  record.MayAnswerAt("000D88A00001", "10.0.0.21");
  record.Opened("000D88A0000B", "10.0.0.2", "");
  EXPECT_EQ(NameDevices(record.OpenDevices(), "%s (%s)"),
            "10.0.0.1 or 10.0.0.21 (00:0D:88:A0:00:01)\n10.0.0.2 (00:0D:88:A0:00:0B)");
  EXPECT_EQ(NameDevices({}, "%s (%s)"), "");
}

// What a pass learnt of a device it could not switch off, and whether the
// device was opened for the group now in work: a first run of a group takes
// every device held so far as an earlier group's until it is opened again.
// The devices left on are told kind by kind: those that refused, those the
// switch-off never reached, those that did not answer, each kind with its
// own texts for the log line, the box and the completion page.
TEST(FlowRecord, DevicesLeftOnAreToldApartByWhatThePassLearntAndByTheirGroup) {
  using LeftOn = CFlowRecord::Device::LeftOn;
  CFlowRecord record;
  for (const char* mac : {"000D88A00001", "000D88A00002", "000D88A00003", "000D88A00004", "000D88A00005"})
    record.Opened(mac, "10.0.0.1", "");
  record.NotClosed("000D88A00001", LeftOn::kMayBeOn);
  record.NotClosed("000D88A00002", LeftOn::kNotReached);
  record.NotClosed("000D88A00003", LeftOn::kRefused);
  record.NotClosed("000D88A00005", LeftOn::kNotReached);
  record.NotClosed("000D88A00005", LeftOn::kMayBeOn);  // the last pass's word counts
  record.NotClosed("000D88A00009", LeftOn::kRefused);  // not held: nothing
  record.GroupRunStarts();
  record.Opened("000D88A00003", "10.0.0.3", "");
  const struct {
    const char* mac;
    LeftOn leftOn;
    bool earlierGroup;
  } expected[] = {{"000D88A00001", LeftOn::kMayBeOn, true},
                  {"000D88A00002", LeftOn::kNotReached, true},
                  {"000D88A00003", LeftOn::kRefused, false},
                  {"000D88A00004", LeftOn::kMayBeOn, true},
                  {"000D88A00005", LeftOn::kMayBeOn, true}};
  for (const auto& e : expected) {
    const CFlowRecord::Device device = Held(record, e.mac);
    EXPECT_EQ(device.leftOn, e.leftOn) << e.mac;
    EXPECT_EQ(device.earlierGroup, e.earlierGroup) << e.mac;
  }
  EXPECT_FALSE(IsOpen(record, "000D88A00009"));

  auto told = [](const std::vector<CFlowRecord::Device>& stillOn) {
    Strings kinds;
    for (const StillOnKind& kind : StillOnKinds(stillOn)) {
      std::string text = std::string(kind.texts->line) + " " + kind.texts->box + " " + kind.texts->page + ":";
      for (const std::string& mac : Macs(kind.devices)) text += " " + mac;
      kinds.push_back(text);
    }
    return kinds;
  };
  const std::string kRefused = "IDS_STR_SNMP_STILL_ON IDS_MSG_SNMP_IS_ON_DEVICE IDS_UI_DONE_STILL_ON:";
  const std::string kNotReached =
      "IDS_STR_SNMP_NOT_SWITCHED_OFF IDS_MSG_SNMP_NOT_SWITCHED_OFF_DEVICE IDS_UI_DONE_NOT_SWITCHED_OFF:";
  const std::string kMayBeOn = "IDS_STR_SNMP_MAY_BE_ON IDS_MSG_SNMP_MAY_BE_ON_DEVICE IDS_UI_DONE_MAY_BE_ON:";
  EXPECT_EQ(told(record.OpenDevices()),
            (Strings{kRefused + " 000D88A00003", kNotReached + " 000D88A00002",
                     kMayBeOn + " 000D88A00001 000D88A00004 000D88A00005"}));
  record.Closed("000D88A00003");
  record.Closed("000D88A00002");
  EXPECT_EQ(told(record.OpenDevices()), (Strings{kMayBeOn + " 000D88A00001 000D88A00004 000D88A00005"}));
  EXPECT_EQ(told({}), Strings{});
  EXPECT_EQ(MacText("000D88C00001"), "00:0D:88:C0:00:01");
}

// The device tasks open and close devices from their own threads while the
// GUI thread reads the record: every device ends as its last call left it.
TEST(FlowRecord, ThreadsOpenAndCloseDevicesTogether) {
  CFlowRecord record;
  const int kThreads = 8, kDevices = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&record, t] {
      for (int d = 0; d < kDevices; ++d) {
        CString mac;
        mac.Format("000D88%02X%04X", t, d);
        record.Opened(mac, "10.0.0.1", "");
        record.MayBeKeyedWith(mac, "new");
        record.MemberFailed(mac, "10.0.0.1");
        if (d % 2 == 0) record.Closed(mac);
      }
    });
  }
  for (int i = 0; i < 100; ++i) EXPECT_LE(record.OpenDevices().size(), size_t(kThreads * kDevices));
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(record.OpenDevices().size(), size_t(kThreads * kDevices / 2));
  EXPECT_EQ(record.FailedMembers().size(), size_t(kThreads * kDevices));
  for (const CFlowRecord::Device& device : record.OpenDevices())
    EXPECT_EQ(Texts(device.passwords), (Strings{"new", ""})) << device.mac.GetString();
}

}  // namespace
