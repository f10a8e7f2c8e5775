#include "view/BallNumber.h"

#include "balls/BallController.h"
#include "merge/Mergeable.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPopSeconds = 0.3f;
constexpr float kPopGrowth = 0.45f;
constexpr glm::vec4 kDropFlash{1.0f, 0.35f, 0.3f, 1.0f};
}  // namespace

void BallNumber::OnEnable() {
  shown_ = 0;
  popLeft_ = 0.0f;
  everyNumber_.push_back(this);
}

void BallNumber::OnDisable() { std::erase(everyNumber_, this); }

engine::Camera* BallNumber::MainCamera() {
  engine::Camera* camera = camera_.Get();
  if (!camera || !camera->IsActiveAndEnabled()) camera_ = camera = engine::Camera::Main();
  return camera;
}

bool BallNumber::Extent(glm::vec3& centre, float& radius) const {
  const engine::MeshFilter* mesh = model.Get();
  if (!mesh) return false;
  const engine::Bounds& bounds = mesh->MeshBounds();
  const engine::Transform& t = mesh->GetTransform();
  centre = t.TransformPoint(bounds.center);
  radius = glm::max(glm::max(bounds.extents.x, bounds.extents.y), bounds.extents.z) * t.LossyScale().x;
  return true;
}

bool BallNumber::Covered(const glm::vec3& camera) const {
  glm::vec3 mine;
  float myRadius = 0;
  if (!Extent(mine, myRadius)) return false;
  const glm::vec3 view = mine - camera;
  const float myDistance = glm::length(view);
  if (myDistance < 1e-4f) return false;
  const glm::vec3 ray = view / myDistance;
  for (const BallNumber* other : everyNumber_) {
    if (other == this || !other->label || !other->Owner().ActiveInHierarchy()) continue;
    glm::vec3 theirs;
    float theirRadius = 0;
    if (!other->Extent(theirs, theirRadius)) continue;
    const glm::vec3 toOther = theirs - camera;
    const float along = glm::dot(toOther, ray);
    if (along >= myDistance - 1e-4f) continue;  // not nearer
    const float across = glm::length(toOther - ray * along);
    if (across < 0.8f * glm::max(myRadius, theirRadius)) return true;
  }
  return false;
}

int BallNumber::CurrentLevel() {
  // The table ball gets its Mergeable after it was copied from the template: look once it is there.
  engine::SceneObject* ball = &Owner();
  if (!controller_ && !mergeable_) {
    controller_ = ball->GetComponent<BallController>();
    mergeable_ = ball->GetComponent<Mergeable>();
  }
  if (BallController* c = controller_.Get()) return c->GetLevel();
  if (Mergeable* m = mergeable_.Get()) return m->Level;
  return fixedLevel;
}

void BallNumber::OnLateUpdate() {
  engine::SpriteRenderer* sprite = label.Get();
  if (!sprite) return;
  const int level = CurrentLevel();
  if (level <= 0) {
    sprite->SetEnabled(false);
    return;
  }
  if (level != shown_) {
    if (spriteForLevel) sprite->sprite = spriteForLevel(level);
    dropped_ = shown_ > 0 && level < shown_;
    if (shown_ > 0) popLeft_ = kPopSeconds;
    shown_ = level;
    sprite->SetEnabled(true);
  }
  float pop = 0.0f;
  if (popLeft_ > 0.0f) {
    popLeft_ = std::max(0.0f, popLeft_ - engine::Runtime::Current().Time().deltaTime);
    pop = std::sin(std::clamp(1.0f - popLeft_ / kPopSeconds, 0.0f, 1.0f) * 3.14159265f);
  }
  sprite->color = dropped_ && popLeft_ > 0.0f ? kDropFlash : glm::vec4(1);
  bool hide = hiddenByPanel_;
  if (engine::Camera* camera = MainCamera()) hide = hide || Covered(camera->GetTransform().Position());
  if (sprite->Enabled() == hide) sprite->SetEnabled(!hide);
  Place(pop);
}

float BallNumber::Reach(const engine::MeshFilter& mesh) {
  const engine::Mesh* m = mesh.SharedMesh().get();
  if (m != reachOf_) {
    reachOf_ = m;
    reach_ = 0.0f;
    const glm::vec3 centre = mesh.MeshBounds().center;
    if (m)
      for (const glm::vec3& p : m->positions) reach_ = glm::max(reach_, glm::length(p - centre));
  }
  return reach_;
}

void BallNumber::Place(float pop) {
  engine::Camera* camera = MainCamera();
  engine::MeshFilter* mesh = model.Get();
  engine::SpriteRenderer* sprite = label.Get();
  if (!camera || !mesh || !sprite) return;
  glm::vec3 centre;
  float radius = 0;
  Extent(centre, radius);
  engine::Transform& cameraTransform = camera->GetTransform();
  const glm::vec3 toCamera = cameraTransform.Position() - centre;
  const float distance = glm::length(toCamera);
  if (distance < 1e-4f) return;
  // Just in front of the ball's outermost point, turned to face the camera: in front of its farthest
  // vertex too, or the edge of a boxy model seen aslant pokes through the number.
  const float reach = Reach(*mesh) * mesh->GetTransform().LossyScale().x;
  engine::Transform& t = sprite->GetTransform();
  t.SetPosition(centre + toCamera / distance * (glm::max(radius * 1.04f, reach * 1.02f)));
  t.SetRotation(cameraTransform.Rotation());
  const float width = sprite->sprite ? sprite->LocalSize().x : 1.0f;
  const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1);
  const float world = 2.0f * radius * labelShare * (1.0f + kPopGrowth * pop) / std::max(width, 1e-4f);
  t.SetLocalScale(glm::vec3(world) / glm::max(parentScale, glm::vec3(1e-4f)));
}
