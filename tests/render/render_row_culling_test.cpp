// The server culls mesh renderers row by row (the bounds of each branch below a root): whatever moves, turns,
// changes parent or mesh, the frame holds exactly the renderers a test of each one alone would keep.
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace engine;

// The corners of a box centred on the origin: bits 0, 1 and 2 of i choose the sign of x, y and z,
// so i = 5 gives (half, -half, half). One triangle is enough, as the test compares which renderers
// are kept, not pixels.
MeshPtr Cube(float half) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i < 8; ++i) m->positions.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  m->indices = {0, 1, 2};
  return m;
}

// Twelve rows of eight parts, 96 in all, each part under its own slab so that changes can be made
// at several levels of the tree. A part's index in parts is also stored in its material's red
// channel, from which Drawn recovers it; the two must stay in step.
struct Tower {
  Runtime rt;
  RenderServer& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  SceneObject* root = rt.CreateObject("Tower");
  std::vector<SceneObject*> rows, parts;

  Tower() {
    SceneObject* cam = rt.CreateObject("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 40;
    // The camera is level with the top row while the rows run down to y = -22, so some are in view
    // and others are not.
    cam->GetTransform().SetPosition({0, 0, -12});
    for (int row = 0; row < 12; ++row) {
      SceneObject* r = rt.CreateObject("Row", root);
      r->GetTransform().SetLocalPosition({0, -2.0f * float(row), 0});
      rows.push_back(r);
      for (int j = 0; j < 8; ++j) {  // a ring, the parts on the far side of the tower hidden from no one
        SceneObject* slab = rt.CreateObject("Slab", r);
        SceneObject* p = rt.CreateObject("Part", slab);
        p->GetTransform().SetLocalEulerAngles({0, 45.0f * float(j), 0});
        // Reads back the rotation set just above, so the order matters. Turning (0, 0, 3) puts the
        // parts on a circle of radius 3: j = 2 is 90 degrees, 3 units along x.
        p->GetTransform().SetLocalPosition(p->GetTransform().LocalRotation() * glm::vec3(0, 0, 3));
        p->AddComponent<MeshFilter>(Cube(0.4f));
        // The size is read before the push_back below, so it is this part's own index.
        p->AddComponent<MeshRenderer>()->GetMaterial().color = {float(parts.size()), 0, 0, 1};
        parts.push_back(p);
      }
    }
  }

  std::vector<int> Drawn() {
    rt.StepFrame(1.0f / 60);
    std::vector<int> ids;
    for (const auto& d : server.LastFrame().passes.at(0).opaque) ids.push_back(int(d.color.x));
    // Expected lists its indices in ascending order, so these are sorted to match.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // What testing every renderer alone against the frame's camera keeps.
  std::vector<int> Expected() {
    const render::CameraPass& pass = server.LastFrame().passes.at(0);
    render::CameraPass scratch;
    FrameBuilder::View view;
    view.viewProjection = pass.projection * pass.view;
    FrameBuilder alone(scratch, view, nullptr);
    std::vector<int> ids;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (!parts[i]->ActiveInHierarchy()) continue;
      const MeshFilter* f = parts[i]->GetComponent<MeshFilter>();
      // Judges the part by its own bounds and world matrix alone, with no row bounds in play.
      if (alone.Visible(f->MeshBounds(), parts[i]->GetTransform().LocalToWorld())) ids.push_back(int(i));
    }
    return ids;
  }
};

TEST(RowCulling, DrawsWhatATestOfEachRendererKeepsThroughEveryKindOfChange) {
  Tower t;
  // The changes pile up on one tower, in this order. None of the earlier ones moves a part into or
  // out of row 5, which the fixed index range used for the last one depends on.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"as built", [] {}},
      {"the tower lowered into view", [&] { t.root->GetTransform().SetPosition({0, 10, 0}); }},
      {"the tower turned", [&] { t.root->GetTransform().Rotate({0, 1, 0}, 30.0f); }},
      {"a part moved within its row", [&] { t.parts[95]->GetTransform().SetLocalPosition({0, 12, 0}); }},
      {"a row moved", [&] { t.rows[11]->GetTransform().SetLocalPosition({0, -8, 0}); }},
      {"a part moved to another row", [&] { t.parts[80]->SetParent(t.rows[3], false); }},
      {"a slab taken out of the tower", [&] { t.parts[70]->Parent()->SetParent(nullptr, true); }},
      {"a far part given a huge mesh", [&] { t.parts[2]->GetComponent<MeshFilter>()->SetSharedMesh(Cube(40)); }},
      {"a part made at the root and put in a row before its first frame", [&] {
         SceneObject* p = t.rt.CreateObject("Part");
         p->AddComponent<MeshFilter>(Cube(0.4f));
         p->AddComponent<MeshRenderer>()->GetMaterial().color = {float(t.parts.size()), 0, 0, 1};
         p->SetParent(t.rows[4], false);
         p->GetTransform().SetLocalPosition({0, 0, -3});
         t.parts.push_back(p);
       }},
      {"a part hidden", [&] { t.parts[9]->SetActive(false); }},
      {"a part shown again", [&] { t.parts[9]->SetActive(true); }},
      {"a row destroyed", [&] { t.rt.Destroy(t.rows[5]); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    if (std::string(what) == "a row destroyed") {
      t.rt.StepFrame(1.0f / 60);  // gone at the end of that frame
      // Row 5 holds indices 5 * 8 = 40 to 47. Their pointers must go before Expected follows them,
      // and the later parts move down by eight (48 becomes 40), so the red channels are rewritten.
      t.parts.erase(t.parts.begin() + 40, t.parts.begin() + 48);
      for (std::size_t i = 0; i < t.parts.size(); ++i)
        t.parts[i]->GetComponent<MeshRenderer>()->GetMaterial().color.x = float(i);
    }
    // Drawn steps the frame that Expected then reads, so it has to run first, in a statement of
    // its own.
    const std::vector<int> drawn = t.Drawn();
    EXPECT_EQ(drawn, t.Expected()) << what;
    EXPECT_FALSE(drawn.empty()) << what;
    // Drawn and culled together must account for each active part, which also catches a wrong
    // culled count when the two lists agree.
    EXPECT_EQ(int(drawn.size()) + t.server.LastStats().meshesCulled,
              int(std::count_if(t.parts.begin(), t.parts.end(), [](SceneObject* p) { return p->ActiveInHierarchy(); })))
        << what;
  }
}

}  // namespace
