#pragma once
// The application's version string, as shown on the loading screen and sent with store builds.
// Raise it with every release.
#include <string_view>

namespace engine {

inline constexpr std::string_view kAppVersion = "1.0.0";

}  // namespace engine
