#include "platform/services/AppVersion.h"

#ifndef MT_APP_VERSION
#error "MT_APP_VERSION comes from the build: the project version in CMakeLists.txt"
#endif

namespace engine {

std::string_view AppVersion() { return MT_APP_VERSION; }

}  // namespace engine
