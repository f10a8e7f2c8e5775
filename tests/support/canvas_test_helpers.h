#pragma once
// Small builders for the camera-space canvas tests: a camera, a canvas in camera mode and a unit cube.
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace canvastest {

inline engine::Camera* MakeCamera(engine::Runtime& rt, const glm::vec3& position, const glm::vec3& euler,
                                  float fieldOfView = 60.0f) {
  engine::SceneObject* o = rt.CreateObject("Main Camera");
  o->SetTag(engine::Camera::kMainCameraTag);
  o->GetTransform().SetPosition(position);
  o->GetTransform().SetEulerAngles(euler);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->fieldOfView = fieldOfView;
  return camera;
}

inline void PutInFrontOf(engine::Canvas& canvas, engine::Camera* camera, float planeDistance) {
  canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas.worldCamera = camera;
  canvas.planeDistance = planeDistance;
}

// A cube of side 1 around its origin, 24 vertices so every face has its own normal, wound clockwise
// seen from outside.
inline engine::MeshPtr CubeMesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "cube";
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Axes across the face with cross(v, u) = n, so the corners below give cross(b - a, c - a) = n.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(u, n);
    const uint32_t base = uint32_t(m->positions.size());
    const glm::vec3 c = n * 0.5f;
    for (const glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
      m->positions.push_back(c + (u * k.x + v * k.y) * 0.5f);
      m->normals.push_back(n);
      m->uvs.push_back({k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f});
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

inline engine::SceneObject* AddCube(engine::Runtime& rt, const char* name, engine::SceneObject* parent,
                                    const glm::vec4& color) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  o->AddComponent<engine::MeshFilter>(CubeMesh());
  o->AddComponent<engine::MeshRenderer>(engine::Material::Create(name, color, engine::Shading::Unlit));
  return o;
}

}  // namespace canvastest
