#include "platform/ui/UiInputInstall.h"

#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/UIEventSystem.h"

namespace engine {

UiInputServers InstallUiInput(Runtime& runtime) {
  UiInputServers s;
  s.pointer = runtime.GetServer<PointerInput>();
  if (!s.pointer) s.pointer = &runtime.AddServer<PointerInput>(std::make_unique<PointerInput>(runtime));
  s.events = runtime.GetServer<UIEventSystem>();
  if (!s.events) s.events = &runtime.AddServer<UIEventSystem>(std::make_unique<UIEventSystem>(runtime));
  return s;
}

}  // namespace engine
