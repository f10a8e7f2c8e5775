#pragma once
// The two state images of one settings toggle.
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

struct Setting_Panel {
  engine::Ref<engine::SceneObject> On;   // shown while the setting is on
  engine::Ref<engine::SceneObject> Off;  // shown while it is off
};
