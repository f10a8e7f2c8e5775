#include "scenes/game/HudScene.h"

#include "currency/Currency_Animation.h"
#include "currency/Currency_Manager.h"
#include "flow/GameManager.h"
#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/UiSprites.h"
#include "scenes/UiKit.h"
#include "scenes/merge/MergeTableScene.h"
#include "view/DamageSlabNotice.h"
#include "view/GameOver_UI.h"
#include "view/GamePlayUI.h"
#include "view/GoldCounter.h"
#include "view/GoldHitPopups.h"
#include "view/PlacementOnPlay.h"
#include "view/Level_Complete_UI.h"
#include "view/SettingManager.h"

namespace scenes {
namespace {

constexpr int kHudOrder = 10, kSettingsOrder = 40, kWinOrder = 30;
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.55f};
constexpr glm::vec4 kCounterColor{0.08f, 0.1f, 0.2f, 0.55f};
constexpr glm::vec4 kGreen{0.33f, 0.78f, 0.36f, 1};
constexpr glm::vec4 kGrey{0.55f, 0.58f, 0.66f, 1};
// Coins land 93 canvas units left of the object they fly to (the coin animation's landing point).
constexpr float kCoinLandingOffset = 93.0f;
// The top bar's row. The coin burst moves the gold counter onto the win screen at (-125, -151) from the
// top right corner: the counter stands there in the HUD too, so it does not jump when the burst comes.
constexpr float kTopRowY = -151.0f;
constexpr glm::vec2 kCounterSize{220, 84};
constexpr glm::vec2 kCounterPosition{-125, kTopRowY};

glm::vec4 PanelColor() {
  return {kDialogPanelColor[0], kDialogPanelColor[1], kDialogPanelColor[2], kDialogPanelColor[3]};
}

// A dimmed full-screen panel that keeps presses from the play field, with a centred box on it.
engine::SceneObject* DialogBox(engine::Runtime& rt, engine::SceneObject* parent, const char* name, glm::vec2 size,
                               engine::SceneObject** boxOut) {
  engine::SceneObject* panel = ui::FullRect(rt, name, parent);
  ui::Image(panel, assets::WhitePixelSprite(), kDim, false)->raycastTarget = true;
  engine::SceneObject* box = ui::Rect(rt, "Box", panel, {0.5f, 0.5f}, size, {0, 40});
  ui::Image(box, assets::RoundedButtonSprite(), PanelColor(), false);
  *boxOut = box;
  return panel;
}

void BuildTopBar(engine::Runtime& rt, GameSetting& setting, engine::SceneObject* hud, HudParts& parts) {
  // Between the settings button and the gold counter.
  engine::SceneObject* level = ui::Rect(rt, "Level Text", hud, {0.5f, 1}, {260, 90}, {0, kTopRowY});
  parts.levelLabel = ui::Text(level, "Level 1", 56);
  // During the drop the balls bounce up into the top bar's middle: the label steps aside, under the
  // settings button.
  engine::SceneObject* placer = rt.CreateObject("Level Text Placement", hud);
  placer->SetActive(false);
  auto* placement = placer->AddComponent<PlacementOnPlay>();
  placement->target = level->GetComponent<engine::RectTransform>();
  placement->anchor = {0, 1};
  placement->pivot = {0, 0.5f};
  placement->position = {30, kTopRowY - 100};
  placement->size = {200, 90};  // "Level 99" at most, clear of the balls' column
  placer->SetActive(true);

  // The gold counter, top right; the coin burst brings it onto the win screen.
  engine::SceneObject* counter = ui::Rect(rt, "Gold Counter", hud, {1, 1}, kCounterSize, kCounterPosition);
  ui::Image(counter, assets::RoundedButtonSprite(), kCounterColor, false);
  engine::SceneObject* icon = ui::Rect(rt, "Gold Icon", counter, {0.5f, 0.5f}, {68, 68}, {-72, 2});
  parts.goldIcon = ui::Image(icon, assets::CoinIconSprite(true));
  engine::SceneObject* text = ui::Rect(rt, "Gold Text", counter, {0.5f, 0.5f}, {140, 74}, {34, 2});
  parts.goldLabel = ui::Text(text, "0", 46);
  engine::SceneObject* landing =
      ui::Rect(rt, "Coin Landing", counter, {0.5f, 0.5f}, {10, 10}, {-72 + kCoinLandingOffset, 2});
  parts.coinLanding = landing;

  engine::SceneObject* walletObject = rt.CreateObject("Currency_Manager", hud);
  walletObject->SetActive(false);
  auto* wallet = walletObject->AddComponent<Currency_Manager>();
  wallet->gameSetting = &setting;
  // The wallet writes the balance to a label of its own, off the screen; the counter's label counts up to it
  // as the coins land.
  engine::SceneObject* total = ui::Rect(rt, "Gold Total", counter, {0.5f, 0.5f}, {140, 74}, {34, 2});
  wallet->CurrencyText = ui::Text(total, "0", 46);
  total->SetActive(false);
  wallet->currencyParent = landing;
  walletObject->SetActive(true);
  engine::SceneObject* counting = rt.CreateObject("GoldCounter", hud);
  counting->SetActive(false);
  auto* goldCounter = counting->AddComponent<GoldCounter>();
  goldCounter->label = parts.goldLabel;
  goldCounter->wallet = wallet;
  goldCounter->gameSetting = &setting;
  counting->SetActive(true);

  parts.settingsButton = ui::Button(rt, "Settings Button", hud, {0, 1}, {100, 100}, {75, kTopRowY},
                                    assets::SettingsIconSprite(), kWhite);
  parts.settingsButton->Owner().GetComponent<engine::UIImage>()->preserveAspect = true;
}

void BuildOverlays(engine::Runtime& rt, GameSetting& setting, engine::SceneObject* hud, GameManager& game,
                   HudParts& parts) {
  parts.mainMenu = ui::FullRect(rt, "MainMenuDialogue", hud);
  parts.dropButton = ui::Button(rt, "Drop Button", parts.mainMenu, {0.5f, 0}, {300, 120}, {180, 120},
                                assets::DropButtonSprite(), kWhite);
  parts.dropButton->BindClick<&GameManager::GameStartBtn>(&game);
  // Under the level number, over the sky: the table itself stays clear.
  engine::SceneObject* hint = ui::Rect(rt, "Menu Hint", parts.mainMenu, {0.5f, 1}, {680, 60}, {0, merge::kHintLineY});
  parts.menuHint = ui::Text(hint, "", 32);
  hint->SetActive(false);  // GameHints shows it when a hint applies

  parts.gamePlay = ui::FullRect(rt, "GamePlayDialogue", hud);
  engine::SceneObject* turn = ui::Rect(rt, "Turn Hint", parts.gamePlay, {0.5f, 0}, {680, 60}, {0, 110});
  parts.turnHint = ui::Text(turn, "DRAG TO TURN THE TOWER", 34);
  turn->SetActive(false);

  // Said once per install, the first time a ball bounces on a red slab; low on the screen, clear of the
  // balls falling at the top.
  engine::SceneObject* notice = ui::Rect(rt, "Damage Slab Notice", parts.gamePlay, {0.5f, 0}, {640, 150}, {0, 260});
  ui::Image(notice, assets::RoundedButtonSprite(), PanelColor(), false);
  engine::SceneObject* swatch = ui::Rect(rt, "Red Slab", notice, {0, 0.5f}, {70, 34}, {65, 0});
  ui::Image(swatch, assets::RoundedButtonSprite(), {1, 0, 0, 1}, false);
  ui::Text(ui::Rect(rt, "Line 1", notice, {0.5f, 0.5f}, {520, 56}, {45, 30}), "RED SLABS NEVER BREAK", 36);
  ui::Text(ui::Rect(rt, "Line 2", notice, {0.5f, 0.5f}, {520, 56}, {45, -28}), "THEY KNOCK A BALL DOWN ONE LEVEL", 30);
  notice->SetActive(false);
  engine::SceneObject* noticeObject = rt.CreateObject("DamageSlabNotice", hud);
  noticeObject->SetActive(false);
  auto* told = noticeObject->AddComponent<DamageSlabNotice>();
  told->banner = notice;
  told->gameData = setting.gameData;
  noticeObject->SetActive(true);
  parts.gamePlay->SetActive(false);
}

void BuildCoins(engine::Runtime& rt, GameSetting& setting, HudParts& parts, engine::SceneObject* hud) {
  engine::SceneObject* coin3D = rt.CreateTemplate("Coin");
  coin3D->AddComponent<engine::MeshFilter>(assets::CoinMesh());
  coin3D->AddComponent<engine::MeshRenderer>(engine::Material::Create("Coin", assets::CoinColor()));

  engine::SceneObject* coin2D = rt.CreateTemplate("FlatCoin");
  auto* rect = coin2D->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {56, 56};
  ui::Image(coin2D, assets::CoinIconSprite(true));

  engine::SceneObject* o = rt.CreateObject("Currency_Animation", hud);
  o->SetActive(false);
  auto* animation = o->AddComponent<Currency_Animation>();
  animation->Template = coin3D;
  animation->Template2D = coin2D;
  animation->CurrencyBG = parts.goldIcon->Owner().Parent()->GetComponent<engine::RectTransform>();
  animation->WinCanvas = parts.winCanvas;
  animation->CurrencyImage = &parts.goldIcon->Owner();
  animation->gameSetting = &setting;
  animation->AS = o->AddComponent<engine::AudioSource>();
  o->SetActive(true);
}

void BuildLevelComplete(engine::Runtime& rt, GameSetting& setting, GameManager& game, HudParts& parts) {
  parts.winCanvas = ui::Canvas(rt, "WinCanvas", kWinOrder);
  // Placed like the HUD, so the gold counter the coin burst moves over keeps its size.
  parts.winCanvas->renderMode = parts.hud->renderMode;
  parts.winCanvas->worldCamera = parts.hud->worldCamera;
  parts.winCanvas->planeDistance = parts.hud->planeDistance;
  engine::SceneObject* root = &parts.winCanvas->Owner();
  engine::SceneObject* box = nullptr;
  parts.levelCompletePanel = DialogBox(rt, root, "Level Complete Dialogue", {580, 560}, &box);
  ui::Text(ui::Rect(rt, "Title", box, {0.5f, 1}, {540, 90}, {0, -80}), "LEVEL COMPLETE!", 52);
  engine::SceneObject* gold = ui::Rect(rt, "Gold Image", box, {0.5f, 0.5f}, {110, 110}, {-70, 20});
  ui::Image(gold, assets::CoinIconSprite(true));
  engine::SceneObject* reward = ui::Rect(rt, "Reward Text", box, {0.5f, 0.5f}, {200, 100}, {60, 20});
  engine::UIText* rewardText = ui::Text(reward, "0", 64);
  parts.nextButton = ui::Button(rt, "Next Button", box, {0.5f, 0}, {280, 110}, {0, 90}, assets::RoundedButtonSprite(),
                                kGreen, "NEXT", 50);
  parts.nextButton->BindClick<&GameManager::Retry>(&game);
  parts.levelCompletePanel->SetActive(false);

  engine::SceneObject* o = rt.CreateObject("Level_Complete_UI", root);
  o->SetActive(false);
  parts.levelComplete = o->AddComponent<Level_Complete_UI>();
  parts.levelComplete->currencyText = rewardText;
  parts.levelComplete->Dialogue = parts.levelCompletePanel;
  parts.levelComplete->gameSetting = &setting;
  parts.levelComplete->AS = o->AddComponent<engine::AudioSource>();
  parts.levelComplete->GoldImage = parts.coinLanding;
  parts.levelComplete->GoldDialogueImage = gold;
  o->SetActive(true);

  engine::SceneObject* lost = rt.CreateObject("GameOver_UI", root);
  parts.gameOver = lost->AddComponent<GameOver_UI>();
  parts.gameOver->gameSetting = &setting;
}

// One state of a toggle, at the toggle's place in its row: its own colour, icon and word, so on and off
// differ at a glance.
engine::SceneObject* ToggleState(engine::Runtime& rt, engine::SceneObject* row, const char* name,
                                 engine::SpritePtr icon, glm::vec4 colour, const char* word) {
  engine::SceneObject* state = ui::FullRect(rt, name, row);
  engine::SceneObject* face = ui::Rect(rt, "Face", state, {1, 0.5f}, {120, 120}, {-80, 0});
  ui::Image(face, assets::RoundedButtonSprite(), colour, false)->raycastTarget = false;
  ui::Image(ui::Rect(rt, "Icon", face, {0.5f, 0.5f}, {90, 90}, {0, 4}), std::move(icon))->raycastTarget = false;
  engine::UIText* text = ui::Text(ui::Rect(rt, "Word", state, {1, 0.5f}, {110, 60}, {-210, 0}), word, 38);
  text->color = colour;
  return state;
}

engine::SceneObject* ToggleRow(engine::Runtime& rt, engine::SceneObject* box, const char* name, float y,
                               engine::SpritePtr on, engine::SpritePtr off, Setting_Panel& panel,
                               engine::UIButton** buttonOut) {
  engine::SceneObject* row = ui::Rect(rt, name, box, {0.5f, 0.5f}, {480, 120}, {0, y});
  // Labels start on one line down the panel.
  engine::UIText* label = ui::Text(ui::Rect(rt, "Label", row, {0, 0.5f}, {230, 90}, {0, 0}, {0, 0.5f}), name, 42);
  label->alignment = engine::TextAlignment::MiddleLeft;
  engine::SceneObject* onState = ToggleState(rt, row, "On", std::move(on), kGreen, "ON");
  engine::SceneObject* offState = ToggleState(rt, row, "Off", std::move(off), kGrey, "OFF");
  // Over both states, unseen: only takes the press.
  engine::UIButton* button = ui::Button(rt, "Toggle", row, {1, 0.5f}, {120, 120}, {-80, 0},
                                        assets::RoundedButtonSprite(), {1, 1, 1, 0});
  panel = Setting_Panel{onState, offState};
  *buttonOut = button;
  return row;
}

void BuildSettings(engine::Runtime& rt, GameSetting& setting, HudParts& parts) {
  engine::Canvas* canvas = ui::Canvas(rt, "Settings Canvas", kSettingsOrder);
  engine::SceneObject* root = &canvas->Owner();
  engine::SceneObject* box = nullptr;
  parts.settingsPanel = DialogBox(rt, root, "Settings Dialogue", {560, 520}, &box);
  ui::Text(ui::Rect(rt, "Title", box, {0.5f, 1}, {500, 90}, {0, -75}), "SETTINGS", 52);

  engine::SceneObject* o = rt.CreateObject("SettingManager", root);
  o->SetActive(false);
  parts.settings = o->AddComponent<SettingManager>();
  ToggleRow(rt, box, "SOUND", 40, assets::SoundIconSprite(true), assets::SoundIconSprite(false),
            parts.settings->Sound, &parts.soundToggle);
  ToggleRow(rt, box, "VIBRATION", -100, assets::VibrationIconSprite(true), assets::VibrationIconSprite(false),
            parts.settings->Heptic, &parts.vibrationToggle);
  parts.settingsClose = ui::Button(rt, "Close Button", box, {1, 1}, {90, 90}, {-20, -20},
                                   assets::CloseIconSprite(), kWhite);
  parts.settings->Dialogue = parts.settingsPanel;
  parts.settings->gameSetting = &setting;
  parts.settingsPanel->SetActive(false);
  o->SetActive(true);

  parts.soundToggle->BindClick<&SettingManager::SoundButton>(parts.settings);
  parts.vibrationToggle->BindClick<&SettingManager::HepticButton>(parts.settings);
  parts.settingsClose->BindClick<&SettingManager::CloseSetting>(parts.settings);
  parts.settingsButton->BindClick<&SettingManager::OpenSetting>(parts.settings);
}

}  // namespace

