/*
 * Checks that the heading noise a world file asks for comes out of the simulated compass: one
 * helper reads headings from a fresh phone, the other gives their mean and spread, which the test
 * compares with the file's numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device/SimulatedPhone.h"
#include "engine/Runtime.h"
#include "scenario/SimulatedPhoneSetup.h"
#include "tracking/World.h"

namespace {

// Sample deviation: it divides by n - 1, so v needs at least two values.
double Deviation(const std::vector<double>& v, double& mean) {
  mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double sq = 0;
  for (double x : v) sq += (x - mean) * (x - mean);
  return std::sqrt(sq / static_cast<double>(v.size() - 1));
}

std::vector<double> Readings(const std::string& noise, int n) {
  auto world = tracking::World::Parse(R"({"compass": {"trueHeading": 30}, "noise": )" + noise +
                                          R"(, "planes": []})",
                                      "compass.json");
  EXPECT_TRUE(world) << world.error;
  engine::Runtime rt;
  device::SimulatedPhone phone(rt);
  scenario::ApplyWorld(*world.world, phone);
  phone.simulatedCompass().SetEnabled(true);
  std::vector<double> headings;
  for (int i = 0; i < n; ++i) headings.push_back(phone.simulatedCompass().trueHeading());
  return headings;
}

}  // namespace

TEST(CompassNoise, TheWorldsHeadingJitterIsTheReadingsDeviationAndASeedRepeats) {
  double mean = 0;
  const std::vector<double> a = Readings(R"({"seed": 11, "headingJitter": 3.0})", 4000);
  // For 4000 independent readings the mean's standard error is 3 / sqrt(4000), about 0.05, well
  // inside the 0.2 allowed below.
  EXPECT_NEAR(Deviation(a, mean), 3.0, 0.3);
  EXPECT_NEAR(mean, 30.0, 0.2);
  // Each call builds a new phone, so the repeat must come from the seed.
  EXPECT_EQ(a, Readings(R"({"seed": 11, "headingJitter": 3.0})", 4000));
  EXPECT_NE(a, Readings(R"({"seed": 12, "headingJitter": 3.0})", 4000));
  const std::vector<double> exact = Readings("{}", 10);
  EXPECT_EQ(Deviation(exact, mean), 0.0);
  EXPECT_EQ(mean, 30.0);
}
