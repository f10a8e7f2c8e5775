#pragma once
// Outside services with nothing behind them, for the desktop and the browser until a publisher is
// there: the publisher SDK and analytics each write a line of one shared report log (ReportLog.h).
#include <filesystem>
#include <memory>

namespace engine {

class Runtime;
class VibrationService;

// The local report log, with the platform's own vibration. A second set is refused (warned).
void InstallLocalServices(Runtime& runtime, const std::filesystem::path& reportLogPath,
                          std::unique_ptr<VibrationService> vibration);

}  // namespace engine
