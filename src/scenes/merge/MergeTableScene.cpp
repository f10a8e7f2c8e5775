#include "scenes/merge/MergeTableScene.h"
#include "scenes/UiKit.h"

#include "balls/BallData_Asset.h"
#include "bus/GameSetting.h"
#include "bus/GenericTriggerStay.h"
#include "merge/MergeManager.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "merge/Tutorial_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/UiSprites.h"
#include "scenes/balls/BallScene.h"
#include "view/HiddenUnderPanel.h"

namespace scenes::merge {
namespace {

constexpr glm::vec3 kDragSurfaceSize{8.0f, 0.02f, 8.0f};
constexpr glm::vec4 kPadColor{0.86f, 0.88f, 0.98f, 1.0f};
constexpr float kPadScale = 0.42f;  // a little wider than a ball, with a gap to the next pad
// The pad's floor just under a resting ball (slot units: the slot is scaled to the ball).
constexpr float kPadDrop = (0.5f + 0.05f) + 0.035f * kPadScale / kBallScale;
constexpr int kMergeUiSortingOrder = 20;
constexpr float kHandOverlap = 15.0f;  // the pointing hand's fingertip rests this far onto its button
constexpr glm::vec4 kIntroPanelColor{0.1f, 0.14f, 0.3f, 0.94f};

int RegisterLayer(const char* name) {
  const int layer = engine::Layers::Register(name);
  if (layer < 0) LOG_ERROR("no free collision layer for \"{}\"", name);
  return std::max(layer, 0);
}

engine::RectTransform* AddRect(engine::SceneObject* o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                               glm::vec2 position) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return rect;
}

engine::SceneObject* UiObject(engine::Runtime& rt, const char* name, engine::SceneObject* parent, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 position, glm::vec2 pivot = {0.5f, 0.5f}) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  AddRect(o, anchor, pivot, size, position);
  return o;
}

engine::ParticleSystem* BuildMergeEffect(engine::Runtime& rt, engine::SceneObject* parent) {
  engine::SceneObject* o = rt.CreateObject("Merge Particles", parent);
  o->SetActive(false);  // configured before it wakes: it must not play on its own
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->main.duration = 0.5f;
  p->main.looping = false;
  p->main.playOnAwake = false;
  p->main.startLifetime = engine::MinMaxFloat(0.3f, 0.55f);
  p->main.startSpeed = engine::MinMaxFloat(1.0f, 2.2f);
  p->main.startSize = engine::MinMaxFloat(0.06f, 0.14f);
  p->main.startColor = {1.0f, 0.93f, 0.45f, 1.0f};
  p->main.simulationSpace = engine::ParticleSimulationSpace::World;
  p->emission.rateOverTime = 0;
  p->emission.bursts = {engine::ParticleBurst{0, 24, 1, 0.01f}};
  p->shape.shapeType = engine::ParticleShapeType::Sphere;
  p->shape.radius = kBallRadius;
  p->sizeOverLifetime.enabled = true;
  p->sizeOverLifetime.endScale = 0;
  o->SetActive(true);
  return p;
}

// The tutorial moves the purchase hand under the drop button at a fixed anchored position: its anchor is
// chosen so that this position stands it just above the drop button's middle, pointing down at it; under
// the purchase button it points at that button the same way.
void AnchorPurchaseHand(engine::SceneObject& hand, engine::SceneObject& purchaseButton, engine::SceneObject& dropButton) {
  auto* handRect = hand.GetComponent<engine::RectTransform>();
  auto* buy = purchaseButton.GetComponent<engine::RectTransform>();
  auto* drop = dropButton.GetComponent<engine::RectTransform>();
  if (!handRect || !buy || !drop) return;
  const glm::vec2 dropSize = drop->sizeDelta, buySize = buy->sizeDelta;
  const float above = handRect->sizeDelta.y * 0.5f - kHandOverlap;  // hand centre above a button's top edge
  const glm::vec2 byDrop = Tutorial_Manager::kHandByDropButton;
  const glm::vec2 anchor{(dropSize.x * 0.5f - byDrop.x) / dropSize.x, (dropSize.y + above - byDrop.y) / dropSize.y};
  handRect->anchorMin = handRect->anchorMax = anchor;
  handRect->SetAnchoredPosition({buySize.x * 0.5f - anchor.x * buySize.x, buySize.y + above - anchor.y * buySize.y});
}

}  // namespace

