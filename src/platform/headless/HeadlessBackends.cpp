#include "platform/headless/HeadlessBackends.h"

#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderServer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiInputInstall.h"

#include <memory>

namespace engine {

HeadlessUiInputAudio InstallHeadlessUiInputAudio(Runtime& runtime) {
  const UiInputServers input = InstallUiInput(runtime);
  HeadlessUiInputAudio s{input.pointer, input.events, nullptr};
  if (!runtime.GetServer<AudioServer>()) {
    auto audio = std::make_unique<HeadlessAudioServer>(runtime);
    s.audio = audio.get();
    runtime.AddServer<AudioServer>(std::move(audio));
  }
  return s;
}

void InstallHeadlessBackends(Runtime& runtime) {
  InstallHeadlessUiInputAudio(runtime);
  InstallPhysics(runtime);
  InstallTweens(runtime);
  runtime.AddServer<RenderServer>(std::make_unique<RenderServer>());
  InstallHeadlessServices(runtime);
}

}  // namespace engine