HudParts BuildHud(engine::Runtime& rt, GameSetting& setting, engine::Camera& camera, GameManager& game) {
  HudParts parts;
  // In front of the play camera, so a 3D coin flying to the counter is drawn over the HUD.
  parts.hud = ui::Canvas(rt, "HUD", kHudOrder);
  parts.hud->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  parts.hud->worldCamera = &camera;
  parts.hud->planeDistance = 5.0f;
  engine::SceneObject* hud = &parts.hud->Owner();

  BuildTopBar(rt, setting, hud, parts);
  BuildOverlays(rt, setting, hud, game, parts);
  engine::SceneObject* uiObject = rt.CreateObject("GamePlayUI", hud);
  uiObject->SetActive(false);
  parts.gamePlayUI = uiObject->AddComponent<GamePlayUI>();
  parts.gamePlayUI->levelNumbeText = parts.levelLabel;
  parts.gamePlayUI->gameSetting = &setting;
  parts.gamePlayUI->MainMenuDialogue = parts.mainMenu;
  parts.gamePlayUI->GamePlayDialogue = parts.gamePlay;
  uiObject->SetActive(true);

  BuildLevelComplete(rt, setting, game, parts);
  BuildCoins(rt, setting, parts, hud);
  BuildSettings(rt, setting, parts);

  // "+1" over every golden hit, above the play and under the dialogs.
  engine::Canvas* popups = ui::Canvas(rt, "Gold Hit Canvas", kHudOrder + 1);
  engine::SceneObject* popupObject = rt.CreateObject("GoldHitPopups", &popups->Owner());
  popupObject->SetActive(false);
  auto* gold = popupObject->AddComponent<GoldHitPopups>();
  gold->canvas = popups;
  for (int i = 0; i < 8; ++i) {
    engine::SceneObject* label = ui::Rect(rt, "Gold Hit", &popups->Owner(), {0, 0}, {120, 60}, {0, 0});
    engine::UIText* text = ui::Text(label, "+1", 44);
    text->color = assets::CoinColor();
    gold->labels.emplace_back(text);
  }
  popupObject->SetActive(true);
  return parts;
}

}  // namespace scenes
