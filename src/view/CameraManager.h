#pragma once
// Places the play camera for the menu view when the scene loads and offers it to everyone else through
// StaticEvents::getCameraEvent, so nobody else holds the camera directly. It also makes the camera's moves
// that play asks for on the bus: the entry into play (CameraEntryEvent) and the row followed
// (CameraFollowEvent).
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/tween/Ease.h"

namespace engine {
class Camera;
class SceneObject;
class Tween;
}  // namespace engine

class CameraManager : public engine::Component {
  ENGINE_COMPONENT(CameraManager)
 public:
  engine::Ref<engine::Camera> cam;  // the scene camera
  // The menu view the camera takes when the scene loads: above and in front of the tower top, looking down
  // at it. Scene data: the play scene frames its own tower and table.
  glm::vec3 menuPosition{0.0f, 7.51f, -5.92f};
  glm::vec3 menuEuler{40.0f, 0.0f, 0.0f};
  float menuFieldOfView = 42.0f;
  // During play on a phone held upright the picture slides down by this share of the screen's height, so
  // the balls bouncing highest stay under the HUD's top band; it fades out towards square screens and is
  // not used on wider ones, whose HUD keeps to the sides.
  float playPictureDrop = 0.0f;

  // The play view's slide for a screen of this aspect (width / height), as a lens shift's y.
  float PlayLensShift(float aspect) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  // Answer to getCameraEvent; null when the camera is gone.
  engine::Camera* GetCamera();
  // The entry into play: a follow aimed at `firstRow`, and the glide into the play view, after which the
  // follow runs.
  void EnterPlay(engine::SceneObject* firstRow);
  // The follow's next target; the camera stays where there is no follow yet.
  void FollowRow(engine::SceneObject* row);
  // The way back out of play (the loss's flight to the menu view): the play view's slide eases back to
  // none over `seconds` with the flight's ease, from wherever the glide in had brought it, so the camera
  // arrives at a picture framed as the table's before play.
  void LeavePlay(float seconds, engine::Ease ease);

 private:
  engine::Tween EaseFraming(float to, float seconds);
  float playFraming_ = 0.0f;  // 0 in the menu view, 1 once the glide into play is done, back to 0 on the way out
};
