// The pose versions servers keep copies by: moves counted up the hierarchy, read lazily, never repeating.
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Chain {
  Runtime rt;
  SceneObject* root = rt.CreateObject("root");
  SceneObject* row = rt.CreateObject("row", root);
  SceneObject* part = rt.CreateObject("part", row);
  Transform& r = root->GetTransform();
  Transform& w = row->GetTransform();
  Transform& p = part->GetTransform();
};

TEST(TransformVersions, AnAncestorsMoveReachesEveryDescendantOnceAndTheMatrixFollows) {
  Chain c;
  c.w.SetLocalPosition({0, -2, 0});
  c.p.SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(c.p.Position().x, 1.0f, 1e-6f);  // caches filled
  const uint64_t part0 = c.p.WorldVersion(), root0 = c.r.WorldVersion();

  for (int i = 0; i < 3; ++i) c.r.Rotate({0, 1, 0}, 30.0f);
  // Every move of the root is one step of each descendant: the physics server tells "only the root moved"
  // from these differences being equal.
  EXPECT_EQ(c.p.WorldVersion() - part0, c.r.WorldVersion() - root0);
  EXPECT_EQ(c.r.WorldVersion() - root0, 3u);
  EXPECT_NEAR(c.p.Position().x, std::cos(glm::radians(90.0f)), 1e-5f);
  EXPECT_NEAR(c.p.Position().z, -1.0f, 1e-5f);  // y up, left-handed: +90 degrees about y takes +x to -z
  EXPECT_NEAR(c.p.Position().y, -2.0f, 1e-5f);

  // A move between them breaks the equality.
  const uint64_t part1 = c.p.WorldVersion(), root1 = c.r.WorldVersion();
  c.w.SetLocalPosition({0, -3, 0});
  EXPECT_NE(c.p.WorldVersion() - part1, c.r.WorldVersion() - root1);
  EXPECT_NEAR(c.p.Position().y, -3.0f, 1e-5f);
}

TEST(TransformVersions, ANewParentGrowsBothVersionsEvenUnderAQuieterParent) {
  Chain c;
  for (int i = 0; i < 50; ++i) c.r.Translate({0, 0.01f, 0});  // the old hierarchy has moved a lot
  SceneObject* fresh = c.rt.CreateObject("fresh");          // the new parent hardly at all
  fresh->GetTransform().SetPosition({10, 0, 0});
  const glm::vec3 world = c.p.Position();
  const uint64_t w0 = c.p.WorldVersion(), pv0 = c.p.ParentVersion(), rowW0 = c.w.WorldVersion();

  c.row->SetParent(fresh, true);
  EXPECT_GT(c.p.WorldVersion(), w0);
  EXPECT_GT(c.w.WorldVersion(), rowW0);
  EXPECT_NE(c.p.ParentVersion(), pv0);
  EXPECT_NEAR(glm::distance(c.p.Position(), world), 0.0f, 1e-4f);  // world pose kept, matrix recomputed

  // Back again: still growing, never back to a value a server may hold.
  const uint64_t w1 = c.p.WorldVersion(), pv1 = c.p.ParentVersion();
  c.row->SetParent(c.root, false);
  EXPECT_GT(c.p.WorldVersion(), w1);
  EXPECT_GT(c.p.ParentVersion(), pv1);
  EXPECT_NE(c.p.ParentVersion(), pv0);
}

TEST(TransformVersions, SubtreeStampsAndOwnChangeStampsMarkOnlyTheWayUp) {
  Chain c;
  SceneObject* other = c.rt.CreateObject("other row", c.root);
  const uint64_t before = c.r.SubtreeVersion();
  c.p.SetLocalPosition({0, 1, 0});
  EXPECT_GT(c.r.SubtreeVersion(), before);
  EXPECT_EQ(c.w.SubtreeVersion(), c.r.SubtreeVersion());
  EXPECT_EQ(c.p.OwnChangeStamp(), c.p.SubtreeVersion());
  EXPECT_LE(other->GetTransform().SubtreeVersion(), before);  // a sibling branch is not stamped
  EXPECT_LT(c.w.OwnChangeStamp(), c.p.OwnChangeStamp());      // the row itself did not move

  const uint64_t rowSubtree = c.w.SubtreeVersion();
  c.r.Rotate({0, 1, 0}, 10.0f);  // moving the root stamps the root alone
  EXPECT_EQ(c.w.SubtreeVersion(), rowSubtree);
  EXPECT_EQ(c.r.OwnChangeStamp(), c.r.SubtreeVersion());
}

TEST(TransformVersions, ACopyUnderAParentReadsItsOwnPose) {
  Chain c;
  c.r.SetPosition({0, 5, 0});
  c.p.SetLocalPosition({1, 0, 0});
  SceneObject* copy = c.rt.Instantiate(*c.row, c.root, false);
  EXPECT_NEAR(copy->GetTransform().GetChild(0)->Position().y, 5.0f, 1e-5f);
  SceneObject* placed = c.rt.Instantiate(*c.part, glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0), c.row);
  EXPECT_NEAR(placed->GetTransform().Position().x, 3.0f, 1e-5f);
}

}  // namespace
