// The big assets are made over several warm-up steps (row bands of a canvas, a few sounds of a clip at a
// time, a ball model's stages): made that way, and interleaved with one another as the warm-up list
// interleaves nothing but could, each is exactly the asset made in one go.
#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/PrepareAssets.h"
#include "scenes/assets/StagedAsset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
void Append(Bytes& out, const std::vector<T>& values) {
  const auto* p = reinterpret_cast<const uint8_t*>(values.data());
  out.insert(out.end(), p, p + values.size() * sizeof(T));
}

Bytes BytesOf(const engine::Sprite& s) {
  Bytes b(s.name.begin(), s.name.end());
  const int size[2] = {s.texture->width, s.texture->height};
  Append(b, std::vector<int>(size, size + 2));
  Append(b, s.texture->rgba);
  return b;
}

Bytes BytesOf(const engine::AudioClip& c) {
  Bytes b(c.name.begin(), c.name.end());
  Append(b, c.samples);
  return b;
}

Bytes BytesOf(const assets::BallModel& m) {
  Bytes b(m.name.begin(), m.name.end());
  Append(b, std::vector<glm::vec4>{m.color});
  Append(b, m.mesh->positions);
  Append(b, m.mesh->normals);
  Append(b, m.mesh->uvs);
  Append(b, m.mesh->indices);
  return b;
}

// One split asset: its making in pieces and in one go (fresh, uncached), and the game's own copy.
struct SplitCase {
  std::string name;
  std::function<std::shared_ptr<void>()> inPieces;  // a StagedAsset of the pieces' plan
  std::function<bool(void*)> advance;
  std::function<Bytes(void*)> stagedBytes;
  std::function<Bytes()> atOnce;
  std::function<Bytes()> shipped;
};

template <typename T>
SplitCase Split(std::string name, std::function<assets::AssetWork<T>()> pieces,
                std::function<assets::AssetWork<T>()> whole, std::function<std::shared_ptr<const T>()> shipped) {
  return {std::move(name),
          [pieces] { return std::static_pointer_cast<void>(std::make_shared<assets::StagedAsset<T>>(pieces)); },
          [](void* s) { return static_cast<assets::StagedAsset<T>*>(s)->Advance(); },
          [](void* s) { return BytesOf(*static_cast<assets::StagedAsset<T>*>(s)->Get()); },
          [whole] { return BytesOf(*whole().RunAll()); },
          [shipped] { return BytesOf(*shipped()); }};
}

std::vector<SplitCase> SplitCases() {
  std::vector<SplitCase> cases;
  cases.push_back(Split<engine::Sprite>(
      "HandPointerSprite", [] { return assets::HandPointerWork(4); }, [] { return assets::HandPointerWork(1); },
      [] { return assets::HandPointerSprite(); }));
  cases.push_back(Split<engine::Sprite>(
      "HandPointerSprite in 256 one-row bands", [] { return assets::HandPointerWork(256); },
      [] { return assets::HandPointerWork(1); }, [] { return assets::HandPointerSprite(); }));
  cases.push_back(Split<engine::AudioClip>(
      "LevelWinClip", [] { return assets::LevelWinClipWork(assets::kClipPieceSamples); },
      [] { return assets::LevelWinClipWork(std::numeric_limits<std::size_t>::max()); },
      [] { return assets::LevelWinClip(); }));
  cases.push_back(Split<engine::AudioClip>(
      "LevelWinClip a sound a piece", [] { return assets::LevelWinClipWork(0); },
      [] { return assets::LevelWinClipWork(std::numeric_limits<std::size_t>::max()); },
      [] { return assets::LevelWinClip(); }));
  for (int level = 1; level <= assets::BallModelCount(); ++level) {
    // The model's stages are fixed; "at once" runs them back to back in a making of its own.
    cases.push_back(Split<assets::BallModel>(
        "BallModelForLevel(" + std::to_string(level) + ")", [level] { return assets::BallModelWork(level); },
        [level] { return assets::BallModelWork(level); }, [level] { return assets::BallModelForLevel(level); }));
  }
  return cases;
}

TEST(AssetsStagedTest, AssetsMadeInInterleavedPiecesEqualThoseMadeInOneGo) {
  std::vector<SplitCase> cases = SplitCases();
  std::vector<std::shared_ptr<void>> staged;
  for (const SplitCase& c : cases) staged.push_back(c.inPieces());
  // A piece of each in turn, until every one is made.
  std::vector<int> pieces(cases.size(), 0);
  for (bool left = true; left;) {
    left = false;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].advance(staged[i].get())) {
        ++pieces[i];
        left = true;
      }
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_GT(pieces[i], 2) << "made in several pieces";
    const Bytes once = cases[i].atOnce();
    EXPECT_TRUE(cases[i].stagedBytes(staged[i].get()) == once);
    EXPECT_TRUE(cases[i].shipped() == once) << "the game's own copy";
  }
}

TEST(AssetsStagedTest, AnAssetAskedForBetweenItsPiecesIsFinishedThenAndMadeOnce) {
  int plans = 0, pieces = 0;
  assets::StagedAsset<int> asset([&] {
    ++plans;
    auto value = std::make_shared<int>(0);
    return assets::AssetWork<int>{[value, &pieces] {
                                    ++pieces;
                                    return ++*value < 3;
                                  },
                                  [value] { return std::make_shared<const int>(*value * 10); }};
  });
  EXPECT_TRUE(asset.Advance());
  const auto got = asset.Get();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, 30);
  EXPECT_FALSE(asset.Advance()) << "nothing left once made";
  EXPECT_EQ(asset.Get(), got);
  EXPECT_EQ(plans, 1);
  EXPECT_EQ(pieces, 3);
}

TEST(AssetsStagedTest, TheWarmUpListEndsAndEveryStepNamesItsAsset) {
  std::size_t steps = 0;
  for (const assets::AssetStep& step : assets::AssetSteps()) {
    EXPECT_FALSE(step.name.empty());
    ++steps;
  }
  EXPECT_GT(steps, 60u);
  int calls = 0;
  while (assets::PrepareNextAsset()) ASSERT_LT(++calls, 100000) << "the warm-up never ends";
  EXPECT_FALSE(assets::PrepareNextAsset());
}

}  // namespace
