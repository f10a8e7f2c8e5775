#include "view/GoldHitPopups.h"

#include "bus/StaticEvents.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"

#include <string>

void GoldHitPopups::OnEnable() {
  StaticEvents::CurrencyEvent.AddCurrency.Subscribe<&GoldHitPopups::GoldAdded>(this);
  live_.assign(labels.size(), Live{});
  for (auto& l : labels)
    if (engine::UIText* t = l.Get()) t->Owner().SetActive(false);
}

void GoldHitPopups::OnDisable() { StaticEvents::CurrencyEvent.AddCurrency.Unsubscribe<&GoldHitPopups::GoldAdded>(this); }

void GoldHitPopups::GoldAdded(int amount, engine::SceneObject* source, float) {
  // Only a slab's gold: a level's reward comes with its own coins.
  engine::Camera* camera = engine::Camera::Main();
  engine::Canvas* c = canvas.Get();
  if (!source || !camera || !c || labels.empty() || amount <= 0) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(source->GetTransform().Position());
  if (screen.z <= 0) return;
  const std::size_t i = next_++ % labels.size();
  engine::UIText* text = labels[i].Get();
  if (!text) return;
  const float scale = c->ScaleFactor(engine::Runtime::Current().Screen());
  live_[i] = Live{glm::vec2(screen) / (scale > 0 ? scale : 1.0f), 0.0f};
  text->text = "+" + std::to_string(amount);
  text->Owner().SetActive(true);
}

void GoldHitPopups::OnLateUpdate() {
  const float dt = engine::Runtime::Current().Time().deltaTime;
  for (std::size_t i = 0; i < live_.size() && i < labels.size(); ++i) {
    Live& l = live_[i];
    engine::UIText* text = labels[i].Get();
    if (l.age < 0 || !text) continue;
    l.age += dt;
    if (l.age >= seconds) {
      l.age = -1;
      text->Owner().SetActive(false);
      continue;
    }
    const float t = l.age / seconds;
    if (auto* rect = text->Owner().GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition(l.at + glm::vec2(0, rise * (1.0f - (1.0f - t) * (1.0f - t))));
    text->color.w = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  }
}
