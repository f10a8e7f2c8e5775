#pragma once
// Routes pointer presses each frame, right after input: a press over an interactable button goes to
// the button (it clicks on release over the same button) and not to the play area; a press that the
// UI neither takes nor blocks goes to the PlayArea components under it, and so does its release.
// Runs in BeginFrame, so it must be registered after the PointerInput server (the install functions do).
#include "platform/core/Ref.h"
#include "platform/core/Server.h"
#include "platform/input/PointerEvent.h"

#include <vector>

namespace engine {

class PlayArea;
class Runtime;
class UIButton;

class UIEventSystem final : public Server {
 public:
  explicit UIEventSystem(Runtime& runtime) : runtime_(runtime) {}

  void BeginFrame() override;

  // Applies one pointer event at once (BeginFrame does this for the frame's events).
  void Dispatch(const PointerEvent& event);

  // The press being held went to the UI (a button or a blocking graphic).
  bool PressTakenByUI() const { return pressState_ == Press::Ui; }

 private:
  enum class Press { None, Ui, PlayArea };
  void Down(const glm::vec2& position);
  void Up(const glm::vec2& position);

  Runtime& runtime_;
  Press pressState_ = Press::None;
  Ref<UIButton> pressedButton_;
  std::vector<Ref<PlayArea>> pressedAreas_;
};

}  // namespace engine
