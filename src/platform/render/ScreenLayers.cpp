#include "platform/render/ScreenLayers.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<ScreenLayers::Maker> g_maker{nullptr};
}  // namespace

void ScreenLayers::SetMaker(Maker maker) { g_maker.store(maker); }

std::unique_ptr<ScreenLayers> ScreenLayers::Make() {
  const Maker maker = g_maker.load();
  return maker ? maker() : nullptr;
}

}  // namespace engine
