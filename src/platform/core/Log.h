#pragma once
// The engine's log: spdlog underneath, plus a bounded in-memory record that tests and tools read back.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>
#include <vector>

namespace engine::log {

struct Entry {
  spdlog::level::level_enum level;
  std::string text;
};

// The shared logger; created on first use with a console sink and the in-memory record.
spdlog::logger& Logger();

// Everything logged since the program started (or since the last Clear), oldest first, at most 4096 entries.
std::vector<Entry> Recent();
// Number of entries at `level` or above since the last Clear.
std::size_t CountAtLeast(spdlog::level::level_enum level);
void Clear();

// Adds a file sink (one line per entry) next to the console; used by the game for its data folder.
// Warnings and errors are written at once, other lines within a second, and all at exit. Not in the
// browser: its console keeps the log.
void AddFileSink(const std::string& path);

}  // namespace engine::log

#define LOG_DEBUG(...) ::engine::log::Logger().debug(__VA_ARGS__)
#define LOG_INFO(...) ::engine::log::Logger().info(__VA_ARGS__)
#define LOG_WARN(...) ::engine::log::Logger().warn(__VA_ARGS__)
#define LOG_ERROR(...) ::engine::log::Logger().error(__VA_ARGS__)
