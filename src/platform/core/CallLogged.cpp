/*
 * Builds the text that names a component's hook in error lines; the component must have an owner.
 */
#include "platform/core/CallLogged.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {

std::string HookName(const Component& c, const char* hook) {
  return fmt::format("{}.{} on \"{}\"", c.TypeName(), hook, c.Owner().Name());
}

}  // namespace engine