glm::vec3 SlotPosition(int index) {
  const int row = index / kSlotsPerRow, column = index % kSlotsPerRow;
  const float first = -0.5f * kSlotSpacing * float(kSlotsPerRow - 1);
  return kTableCentre + glm::vec3(first + kSlotSpacing * float(column), 0, -kSlotSpacing * float(row));
}

MergeTableParts BuildMergeTable(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting) {
  PrepareBallData(rt, data);
  const int ballLayer = RegisterLayer(kTableBallLayer);
  const int slotLayer = RegisterLayer(kTableSlotLayer);
  const int dragLayer = RegisterLayer(kDragSurfaceLayer);
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) engine::Physics::IgnoreLayerCollision(dragLayer, layer);

  MergeTableParts parts;
  engine::SceneObject* table = rt.CreateObject("Merge Table");

  engine::SceneObject* drag = rt.CreateObject("Drag Surface", table);
  drag->SetLayer(dragLayer);
  drag->GetTransform().SetPosition(kTableCentre - glm::vec3(0, kDragSurfaceSize.y / 2, 0));  // top at the table's height
  auto* dragBox = drag->AddComponent<engine::BoxCollider>();
  dragBox->SetSize(kDragSurfaceSize);
  dragBox->SetTrigger(true);
  parts.dragSurface = drag;

  auto pad = engine::Material::Create("Slot Pad", kPadColor);
  for (int i = 0; i < kSlotCount; ++i) {
    engine::SceneObject* slot = rt.CreateObject("Slot_" + std::to_string(i), table);
    slot->SetActive(false);
    slot->SetLayer(slotLayer);
    slot->GetTransform().SetPosition(SlotPosition(i));
    slot->GetTransform().SetLocalScale(glm::vec3(kBallScale));  // a ball made on the slot takes this size
    auto* volume = slot->AddComponent<engine::BoxCollider>();
    volume->SetSize(kSlotVolume / kBallScale);
    volume->SetTrigger(true);
    auto* relay = slot->AddComponent<GenericTriggerStay>();
    auto* info = slot->AddComponent<SlotInfo>();
    info->genericTrigger = relay;
    info->index = i;
    parts.slots.push_back(info);

    engine::SceneObject* marker = rt.CreateObject("Pad", slot);
    marker->GetTransform().SetLocalPosition({0, -kPadDrop, 0});
    marker->GetTransform().SetLocalScale(glm::vec3(kPadScale / kBallScale));
    marker->AddComponent<engine::MeshFilter>(assets::SlotPadMesh());
    marker->AddComponent<engine::MeshRenderer>(pad);
    slot->SetActive(true);
  }

  parts.mergeParticles = BuildMergeEffect(rt, table);

  engine::SceneObject* managerObject = rt.CreateObject("MergeManager", table);
  managerObject->SetActive(false);
  parts.playArea = managerObject->AddComponent<engine::PlayArea>();
  auto* manager = managerObject->AddComponent<MergeManager>();
  manager->ballData = &data;
  manager->gameSetting = &setting;
  manager->positionsData.Level.assign(kSlotCount, 0);
  manager->positionsData.Level[0] = 1;  // the ball kept from the first level
  for (SlotInfo* s : parts.slots) manager->positions.emplace_back(s);
  manager->layerMask = 1u << ballLayer;
  manager->GrabLayerMask = 1u << dragLayer;
  manager->ballLayer = ballLayer;
  manager->MergeParticles = {parts.mergeParticles};
  manager->playArea = parts.playArea;
  managerObject->SetActive(true);
  parts.manager = manager;
  return parts;
}

