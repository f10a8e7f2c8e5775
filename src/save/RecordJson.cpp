/*
 * Converts the game's plain records to compact JSON text and back. Writers insert members into an
 * ordered JSON object, so the insertion order is the order in the text. Parsers first require a
 * JSON object, then start from a default record and overwrite the fields they find. One bad member
 * rejects the whole text, so a half-filled record is never returned, and `error` is written only
 * on failure.
 */
#include "save/RecordJson.h"

#include "save/LogExcerpt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace record_json {
namespace {

using Json = nlohmann::ordered_json;

// Pairs a JSON member name with the Level field it stands for, through a pointer to member, so
// that writing and parsing can share one loop.
struct LevelMember {
  const char* name;
  std::int32_t Level::*field;
};

// ToJson and ParseLevel both run over this table: a field without a row here is neither saved nor
// loaded. Row order is the saved member order, and renaming a string makes values saved under the
// old name load as 0.
constexpr LevelMember kLevelMembers[] = {
    {"HelixLength", &Level::HelixLength},
    {"SlabSize", &Level::SlabSize},
    {"Gaps", &Level::Gaps},
    {"GapSize", &Level::GapSize},
    {"GapRepeatRate", &Level::GapRepeatRate},
    {"NeutralSlab", &Level::NeutralSlab},
    {"DamageSlab", &Level::DamageSlab},
    {"GoldenSlab", &Level::GoldenSlab},
    {"SlabHealthCount", &Level::SlabHealthCount},
    {"SlabHealthIncrementFactor", &Level::SlabHealthIncrementFactor},
};

// Turns the parser's exceptions into a reason and nullopt, so callers need no try block. Empty
// text fails as a parse error, while `[1]` parses and is then refused as "expected an object,
// found array".
std::optional<Json> ParseObject(std::string_view text, std::string& error) {
  Json json;
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The message quotes the token it stopped at, which can be as long as the whole text.
    error = LogExcerpt(e.what(), 160);
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = std::string("expected an object, found ") + json.type_name();
    return std::nullopt;
  }
  return json;
}

std::optional<std::int32_t> AsInt32(const Json& value) {
  // The unsigned test must come first, because is_number_integer is also true for unsigned values.
  // Read as signed 64-bit, 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(number);
  }
  // Floating-point numbers fail this test even when whole, so 3.0 is refused just like 3.5.
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

// Numbers are shown as they are (short); anything else only by its kind.
std::string Describe(const Json& value) { return value.is_number() ? value.dump() : value.type_name(); }

// Builds the reason for a bad member; text "5" stored under Gaps gives "member Gaps is string, not
// a 32-bit integer".
std::string WrongMember(const char* name, const Json& value, const char* wanted) {
  return std::string("member ") + name + " is " + Describe(value) + ", not " + wanted;
}

}  // namespace

std::string ToJson(const Level& level) {
  Json json = Json::object();
  for (const auto& member : kLevelMembers) json[member.name] = level.*member.field;
  return json.dump();
}

std::string ToJson(const Position_Struct& layout) {
  Json json = Json::object();
  // The member is written for an empty layout too, as `{"Level":[]}`.
  json["Level"] = layout.Level;
  return json.dump();
}

std::string ToJson(const Setting_& setting) {
  Json json = Json::object();
  json["Heptic"] = setting.Heptic;
  json["Sound"] = setting.Sound;
  return json.dump();
}

std::optional<Level> ParseLevel(std::string_view text, std::string& error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  Level level;
  for (const auto& member : kLevelMembers) {
    auto it = json->find(member.name);
    if (it == json->end()) continue;
    auto value = AsInt32(*it);
    if (!value) {
      error = WrongMember(member.name, *it, "a 32-bit integer");
      return std::nullopt;
    }
    level.*member.field = *value;
  }
  return level;
}

std::optional<Position_Struct> ParsePositionStruct(std::string_view text, std::string& error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  Position_Struct layout;
  auto it = json->find("Level");
  // A missing member is a success with an empty layout, not an error, so callers must expect fewer
  // entries than the table has slots.
  if (it == json->end()) return layout;
  if (!it->is_array()) {
    error = std::string("member Level is ") + it->type_name() + ", not an array";
    return std::nullopt;
  }
  layout.Level.reserve(it->size());
  for (const auto& entry : *it) {
    auto value = AsInt32(entry);
    // A single bad entry refuses the whole layout. Skipping it would shift the later balls to the
    // wrong slots, since position in the array is the slot.
    if (!value) {
      error = "member Level holds " + Describe(entry) + ", not a 32-bit integer";
      return std::nullopt;
    }
    layout.Level.push_back(*value);
  }
  return layout;
}

std::optional<Setting_> ParseSetting(std::string_view text, std::string& error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  Setting_ setting;
  // The same name-to-field pairing as kLevelMembers, for bool fields.
  const std::pair<const char*, bool Setting_::*> members[] = {{"Heptic", &Setting_::Heptic},
                                                              {"Sound", &Setting_::Sound}};
  for (const auto& [name, field] : members) {
    auto it = json->find(name);
    if (it == json->end()) continue;
    // Only JSON true and false count; 1 or "true" is refused rather than converted.
    if (!it->is_boolean()) {
      error = WrongMember(name, *it, "true or false");
      return std::nullopt;
    }
    setting.*field = it->get<bool>();
  }
  return setting;
}

}  // namespace record_json
