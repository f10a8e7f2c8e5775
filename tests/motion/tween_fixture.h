#pragma once
// A runtime with the tween server and one object to animate. Frames are 1/16 s, exact in binary, so
// times add up without rounding and "after n frames" is exactly n/16 seconds.
#include "platform/core/Runtime.h"
#include "platform/tween/TweenServer.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace motion_test {

inline constexpr float kFrame = 1.0f / 16.0f;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : server(engine::InstallTweens(rt)) {
    obj = rt.CreateObject("target");
  }
  engine::Transform& T() { return obj->GetTransform(); }
  void Frames(int n) { rt.RunFrames(n, kFrame); }
  void Seconds(float s) { rt.RunFrames(int(s / kFrame + 0.5f), kFrame); }

  engine::Runtime rt;
  engine::TweenServer& server;
  engine::SceneObject* obj = nullptr;
};

}  // namespace motion_test