MergeUiParts BuildMergeUi(engine::Runtime& rt, GameSetting& setting, MergeManager& table,
                          engine::UIButton* dropButton, engine::UIImage* hudGoldIcon) {
  MergeUiParts ui;
  engine::SceneObject* canvasObject = rt.CreateObject("Merge UI");
  ui.canvas = canvasObject->AddComponent<engine::Canvas>();
  ui.canvas->sortingOrder = kMergeUiSortingOrder;
  canvasObject->AddComponent<engine::RectTransform>();

  // The purchase button, bottom left of the drop button's place.
  engine::SceneObject* button =
      UiObject(rt, "Purchase Button", canvasObject, {0.5f, 0.0f}, {300, 110}, {-180, 40}, {0.5f, 0.0f});
  engine::UIImage* background = scenes::ui::Image(button, assets::PurchaseButtonSprite(true));
  background->preserveAspect = false;
  ui.purchaseButton = button->AddComponent<engine::UIButton>();
  engine::SceneObject* ballIcon = UiObject(rt, "Ball Icon", button, {0.0f, 0.5f}, {84, 84}, {60, 6});
  engine::UIImage* ballImage = scenes::ui::Image(ballIcon, assets::BallIconSprite(true));
  engine::SceneObject* goldIcon = UiObject(rt, "Gold Icon", button, {1.0f, 0.5f}, {56, 56}, {-150, 6});
  engine::UIImage* goldImage = scenes::ui::Image(goldIcon, assets::CoinIconSprite(true));
  engine::SceneObject* price = UiObject(rt, "Price", button, {1.0f, 0.5f}, {110, 70}, {-70, 6});
  ui.priceLabel = scenes::ui::Text(price, "10", 44, {1, 1, 1, 1});

  ui.hintHand = UiObject(rt, "Purchase Hint Hand", button, {0.5f, 1.0f}, {120, 120}, {40, 70});
  ui.hintHand->GetTransform().SetLocalEulerAngles({0, 0, 180});  // points down at the button
  scenes::ui::Image(ui.hintHand, assets::HandPointerSprite());
  ui.hintHand->SetActive(false);
  // The table's two buttons, with the hands that point at them, go from under a panel that holds the
  // screen: the panel takes every tap, so nothing beneath it may invite one.
  button->AddComponent<HiddenUnderPanel>();
  if (dropButton) dropButton->Owner().AddComponent<HiddenUnderPanel>();

  engine::SceneObject* purchaseObject = rt.CreateObject("PurchaseManager", canvasObject);
  purchaseObject->SetActive(false);
  // The sound source stays with the manager: the tutorial hides the button in the very purchase that plays it.
  auto* purchaseAudio = purchaseObject->AddComponent<engine::AudioSource>();
  ui.purchase = purchaseObject->AddComponent<PurchaseManager>();
  ui.purchase->PurchaseButtonImage = background;
  ui.purchase->BallImage = ballImage;
  ui.purchase->GoldImage = goldImage;
  ui.purchase->OnPurcahseSprite = {assets::PurchaseButtonSprite(true), assets::BallIconSprite(true),
                                   assets::CoinIconSprite(true)};
  ui.purchase->OffPurcahseSprite = {assets::PurchaseButtonSprite(false), assets::BallIconSprite(false),
                                    assets::CoinIconSprite(false)};
  ui.purchase->PuchaseTutorialHand = ui.hintHand;
  ui.purchase->purcahseText = ui.priceLabel;
  ui.purchase->CurrencyGoldImage = hudGoldIcon;
  ui.purchase->mergeManager = &table;
  ui.purchase->gameSetting = &setting;
  ui.purchase->audioSource = purchaseAudio;
  ui.purchaseButton->BindClick<&PurchaseManager::BuyBtn>(ui.purchase);
  purchaseObject->SetActive(true);

  // The level-1 introduction, low on the screen: the tower's top, where the ball falls, stays in view.
  // Its lines are set by hand, so no word is left alone on a line at any screen size.
  ui.tutorial1Dialog =
      UiObject(rt, "Tutorial 1 Dialog", canvasObject, {0.5f, 0.0f}, {640, 290}, {0, 50}, {0.5f, 0.0f});
  engine::UIImage* introPanel = scenes::ui::Image(ui.tutorial1Dialog, assets::RoundedButtonSprite(), kIntroPanelColor);
  introPanel->preserveAspect = false;
  introPanel->raycastTarget = true;
  scenes::ui::Text(UiObject(rt, "Title", ui.tutorial1Dialog, {0.5f, 1.0f}, {580, 64}, {0, -48}), "TURN THE TOWER", 50,
                   {1, 1, 1, 1});
  scenes::ui::Text(UiObject(rt, "Line 1", ui.tutorial1Dialog, {0.5f, 1.0f}, {580, 48}, {0, -106}),
                   "DRAG LEFT OR RIGHT TO LET", 34, {1, 1, 1, 1});
  scenes::ui::Text(UiObject(rt, "Line 2", ui.tutorial1Dialog, {0.5f, 1.0f}, {580, 48}, {0, -150}),
                   "THE BALL FALL THROUGH THE GAPS", 34, {1, 1, 1, 1});
  engine::SceneObject* ok = UiObject(rt, "OK", ui.tutorial1Dialog, {0.5f, 0.0f}, {220, 86}, {0, 24}, {0.5f, 0});
  scenes::ui::Image(ok, assets::RoundedButtonSprite(), {0.35f, 0.75f, 0.35f, 1})->preserveAspect = false;
  ui.tutorial1Close = ok->AddComponent<engine::UIButton>();
  scenes::ui::Text(UiObject(rt, "Label", ok, {0.5f, 0.5f}, {200, 80}, {0, 4}), "OK", 40, {1, 1, 1, 1});
  ui.tutorial1Dialog->SetActive(false);

  // The level-2 instruction line, with the merge gesture under it.
  // A banner under the top bar; it covers the menu's own merge hint while the tutorial speaks.
  ui.tutorial2Dialog = UiObject(rt, "Tutorial 2 Dialog", canvasObject, {0.5f, 1.0f}, {640, 110}, {0, kHintLineY});
  scenes::ui::Image(ui.tutorial2Dialog, assets::RoundedButtonSprite(), {0.1f, 0.14f, 0.3f, 1.0f})->preserveAspect = false;
  engine::SceneObject* line = UiObject(rt, "Text", ui.tutorial2Dialog, {0.5f, 0.5f}, {600, 100}, {0, 0});
  ui.tutorialText = scenes::ui::Text(line, "", 42, {1, 1, 1, 1});
  ui.tutorial2Dialog->SetActive(false);

  // The table's stretch of the screen during the merge step; drawn over the balls, so it shows nothing.
  ui.mergeCollider = UiObject(rt, "MergeCollider", canvasObject, {0.5f, 0.3f}, {700, 150}, {0, 0});
  ui.mergeCollider->SetActive(false);

  ui.mergeParent = UiObject(rt, "MergeParent", canvasObject, {0.5f, 0.5f}, {100, 100}, {0, 0});
  ui.mergeHand = UiObject(rt, "Hand", ui.mergeParent, {0.5f, 0.5f}, {130, 130}, {0, 0}, {0.5f, 1.0f});
  scenes::ui::Image(ui.mergeHand, assets::HandPointerSprite());
  ui.mergeParent->SetActive(false);

  ui.purchaseHand = UiObject(rt, "Purchase Hand", button, {0.5f, 1.0f}, {120, 120}, {0, 70});
  ui.purchaseHand->GetTransform().SetLocalEulerAngles({0, 0, 180});
  if (dropButton) AnchorPurchaseHand(*ui.purchaseHand, *button, dropButton->Owner());
  scenes::ui::Image(ui.purchaseHand, assets::HandPointerSprite());
  ui.purchaseHand->SetActive(false);

  engine::SceneObject* tutorialObject = rt.CreateObject("Tutorial_Manager", canvasObject);
  tutorialObject->SetActive(false);
  ui.tutorial = tutorialObject->AddComponent<Tutorial_Manager>();
  ui.tutorial->Tutorial_1_Dialogue = ui.tutorial1Dialog;
  ui.tutorial->Tutorial_2_Dialogue = ui.tutorial2Dialog;
  ui.tutorial->PurchaseHandObject = ui.purchaseHand;
  ui.tutorial->Tutorial_Text = ui.tutorialText;
  ui.tutorial->PurchaseButton = ui.purchaseButton;
  ui.tutorial->DropButton = dropButton;
  ui.tutorial->Hand = ui.mergeHand;
  ui.tutorial->MergeParent = ui.mergeParent;
  ui.tutorial->mergeManager = &table;
  ui.tutorial->MergeCollider = ui.mergeCollider;
  ui.tutorial->gameSetting = &setting;
  ui.tutorial1Close->BindClick<&Tutorial_Manager::TurnOffTutorial1UIBtn>(ui.tutorial);
  tutorialObject->SetActive(true);
  return ui;
}

}  // namespace scenes::merge
