// Create flows over a network that drops datagrams in the kernel, inside the
// test's private namespace: an iptables rule drops UDP in INPUT at random,
// which on the loopback loses requests, answers, broadcasts and SNMP alike.
// At 20 % at least 19 flows in 20 reach the completion page, no device ends
// silently wrong and none that ends as planned is named failed; at 35 % every
// device ends as planned or named. The rule's own counters show that it
// dropped the share it was set to. CI runs a few flows; the counts of a
// longer run come from the environment:
//   cd build/test
//   TRELLIAN_BINARY_DIR=$PWD TRELLIAN_LOSS_FLOWS_20=20 TRELLIAN_LOSS_FLOWS_35=10 ../../tools/netns-run bin/apply_kernel_loss_tests
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LossyFlow.h"

CWizardApp theApp;

namespace {

using namespace lossyflow;

int FlowsFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// The drop rule while it lives; the namespace is the test's own. A rule
// before it that only counts sees every UDP datagram that reaches INPUT, so
// the two counters tell how many came and how many the drop rule took.
class KernelLoss {
 public:
  explicit KernelLoss(int percent) : percent_(percent) {
    // Inserted at the top in turn: the counting rule ends up first.
    added_ = std::system(("iptables -w -I " + DropRule()).c_str()) == 0;
    counting_ = added_ && std::system(("iptables -w -I " + CountRule()).c_str()) == 0;
  }
  ~KernelLoss() {
    if (counting_) std::system(("iptables -w -D " + CountRule()).c_str());
    if (added_) std::system(("iptables -w -D " + DropRule()).c_str());
  }
  bool added() const { return added_ && counting_; }

  struct Counts {
    long arrived = -1, dropped = -1;
  };
  // The rules' packet counters, from "-A INPUT ... --comment <tag> -c <packets> <bytes>".
  Counts Read() const {
    Counts counts;
    FILE* pipe = popen("iptables -w -S INPUT -v 2>/dev/null", "r");
    if (!pipe) return counts;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      const std::string text = line;
      const size_t c = text.find(" -c ");
      if (c == std::string::npos) continue;
      const long packets = std::atol(text.c_str() + c + 4);
      if (text.find(kArrivedTag) != std::string::npos) counts.arrived = packets;
      if (text.find(kDroppedTag) != std::string::npos) counts.dropped = packets;
    }
    pclose(pipe);
    return counts;
  }
  double probability() const { return percent_ / 100.0; }

 private:
  static constexpr const char* kArrivedTag = "trellian-loss-arrived";
  static constexpr const char* kDroppedTag = "trellian-loss-dropped";
  std::string CountRule() const { return std::string("INPUT -p udp -m comment --comment ") + kArrivedTag; }
  std::string DropRule() const {
    char probability[16];
    std::snprintf(probability, sizeof probability, "%.2f", percent_ / 100.0);
    return std::string("INPUT -p udp -m statistic --mode random --probability ") + probability +
           " -m comment --comment " + kDroppedTag + " -j DROP";
  }
  int percent_;
  bool added_ = false, counting_ = false;
};

// The rule drops each datagram that reaches it on its own draw, so the drops
// of n datagrams are binomial (n, p): the share may stray from p by
// sqrt(p (1 - p) / n) at one standard deviation. Five of them are allowed: a
// rule that works fails this less than once in a million runs, while one
// that drops nothing, or half or twice its share, fails it at the counts the
// flows make (900 to 1,300 datagrams a flow; at half the share, 3 flows at
// 20 % measured 9.7 % against 15.9 to 24.1 % allowed). The share says
// something only while the band is narrower than half of p, so that a rule
// dropping half its share falls outside it: that takes (2 * 5)^2 (1 - p) / p
// datagrams, 400 at 20 % and 186 at 35 % (a flow whose Master fails at its
// first step still makes about 300).
constexpr double kDeviations = 5;
double FewestDatagrams(double p) { return (2 * kDeviations) * (2 * kDeviations) * (1 - p) / p; }

