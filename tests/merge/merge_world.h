#pragma once
// A headless play scene reduced to the merge table: real physics, tweens, UI input and a real SQLite store in
// a temporary folder. Tests drive it the way a player does: pointer presses, drags and releases in screen
// pixels, and taps on the purchase button.
#include "balls/BallData_Asset.h"
#include "currency/Currency_Manager.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "merge/Tutorial_Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/headless/HeadlessAnalyticsClient.h"
#include "platform/store/SqliteStore.h"
#include "support/store_temp_dir.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/merge/MergeTableScene.h"
#include "view/CameraManager.h"
#include "bus/SoundDataAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mergetest {

inline constexpr float kStep = 0.02f;  // one physics step per frame

// What a run keeps between scenes and restarts: the store file and the run-long assets.
struct SaveFile {
  std::filesystem::path path;
  std::unique_ptr<engine::SqliteStore> store;
  GameData data;
  explicit SaveFile(std::filesystem::path p) : path(std::move(p)) { Open(); }
  void Open() {
    store = std::make_unique<engine::SqliteStore>(path);
    data.SetStore(store.get());
  }
  Position_Struct Layout() const { return data.GetBallData(); }
};

// One load of the play scene. Destroying it tears the scene down as quitting does.
struct MergeScene {
  struct Options {
    int levelNumber = 4;
    int tutorialStep = 3;  // -1: as stored
    std::string gold = {};  // stored gold (none: left as stored)
    bool build = true;  // fill the table at once, as the helix builder's first frame does
  };

  MergeScene(GameData& data, BallData_Asset& balls, const Options& options) {
    engine::log::Clear();
    scenes::InstallHeadlessBackends(rt);
    analytics = rt.GetServer<engine::AnalyticsClient>() ? dynamic_cast<engine::HeadlessAnalyticsClient*>(
                                                              rt.GetServer<engine::AnalyticsClient>())
                                                        : nullptr;
    data.SetLevelNumber(options.levelNumber);
    if (options.tutorialStep >= 0) data.SetTutorial(options.tutorialStep);
    if (!options.gold.empty()) data.SetGold(options.gold);
    setting.gameData = &data;
    setting.SoundData = &sounds;
    sounds.gameSetting = &setting;
    setting.GameStatus = GameSetting::Status::MainMenu;

    engine::SceneObject* camObject = rt.CreateObject("Main Camera");
    camObject->SetActive(false);
    camera = camObject->AddComponent<engine::Camera>();
    camObject->AddComponent<CameraManager>()->cam = camera;
    camObject->SetActive(true);

    // The HUD pieces the table's UI is handed: the drop button and the gold counter with its icon.
    engine::SceneObject* hud = rt.CreateObject("HUD");
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::RectTransform>();
    engine::SceneObject* drop = rt.CreateObject("Drop Button", hud);
    auto* dropRect = drop->AddComponent<engine::RectTransform>();
    dropRect->anchorMin = dropRect->anchorMax = {0.5f, 0.0f};
    dropRect->sizeDelta = {240, 110};
    dropRect->SetAnchoredPosition({200, 110});
    dropButton = drop->AddComponent<engine::UIButton>();
    engine::SceneObject* counter = rt.CreateObject("Gold Counter", hud);
    counter->SetActive(false);
    counter->AddComponent<engine::RectTransform>();
    goldIcon = counter->AddComponent<engine::UIImage>();
    auto* goldText = counter->AddComponent<engine::UIText>();
    wallet = counter->AddComponent<Currency_Manager>();
    wallet->gameSetting = &setting;
    wallet->CurrencyText = goldText;
    wallet->currencyParent = counter;
    counter->SetActive(true);

    table = scenes::merge::BuildMergeTable(rt, balls, setting);
    ui = scenes::merge::BuildMergeUi(rt, setting, *table.manager, dropButton, goldIcon);
    rt.StepFrame(kStep);  // first frame: price, tutorial start, layout pass
    if (options.build) StaticEvents::PreStartGameEvent.Raise();
    rt.StepFrame(kStep);
  }

  MergeManager& Table() const { return *table.manager; }
  SlotInfo& Slot(int i) const { return *table.slots[std::size_t(i)]; }
  Mergeable* BallIn(int i) const { return Slot(i).Holds() ? Slot(i).mergeableItem.Get() : nullptr; }
  int LevelIn(int i) const { return BallIn(i) ? BallIn(i)->Level : 0; }
  std::vector<int> Levels() const {
    std::vector<int> out;
    for (int i = 0; i < scenes::merge::kSlotCount; ++i) out.push_back(LevelIn(i));
    return out;
  }

  glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  engine::PointerInput& Pointer() { return *rt.GetServer<engine::PointerInput>(); }

  // Press on the ball of slot `from`, drag to the world point `to` (on the table's height), release there.
  void DragTo(int from, const glm::vec3& to) {
    Pointer().Down(ScreenOf(scenes::merge::SlotPosition(from)));
    rt.StepFrame(kStep);
    Pointer().Move(ScreenOf(to));
    rt.StepFrame(kStep);
    Pointer().Up(ScreenOf(to));
    rt.StepFrame(kStep);
  }
  void DragToSlot(int from, int to) { DragTo(from, scenes::merge::SlotPosition(to)); }

  void Tap(engine::UIButton& button) {
    const glm::vec2 centre = button.Owner().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    Pointer().Tap(centre);
    rt.StepFrame(kStep);
  }
  void Buy() { Tap(*ui.purchaseButton); }

  void Run(float seconds) { rt.RunSeconds(seconds, kStep); }

  int DesignEvents(const std::string& name) const {
    int n = 0;
    for (const auto& call : analytics->Calls()) n += call.operation == "DesignEvent" && call.name == name;
    return n;
  }

  GameSetting setting;
  SoundDataAsset sounds;
  engine::Runtime rt;
  engine::HeadlessAnalyticsClient* analytics = nullptr;
  engine::Camera* camera = nullptr;
  engine::UIButton* dropButton = nullptr;
  engine::UIImage* goldIcon = nullptr;
  Currency_Manager* wallet = nullptr;
  scenes::merge::MergeTableParts table;
  scenes::merge::MergeUiParts ui;
};

// A test with a save file in a fresh folder and the run-long ball data.
struct MergeTest : ::testing::Test {
  MergeTest() : save(dir / "save.db") {}
  ~MergeTest() override { scene.reset(); }

  MergeScene& Load(const MergeScene::Options& options = {}) {
    scene.reset();
    scene = std::make_unique<MergeScene>(save.data, balls, options);
    return *scene;
  }
  MergeScene& LoadWith(std::vector<std::int32_t> layout, MergeScene::Options options = {}) {
    scene.reset();  // its teardown saves its own layout
    save.data.SetBallData(Position_Struct{std::move(layout)});
    return Load(options);
  }

  StoreTempDir dir;
  SaveFile save;
  BallData_Asset balls;
  std::unique_ptr<MergeScene> scene;
};

}  // namespace mergetest
