#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

using namespace engine;

// The drawing and UI tweens reach their end values and are paused through the object the game pauses.
TEST(MediaTweens, FadeFieldOfViewFillAndAnchoredPosition) {
  Runtime rt;
  InstallTweens(rt);
  SceneObject* o = rt.CreateObject("o");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  auto* camera = o->AddComponent<Camera>();
  auto* image = o->AddComponent<UIImage>();
  auto* rect = o->AddComponent<RectTransform>();
  image->filled = true;
  image->fillAmount = 0;

  tween::Fade(*sprite, 0.25f, 0.5f);
  tween::FieldOfView(*camera, 40.0f, 0.5f);
  tween::FillAmount(*image, 1.0f, 0.5f);
  tween::AnchorPos(*rect, {30, -60}, 0.5f);
  rt.RunSeconds(0.25f);
  tween::PauseTweensOf(o->GetTransform());  // stops the slide only
  const glm::vec2 halfway = rect->AnchoredPosition();
  rt.RunSeconds(0.5f);

  EXPECT_FLOAT_EQ(sprite->color.w, 0.25f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  EXPECT_GT(halfway.x, 5.0f);
  EXPECT_LT(halfway.x, 25.0f);
  EXPECT_EQ(rect->AnchoredPosition(), halfway);
}
