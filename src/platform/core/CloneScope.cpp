#include "platform/core/CloneScope.h"

namespace engine::detail {
namespace {
const CloneMap* g_active = nullptr;
}

const CloneMap* ActiveCloneMap() { return g_active; }

CloneScope::CloneScope(const CloneMap& map) : previous_(g_active) { g_active = &map; }
CloneScope::~CloneScope() { g_active = previous_; }

}  // namespace engine::detail
