#include "scenes/game/BootPictures.h"

#include "platform/render/RenderServer.h"
#include "scenes/assets/UiSprites.h"

namespace scenes {

bool BootPictures::Needed() {
  engine::RenderServer* render = engine::RenderServer::Current();
  return render && render->Backend().MakesTextPictures();
}

void BootPictures::OnStart() {
  if (engine::RenderServer* render = engine::RenderServer::Current()) drawnAtStart_ = render->DrawnFrames();
}

void BootPictures::OnUpdate() {
  engine::RenderServer* render = engine::RenderServer::Current();
  switch (step_) {
    case 0:  // the boot screen is on the window once a frame was drawn since it began
      if (render && render->DrawnFrames() == drawnAtStart_ && ++waited_ < kMaxWaitFrames) return;
      break;
    case 1:
      assets::BallIconSprite(true);  // the splash shows it from its first frame
      break;
    default: {
      SetEnabled(false);
      if (start) start();
      return;
    }
  }
  ++step_;
}

}  // namespace scenes
