#include "sim/Recording.h"

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace sim {
namespace {

constexpr int kFormat = 1;

const char* TypeName(engine::PointerEventType t) {
  switch (t) {
    case engine::PointerEventType::Down: return "down";
    case engine::PointerEventType::Move: return "move";
    case engine::PointerEventType::Up: return "up";
  }
  return "move";
}

std::optional<engine::PointerEventType> TypeOf(const std::string& s) {
  if (s == "down") return engine::PointerEventType::Down;
  if (s == "move") return engine::PointerEventType::Move;
  if (s == "up") return engine::PointerEventType::Up;
  return std::nullopt;
}

}  // namespace

StoreSnapshot StoreSnapshot::Of(const engine::MemoryStore& store) {
  StoreSnapshot snapshot;
  store.ForEachValue([&](std::string_view key, std::int32_t v) { snapshot.values.emplace_back(std::string(key), v); },
                     [&](std::string_view key, std::string_view v) {
                       snapshot.values.emplace_back(std::string(key), std::string(v));
                     });
  return snapshot;
}

void StoreSnapshot::WriteTo(engine::KeyValueStore& store) const {
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    else store.SetString(key, std::get<std::string>(value));
  }
}

bool Recording::Save(const std::filesystem::path& path, std::string& error) const {
  nlohmann::ordered_json j;
  j["format"] = kFormat;
  j["seed"] = seed;
  j["plays"] = plays;
  auto& values = j["store"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : store.values) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) values[key] = {{"int", *i}};
    else values[key] = {{"text", std::get<std::string>(value)}};
  }
  auto& events = j["input"] = nlohmann::ordered_json::array();
  for (const InputEvent& e : input)
    events.push_back({e.frame, TypeName(e.event.type), e.event.position.x, e.event.position.y});
  j["outcomes"] = outcomes;
  j["bus_events"] = busCount;
  j["bus_digest"] = fmt::format("{:016x}", busDigest);
  j["frames"] = frames;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << j.dump() << '\n';
  out.close();
  if (!out) {
    error = fmt::format("cannot write the recording {}", path.string());
    return false;
  }
  return true;
}

std::optional<Recording> Recording::Load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot open the recording {}", path.string());
    return std::nullopt;
  }
  try {
    const auto j = nlohmann::json::parse(in);
    if (j.at("format").get<int>() != kFormat) {
      error = fmt::format("{} is a recording of another format ({})", path.string(), j.at("format").dump());
      return std::nullopt;
    }
    Recording r;
    r.seed = j.at("seed").get<std::uint32_t>();
    r.plays = j.at("plays").get<int>();
    for (const auto& [key, value] : j.at("store").items()) {
      if (value.contains("int")) r.store.values.emplace_back(key, value.at("int").get<std::int32_t>());
      else r.store.values.emplace_back(key, value.at("text").get<std::string>());
    }
    for (const auto& e : j.at("input")) {
      const auto type = TypeOf(e.at(1).get<std::string>());
      if (!type) throw std::runtime_error("unknown pointer event " + e.at(1).dump());
      r.input.push_back({e.at(0).get<std::int64_t>(), {*type, {e.at(2).get<float>(), e.at(3).get<float>()}}});
    }
    r.outcomes = j.at("outcomes").get<std::vector<std::string>>();
    r.busCount = j.at("bus_events").get<std::uint64_t>();
    r.busDigest = std::stoull(j.at("bus_digest").get<std::string>(), nullptr, 16);
    r.frames = j.at("frames").get<std::int64_t>();
    if (r.plays < 1) throw std::runtime_error("no level plays");
    return r;
  } catch (const std::exception& e) {
    error = fmt::format("{} is not a readable recording: {}", path.string(), e.what());
    return std::nullopt;
  }
}

}  // namespace sim
