/*
 * Checks how vibration requests travel from the game's calls to the installed service, and what
 * happens when that service throws or is missing. The headless service records the lengths it is
 * given, so tests compare its call list, while failures are read from the log. The log is shared
 * between tests, so it is cleared before its lines are counted.
 */
#include "bus/My_Vibration.h"

#include "save/Setting_.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/desktop/SdlVibration.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct VibrationFixture : ::testing::Test {
  // The services are installed into rt, so rt must be declared first. The log is cleared
  // afterwards, so lines written while installing are not counted.
  VibrationFixture() : services(engine::InstallHeadlessServices(rt)) { engine::log::Clear(); }
  engine::Runtime rt;
  engine::HeadlessServices services;
};

TEST_F(VibrationFixture, VibrateItHandsTheLengthOverUnchanged) {
  const std::vector<int64_t> lengths{7, 1, 0, -3, std::numeric_limits<int64_t>::max(),
                                     std::numeric_limits<int64_t>::min()};
  for (int64_t length : lengths) My_Vibration::Vibrate_It(length);
  EXPECT_EQ(services.vibration->Calls(), lengths);
}

// Heptic alone decides: with it on, either value of Sound gives one vibration of length 7.
TEST_F(VibrationFixture, SlabBreakVibratesOnlyWithTheHapticsSwitchOn) {
  struct Case {
    bool heptic, sound;
    std::vector<int64_t> expected;
  };
  const std::vector<Case> cases{
      {false, false, {}}, {false, true, {}}, {true, false, {7}}, {true, true, {7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Heptic " << c.heptic << " Sound " << c.sound);
    services.vibration->ClearCalls();
    VibrateOnSlabBreak(Setting_{c.heptic, c.sound});
    EXPECT_EQ(services.vibration->Calls(), c.expected);
  }
}

// Both calls must swallow the exception and log one error each, with the exception's message in
// the text.
TEST_F(VibrationFixture, ThrowingServiceIsLoggedOncePerVibration) {
  services.vibration->FailWith("motor gone");
  EXPECT_NO_THROW({
    My_Vibration::Vibrate_It(7);
    VibrateOnSlabBreak(Setting_{true, true});
  });
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 2u);
  EXPECT_NE(engine::log::Recent().back().text.find("motor gone"), std::string::npos);
}

TEST(Vibration, MissingServiceSkipsQuietly) {
  engine::Runtime rt;
  engine::log::Clear();
  EXPECT_NO_THROW(My_Vibration::Vibrate_It(7));
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
}

// Repeated, negative and huge lengths each get their own line, and none reaches info level.
TEST(SdlVibration, WithoutADeviceEachVibrationIsOneDebugLine) {
  engine::SdlVibration vibration;
  if (vibration.HasRumble()) GTEST_SKIP() << "a rumble device is attached";
  engine::log::Clear();
  for (int64_t ms : std::vector<int64_t>{7, 7, 250, -1, std::numeric_limits<int64_t>::max()}) vibration.Vibrate(ms);
  EXPECT_EQ(engine::log::Recent().size(), 5u);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::info), 0u);
}

}  // namespace
