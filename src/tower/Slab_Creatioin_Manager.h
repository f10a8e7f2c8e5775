#pragma once
// Builds the level's helix tower on its first frame: rows of 32 ring parts grouped into slabs with hit
// points under the helix parent, a break point under every row, the last platform below the lowest row.
// When play starts it hands the camera a follow aimed at the first row and moves it into play position.
//
// Objects it makes, all found by name: rows "Helix_<row>" (1-based), slabs "Slab_<parts left in the row
// after it>", parts "<parts left in the row before it>" (32 down to 1), the platform "Last Slab".
#include "save/Level.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "tower/HitPoints.h"
#include "tower/SlabMaker.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}
class GameSetting;
class SlabHealth;
class Slab_Break_Point;
struct Slab_Color_Asset;

class Slab_Creatioin_Manager : public engine::Component {
  ENGINE_COMPONENT(Slab_Creatioin_Manager)
 public:
  static constexpr int kPartsPerRow = 32;
  static constexpr float kPartDegrees = 11.25f;
  static constexpr float kRowSpacing = 1.483f;
  static constexpr float kBreakPointDrop = 0.2f;   // break point below its row's origin
  static constexpr float kPartHeightScale = 1.2f;
  static constexpr int kMaxSlabHealth = ::kMaxSlabHealth;
  // Rows a tower may have: the whole tower is built in one frame, and a hand-edited or wrapped record must
  // not freeze it. 5000 rows took about 1 s to build on a desktop (bench_tower_build, BM_TallestTowerBuild);
  // 2500 take about half that, under the 700 ms a frame may ever take. Level 2500 is the first to be capped.
  static constexpr std::int32_t kMaxHelixLength = 2500;

  // --- set with the scene ---
  const Slab_Color_Asset* Slab_Color = nullptr;           // plain, neutral and damage slabs
  engine::Ref<engine::SceneObject> SlabTemplate;          // one part
  engine::Ref<engine::SceneObject> HelixTemplate;         // one row
  engine::Ref<engine::SceneObject> HelixParent;           // parent of every row
  const Slab_Color_Asset* Currency_Slab_Color = nullptr;  // golden slabs
  engine::Ref<engine::SceneObject> CeleberationParticle;  // effect placed on the last platform
  engine::Ref<Slab_Break_Point> slab_Break_PointTemplate;
  engine::Ref<engine::SceneObject> LastPlatform;          // template of the last platform
  GameSetting* gameSetting = nullptr;

  // --- state of the row under construction ---
  float rotationYAngle = 0.0f;  // y rotation of the next part
  int SlabCount = 0;            // parts still to place in the row

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;  // builds the tower

  // The rows in order, then the last platform; element i's break point is BreakPoints()[i].
  const std::vector<engine::Ref<engine::SceneObject>>& HelixList() const { return helixList; }
  const std::vector<engine::Ref<Slab_Break_Point>>& BreakPoints() const { return slab_Break_Points_List; }
  // Every slab of the tower in creation order.
  const std::vector<engine::Ref<SlabHealth>>& Slabs() const { return SlabList1; }

  // The record a build uses, with the sizes a row needs to end (at least 1 each) and the row limit
  // applied; one log line names what had to be changed.
  static Level ClampedForBuild(Level level);

  // --- the row's gaps and the hit points (they use none of the builder's state; the numbers come from
  // GapLayout.h and HitPoints.h) ---
  // The row's slabs with the gap candidates first: slabs of exactly GapSize parts, then the others from
  // the fewest parts to the most, in the order an exchange sort leaves them.
  static std::vector<engine::SceneObject*> RefineSlabParts(const Level& level,
                                                           const std::vector<engine::SceneObject*>& parts);
  // Deactivates parts[0 .. k-1], k = min(DisableCount, size - 1): one slab always stays.
  static void PartToDisable(int DisableCount, const std::vector<engine::SceneObject*>& parts);
  // totalObjects spread over numGroups: the first (total mod groups) get one more. Empty for no groups.
  static std::vector<int> CalculteHP(int totalObjects, int numGroups);

  // Camera entry: asks the camera to glide into play and follow the first row (CameraEntryEvent).
  void SetInitialCamera();

 private:
  void Build();
  engine::SceneObject* CreateAllSlabs(const Level& level, int index, bool lastRow);
  engine::SceneObject* CreateSlab(const Level& level, int index, int value, bool lastRow);
  void SetHelixParent(engine::SceneObject* child);
  engine::SceneObject* Last_Platform();
  void PlaceCelebration(engine::SceneObject* platform);
  Slab_Break_Point* AddBreakPoint(engine::SceneObject* parent);
  void MakeGaps(const Level& level, int index, bool lastRow, const std::vector<engine::SceneObject*>& slabs);
  void DistributeHitPoints(int total);
  bool Ready() const;

  engine::Ref<engine::SceneObject> helix;  // the row under construction
  std::vector<engine::Ref<engine::SceneObject>> helixList;
  std::vector<engine::Ref<Slab_Break_Point>> slab_Break_Points_List;
  std::vector<engine::Ref<SlabHealth>> SlabList1;
  Currency_SlabMaker currencySlabMaker;
  Damage_SlabMaker damageSlabMaker;
  Neutral_SlabMaker neutralSlabMaker;
  SlabMaker slabMaker;
};
