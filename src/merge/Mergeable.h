#pragma once
// A merge-table ball. This holds its send-off to the tower: the glide to the drop point, then the request
// for a falling ball of its level.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"

namespace engine {
class SceneObject;
}

class Mergeable : public engine::Component {
  ENGINE_COMPONENT(Mergeable)
 public:
  int Index = 0;
  int Level = 1;
  bool picked = false;
  engine::RoutineHandle SpawnMyBallCor;

  // Glides obj to pos in `time` seconds; then asks for a falling ball of `level` there and hides obj.
  void SpawnMyBall(engine::SceneObject* obj, glm::vec3 pos, int level, float time);

 private:
  engine::Routine SendOff(engine::SceneObject* obj, glm::vec3 pos, int level, float time);
};
