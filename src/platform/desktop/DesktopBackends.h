#pragma once
// The desktop's backends: SDL window with OpenGL, SDL input and audio, physics, tweens, and the local
// services with SDL rumble for vibration.
#include "platform/sdl/SdlVideo.h"

#include <filesystem>

namespace engine {

class Runtime;

// reports.jsonl in the game's data folder (beside the save store).
std::filesystem::path DefaultReportLogPath();

// Local report log for the publisher SDK and analytics (one file, shared), SDL rumble for vibration.
void InstallDesktopServices(Runtime& runtime, const std::filesystem::path& reportLogPath);

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
SdlVideo InstallDesktopBackends(Runtime& runtime, const WindowOptions& window = {});

}  // namespace engine