void ExpectDropShare(const KernelLoss& rule) {
  const KernelLoss::Counts counts = rule.Read();
  ASSERT_GE(counts.arrived, 0) << "the counting rule's counter could not be read";
  ASSERT_GE(counts.dropped, 0) << "the drop rule's counter could not be read";
  const double p = rule.probability(), n = double(counts.arrived);
  ASSERT_GE(n, FewestDatagrams(p)) << "too few datagrams reached the rule to measure its share";
  const double share = counts.dropped / n;
  const double tolerance = kDeviations * std::sqrt(p * (1 - p) / n);
  std::printf("kernel loss %.0f %%: the rule dropped %ld of %ld UDP datagrams, %.2f %% (allowed %.2f to %.2f %%)\n",
              100 * p, counts.dropped, counts.arrived, 100 * share, 100 * (p - tolerance), 100 * (p + tolerance));
  EXPECT_NEAR(share, p, tolerance) << "the rule dropped " << counts.dropped << " of " << counts.arrived
                                   << " datagrams, not the share it was set to";
}

struct Tally {
  int flows = 0, completed = 0, wrong = 0, healthyNamed = 0, named = 0;
};

// The flows over the kernel's loss run on a clock twice as slow as the
// simulator's own loss flows: a try of 2.5 s is then 125 ms of real time,
// which a loaded machine's late answers do not reach, so that what is lost
// is what the rule dropped.
class KernelLossNetwork : public LossyNetwork {
 protected:
  KernelLossNetwork() { clock_scale_ = 20; }
};

TEST_F(KernelLossNetwork, KernelLossLeavesNoDeviceSilentlyWrongOrFalselyNamed) {
  const struct {
    int percent;
    int flows;
  } kLosses[] = {{20, FlowsFromEnvironment("TRELLIAN_LOSS_FLOWS_20", 3)},
                 {35, FlowsFromEnvironment("TRELLIAN_LOSS_FLOWS_35", 1)}};
  for (const auto& loss : kLosses) {
    SCOPED_TRACE(std::to_string(loss.percent) + " % lost in the kernel");
    KernelLoss rule(loss.percent);
    ASSERT_TRUE(rule.added()) << "iptables could not add the rules (run through tools/netns-run)";
    Tally tally;
    for (int n = 0; n < loss.flows; ++n) {
      SCOPED_TRACE("flow " + std::to_string(n + 1));
      const FlowOutcome flow = RunCreateFlow({});
      std::string logs = FailureLines(flow.log1, flow.log2) + "named:";
      for (const std::string& mac : flow.named) logs += " " + mac;
      for (int i = 0; i < int(flow.done.size()); ++i) logs += std::string(" ") + kMacs[i] + (flow.done[i] ? " as planned" : " not");
      ++tally.flows;
      tally.completed += flow.completed;
      tally.wrong += flow.wrong;
      tally.healthyNamed += flow.healthyNamed;
      tally.named += int(flow.named.size());
      EXPECT_EQ(flow.wrong, 0) << "a device is neither as planned nor named\n" << logs;
      if (!flow.completed) std::printf("a flow stopped short of the completion page:\n%s\n", logs.c_str());
      if (loss.percent <= 20) {
        EXPECT_EQ(flow.healthyNamed, 0) << "a device that ended as planned is named failed\n" << logs;
      }
      sim_.reset();
    }
    std::printf("kernel loss %d %%: %d flows, %d reached the completion page, %d devices named failed, "
                "%d silently wrong, %d named though as planned\n",
                loss.percent, tally.flows, tally.completed, tally.named, tally.wrong, tally.healthyNamed);
    ExpectDropShare(rule);
    if (loss.percent <= 20) {
      EXPECT_GE(tally.completed * 20, tally.flows * 19) << "fewer than 19 flows in 20 reached the completion page";
    }
  }
}

}  // namespace
