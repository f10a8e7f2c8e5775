#pragma once
// Writes the current frame rate into a label, refreshed every `refresh` seconds (every frame at 0).
#include "platform/core/Component.h"

#include <string>

namespace engine {
class UIText;
}

class FPSCounter : public engine::Component {
  ENGINE_COMPONENT(FPSCounter)
 public:
  float timer = 0.0f;         // seconds left until the next refresh
  float refresh = 0.0f;       // refresh interval, seconds
  float avgFramerate = 0.0f;  // the frame rate shown, a whole number
  engine::Ref<engine::UIText> m_Text;

  void OnUpdate() override;

  // `display` with every "{0}" replaced by `framerate` written without decimals.
  static std::string FormatFramerate(const std::string& display, float framerate);

 private:
  std::string display = "{0} FPS";
};
