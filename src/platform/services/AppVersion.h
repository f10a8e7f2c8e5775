#pragma once
// The application's version string, as shown on the loading screen and sent with store builds. It is
// the project version of the build (CMakeLists.txt); raise it there with every release.
#include <string_view>

namespace engine {

std::string_view AppVersion();

}  // namespace engine
