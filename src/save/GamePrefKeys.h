#pragma once
// Names of every key the game keeps in the store. Nothing else may spell a key.
#include <cstdint>
#include <string>
#include <string_view>

struct GamePrefKeys {
  GamePrefKeys() = delete;

  static constexpr std::string_view GameVersion = "GameVersion";  // prefix of the data-version keys
  static constexpr std::string_view Gold = "Gold";
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view Tutorial = "Tutorial";
  static constexpr std::string_view Upgrade = "Upgrade";            // reserved, unused
  static constexpr std::string_view StoreCards = "StoreCards";      // reserved, unused
  static constexpr std::string_view toggleReward = "toggleReward";  // reserved, unused
  static constexpr std::string_view BallData = "BallData";
  static constexpr std::string_view LevelData = "LevelData";
  static constexpr std::string_view Price = "Price";
  static constexpr std::string_view Setting = "Setting";
  // 1 once the player has been told what a red (damage) slab does: told once per install.
  static constexpr std::string_view DamageSlabTold = "DamageSlabTold";
  // Present only while a won level's writes are under way: the level number and record being stored.
  static constexpr std::string_view LevelAdvance = "LevelAdvance";

  // The key of data version `version`: "GameVersion1" for 1.
  static std::string GameVersionKey(std::int32_t version) {
    return std::string(GameVersion) + std::to_string(version);
  }
};
