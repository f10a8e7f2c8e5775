#pragma once
// One small scene for the render tests, drawn both with GL and headless: 3D quads (unlit, lit, a back
// face), a world-space sprite, a particle burst, and a canvas with a filled image, a sprite image and a label.
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderServer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace rendertest {

// A 2 x 2 quad in the x-y plane, facing -z (towards a camera behind it), wound clockwise from the front.
inline engine::MeshPtr QuadMesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "quad";
  m->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  m->normals.assign(4, {0, 0, -1});
  m->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// 2 x 2 texels, sharp: top row red, green; bottom row blue, white.
inline engine::TexturePtr QuadrantTexture() {
  auto t = std::make_shared<engine::Texture>();
  t->name = "quadrants";
  t->width = t->height = 2;
  t->linearFilter = false;
  t->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return t;
}

inline engine::SpritePtr WholeSprite(engine::TexturePtr texture, float pixelsPerUnit = 100) {
  auto s = std::make_shared<engine::Sprite>();
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

struct TestScene {
  engine::Camera* camera = nullptr;
  engine::SceneObject* red = nullptr;        // unlit red quad at (1.5, 1.5, 0)
  engine::SceneObject* backFace = nullptr;   // green quad turned away at (-1.5, 1.5, 0): culled
  engine::MeshRenderer* litA = nullptr;      // lit quads sharing one material, at (-1.5, -1.5, 0) and (1.5, -1.5, 0)
  engine::MeshRenderer* litB = nullptr;
  engine::MaterialPtr litShared;
  engine::SceneObject* sprite = nullptr;     // half-transparent yellow sprite at (0, -4, 0)
  engine::ParticleSystem* particles = nullptr;  // burst at (0, 0, 0)
  engine::UIImage* filled = nullptr;         // blue, lower left, half filled
  engine::UIImage* quadrants = nullptr;      // the quadrant texture, upper right
  engine::UIText* label = nullptr;           // white "Hello" in a 380 x 100 box centred at (-150, 480) from the middle
};

inline engine::SceneObject* AddQuad(engine::Runtime& rt, const char* name, const glm::vec3& position,
                                    engine::MaterialPtr material) {
  engine::SceneObject* o = rt.CreateObject(name);
  o->GetTransform().SetPosition(position);
  o->AddComponent<engine::MeshFilter>(QuadMesh());
  o->AddComponent<engine::MeshRenderer>(std::move(material));
  return o;
}

inline engine::RectTransform* AddRect(engine::Runtime& rt, engine::SceneObject* parent, const char* name,
                                      glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->sizeDelta = size;
  r->SetAnchoredPosition(position);
  return r;
}

inline TestScene BuildTestScene(engine::Runtime& rt) {
  using namespace engine;
  TestScene s;
  if (auto* server = rt.GetServer<RenderServer>()) {  // plain light, so lit colours are easy to predict
    RenderSettings& look = server->Settings();
    look.ambientSky = look.ambientGround = glm::vec3(0.2f);
    look.specular = look.rim = 0;
  }

  SceneObject* cam = rt.CreateObject("Main Camera");
  cam->SetTag(Camera::kMainCameraTag);
  cam->GetTransform().SetPosition({0, 0, -10});
  s.camera = cam->AddComponent<Camera>();
  s.camera->fieldOfView = 60;
  s.camera->backgroundColor = {0, 0, 0, 1};

  SceneObject* sun = rt.CreateObject("Light");  // shines along +z, straight onto the quads' fronts
  Light* light = sun->AddComponent<Light>();
  light->intensity = 0.5f;

  s.red = AddQuad(rt, "Red", {1.5f, 1.5f, 0}, Material::Create("red", {1, 0, 0, 1}, Shading::Unlit));
  s.backFace = AddQuad(rt, "Back", {-1.5f, 1.5f, 0}, Material::Create("green", {0, 1, 0, 1}, Shading::Unlit));
  s.backFace->GetTransform().SetEulerAngles({0, 180, 0});

  s.litShared = Material::Create("lit", {0, 1, 0, 1}, Shading::Lit);
  s.litA = AddQuad(rt, "LitA", {-1.5f, -1.5f, 0}, s.litShared)->GetComponent<MeshRenderer>();
  s.litB = AddQuad(rt, "LitB", {1.5f, -1.5f, 0}, s.litShared)->GetComponent<MeshRenderer>();

  s.sprite = rt.CreateObject("Sprite");
  s.sprite->GetTransform().SetPosition({0, -4, 0});
  auto white = std::make_shared<Texture>();
  white->width = white->height = 4;
  white->rgba.assign(4 * 4 * 4, 255);
  auto* sr = s.sprite->AddComponent<SpriteRenderer>(WholeSprite(white, 2));  // 2 x 2 units
  sr->color = {1, 1, 0, 0.5f};

  SceneObject* fx = rt.CreateObject("Burst");
  s.particles = fx->AddComponent<ParticleSystem>();
  s.particles->main.looping = false;
  s.particles->main.duration = 1;
  s.particles->main.startSpeed = 0.0f;
  s.particles->main.startSize = 0.8f;
  s.particles->main.startLifetime = 10.0f;
  s.particles->emission.rateOverTime = 0;
  s.particles->emission.bursts = {{0.0f, 20}};
  s.particles->shape.enabled = false;

  SceneObject* canvasObject = rt.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  RectTransform* filledRect = AddRect(rt, canvasObject, "Filled", {0, 0}, {20, 20}, {200, 100});
  s.filled = filledRect->Owner().AddComponent<UIImage>();
  s.filled->color = {0, 0, 1, 1};
  s.filled->filled = true;
  s.filled->fillAmount = 0.5f;
  RectTransform* quadRect = AddRect(rt, canvasObject, "Quadrants", {1, 1}, {-20, -20}, {200, 200});
  s.quadrants = quadRect->Owner().AddComponent<UIImage>();
  s.quadrants->sprite = WholeSprite(QuadrantTexture());
  RectTransform* labelRect = AddRect(rt, canvasObject, "Label", {0.5f, 0.5f}, {-150, 480}, {380, 100});
  s.label = labelRect->Owner().AddComponent<UIText>();
  s.label->text = "Hello";
  s.label->fontSize = 60;
  s.label->color = {1, 1, 1, 1};
  s.label->alignment = TextAlignment::MiddleCenter;
  return s;
}

// A headless runtime with a render server and a camera 10 units behind the origin, looking along +z.
struct HeadlessRender : ::testing::Test {
  engine::Runtime rt;
  engine::RenderServer& server = rt.AddServer<engine::RenderServer>(std::make_unique<engine::RenderServer>());
  engine::Camera* camera = nullptr;

  void SetUp() override {
    engine::SceneObject* cam = rt.CreateObject("cam");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
  }
};

}  // namespace rendertest
