// The list of the answers a scan set aside: one entry per MAC as answers
// come, words kept for the first few, a bound on the MACs remembered, a log
// line per MAC, and a fresh start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SetAsideAnswers.h"
#include "SplitLines.h"

namespace {

using Entry = SetAsideAnswers::Entry;

CString Mac(int i) {
  CString mac;
  mac.Format("ZZ%010X", i);
  return mac;
}

SetAsideAnswers::Describer Words() {
  return [](const Entry& e) { return e.mac + " " + e.details[0]; };
}

}  // namespace

TEST(SetAsideAnswers, OneEntryPerMacInTheOrderTheyCameWithTheFirstWords) {
  SetAsideAnswers list(Words());
  testing::internal::CaptureStderr();
  list.Add({"0A0B0C0D0E05", SetAsideAnswers::kRefused, {"Not Done!"}});
  list.Add({"0A0B0C0D0E03", SetAsideAnswers::kNotHostAddress, {"255.255.255.255"}});
  list.Add({"0A0B0C0D0E05", SetAsideAnswers::kNotNetmask, {"255.0.255.0"}});  // its second answer
  for (int i = 0; i < 2 * SetAsideAnswers::kKeptEntries; ++i) list.Add({Mac(i), SetAsideAnswers::kNotDeviceMac, {}});
  const std::vector<std::string> log = SplitLines(testing::internal::GetCapturedStderr());

  EXPECT_EQ(list.Count(), 2 + 2 * SetAsideAnswers::kKeptEntries);
  ASSERT_EQ(int(list.Entries().size()), SetAsideAnswers::kKeptEntries);
  EXPECT_STREQ(list.Entries()[0].mac, "0A0B0C0D0E05");
  EXPECT_EQ(list.Entries()[0].reason, SetAsideAnswers::kRefused);
  EXPECT_STREQ(list.Entries()[1].mac, "0A0B0C0D0E03");
  EXPECT_STREQ(list.Entries().back().mac, Mac(SetAsideAnswers::kKeptEntries - 3));
  ASSERT_EQ(int(log.size()), list.Count());
  EXPECT_EQ(log[0], "Trellian: discovery: set aside 0A0B0C0D0E05 Not Done!");
  EXPECT_EQ(log[1], "Trellian: discovery: set aside 0A0B0C0D0E03 255.255.255.255");

  // A new scan: nothing of the last one, and its MACs are named again.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Entries().empty());
  testing::internal::CaptureStderr();
  list.Add({"0A0B0C0D0E05", SetAsideAnswers::kRefused, {"Not Done!"}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Trellian: discovery: set aside 0A0B0C0D0E05 Not Done!\n");
  EXPECT_EQ(list.Count(), 1);
}

// Past the bound a MAC can no longer be told from one already counted: each
// answer is counted, none named, and the log says so once.
TEST(SetAsideAnswers, PastTheBoundAnswersAreCountedOnly) {
  SetAsideAnswers list(Words());
  testing::internal::CaptureStderr();
  for (int i = 0; i < SetAsideAnswers::kRememberedMacs; ++i) list.Add({Mac(i), SetAsideAnswers::kNotDeviceMac, {}});
  list.Add({Mac(0), SetAsideAnswers::kNotDeviceMac, {}});  // remembered: not counted again
  for (int again = 0; again < 2; ++again)
    for (int i = SetAsideAnswers::kRememberedMacs; i < SetAsideAnswers::kRememberedMacs + 3; ++i)
      list.Add({Mac(i), SetAsideAnswers::kNotDeviceMac, {}});
  const std::vector<std::string> log = SplitLines(testing::internal::GetCapturedStderr());

  EXPECT_EQ(list.Count(), SetAsideAnswers::kRememberedMacs + 6);
  EXPECT_EQ(int(list.Entries().size()), SetAsideAnswers::kKeptEntries);
  ASSERT_EQ(int(log.size()), SetAsideAnswers::kRememberedMacs + 1);
  EXPECT_EQ(log.back(), "Trellian: discovery: 65536 MACs set aside in this scan; later answers are counted only");

  list.Clear();
  list.Add({Mac(SetAsideAnswers::kRememberedMacs), SetAsideAnswers::kNotDeviceMac, {}});
  EXPECT_EQ(list.Count(), 1);
}
