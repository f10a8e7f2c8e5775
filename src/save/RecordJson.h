#pragma once
// The saved text forms of the game's plain records: compact JSON objects, one member per field,
// named as the field, in field order, e.g. {"Heptic":false,"Sound":true}.
#include "save/Level.h"
#include "save/Setting_.h"
#include "save/Position_Struct.h"

#include <optional>
#include <string>
#include <string_view>

namespace record_json {

std::string ToJson(const Level& level);
std::string ToJson(const Position_Struct& layout);
std::string ToJson(const Setting_& setting);

// Members missing from the text leave their fields at zero or false; unknown members are ignored.
// A text that is not JSON, not an object, or has a member of the wrong kind (a string where an integer
// belongs, an integer outside 32 bits, ...) gives nullopt and the reason in `error`.
std::optional<Level> ParseLevel(std::string_view text, std::string& error);
std::optional<Position_Struct> ParsePositionStruct(std::string_view text, std::string& error);
std::optional<Setting_> ParseSetting(std::string_view text, std::string& error);

}  // namespace record_json
