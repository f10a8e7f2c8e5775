/*
 * Covers weak handles, Ref<T>, and what becomes of them when a template is copied. A handle reads
 * absent once its target has been destroyed at the end of a frame, and a new object does not bring
 * it back. Instantiate copies a tree of objects with its components: handles that pointed inside
 * the template then point at the matching parts of the copy, while handles to objects outside keep
 * their target. The copy tests fill in a component on a template, instantiate it and compare both
 * sides.
 */
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Holds references in the forms a copy has to deal with: single handles to an object and to a
// component, handles inside a vector, and an event, whose subscribers stay behind. created tells
// whether OnCreate has run on this instance.
struct Link : Component {
  ENGINE_COMPONENT(Link)
 public:
  Ref<SceneObject> object;
  Ref<Link> other;
  std::vector<Ref<Transform>> transforms;
  Event<void()> changed;
  int created = 0;
  void OnCreate() override { ++created; }
};

TEST(WeakRefs, ReadAbsentAfterDestructionAndNeverAliasANewObject) {
  Runtime rt;
  SceneObject* a = rt.CreateObject("a");
  auto* link = a->AddComponent<Link>();
  Ref<SceneObject> objRef(a);
  Ref<Link> compRef(link);
  // The transform has no Destroy call of its own here; its handle goes absent together with the
  // object.
  Ref<Transform> trRef(&a->GetTransform());
  rt.Destroy(a);
  rt.StepFrame(0.016f);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(trRef);
  EXPECT_EQ(objRef.Get(), nullptr);

  // The slot is reused by a new object, but the old handle still reads absent.
  SceneObject* b = rt.CreateObject("b");
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(Ref<SceneObject>(b));
}

TEST(WeakRefs, DestroyedComponentReadsAbsentWhileItsObjectLives) {
  Runtime rt;
  SceneObject* a = rt.CreateObject("a");
  Ref<Link> ref(a->AddComponent<Link>());
  rt.Destroy(ref.Get());
  rt.StepFrame(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<Link>(), nullptr);
}

TEST(TemplateCopies, InternalReferencesPointIntoTheCopyExternalOnesStay) {
  Runtime rt;
  SceneObject* outside = rt.CreateObject("outside");
  SceneObject* tmpl = rt.CreateTemplate("ball");
  SceneObject* child = rt.CreateObject("model", tmpl);
  child->GetTransform().SetLocalPosition({0, 1, 0});
  auto* rootLink = tmpl->AddComponent<Link>();
  auto* childLink = child->AddComponent<Link>();
  rootLink->object = child;
  rootLink->other = childLink;
  // One target inside the template and one outside, in the same vector, so the choice has to be
  // made for each element and not for the vector as a whole.
  rootLink->transforms = {&child->GetTransform(), &outside->GetTransform()};
  childLink->object = outside;
  EXPECT_EQ(rootLink->created, 0) << "templates never run";

  SceneObject* copy = rt.Instantiate(*tmpl);
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
  // Reached by its place in the copied tree and not by name, since the template's child is called
  // "model" too.
  SceneObject* copyChild = &copy->GetTransform().GetChild(0)->Owner();
  auto* copyLink = copy->GetComponent<Link>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_EQ(copyLink->object.Get(), copyChild);
  EXPECT_EQ(copyLink->other.Get(), copyChild->GetComponent<Link>());
  EXPECT_EQ(copyLink->transforms[0].Get(), &copyChild->GetTransform());
  EXPECT_EQ(copyLink->transforms[1].Get(), &outside->GetTransform());
  EXPECT_EQ(copyChild->GetComponent<Link>()->object.Get(), outside);
  // The copy is live when Instantiate returns: OnCreate has run with no frame stepped, counting up
  // from the template's 0.
  EXPECT_EQ(copyLink->created, 1);
  EXPECT_FLOAT_EQ(copyChild->GetTransform().LocalPosition().y, 1.0f);
  // The original is untouched.
  EXPECT_EQ(rootLink->object.Get(), child);
}

TEST(TemplateCopies, CopyOfInactiveTemplateRunsNothingUntilActivated) {
  Runtime rt;
  SceneObject* tmpl = rt.CreateTemplate("coin");
  // The inactive flag is copied with the object, so the copy starts switched off and its OnCreate
  // waits for SetActive(true).
  tmpl->SetActive(false);
  tmpl->AddComponent<Link>();
  SceneObject* copy = rt.Instantiate(*tmpl);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetComponent<Link>()->created, 0);
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Link>()->created, 1);
}

TEST(TemplateCopies, EventsAndParentsOfCopies) {
  Runtime rt;
  SceneObject* parent = rt.CreateObject("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  SceneObject* tmpl = rt.CreateTemplate("t");
  auto* link = tmpl->AddComponent<Link>();
  link->changed.Subscribe([] {});
  tmpl->GetTransform().SetLocalPosition({1, 2, 3});
  SceneObject* copy = rt.Instantiate(*tmpl, parent);
  EXPECT_EQ(copy->GetComponent<Link>()->changed.Count(), 0u) << "subscribers are not copied";
  EXPECT_EQ(copy->Parent(), parent);
  // The copy keeps its local position (1, 2, 3) under the new parent, which puts it at world x =
  // 10 + 1 = 11.
  EXPECT_FLOAT_EQ(copy->GetTransform().Position().x, 11.0f);
}

// A hand-written copy constructor that sets its handles in the body, in the ways such code is written.
struct AssignsInBody : Component {
  ENGINE_COMPONENT(AssignsInBody)
 public:
  Ref<SceneObject> assigned, fromPointer, outside;
  std::vector<Ref<Transform>> list;
  // Declaring the copy constructor takes away the implicit default one, which AddComponent needs
  // when it is given no arguments.
  AssignsInBody() = default;
  // The handles are default-constructed and then assigned, so pointing them into the copy cannot
  // rest on Ref's copy constructor alone.
  AssignsInBody(const AssignsInBody& o) : Component(o) {
    assigned = o.assigned;
    // Goes through a raw pointer: the handle is set from the address of the template's object and
    // not from another handle, and still has to end up in the copy.
    fromPointer = o.fromPointer.Get();
    outside = o.outside;
    list = o.list;
  }
};

TEST(TemplateCopies, HandlesAssignedInACopyConstructorBodyPointIntoTheCopy) {
  Runtime rt;
  SceneObject* outside = rt.CreateObject("outside");
  SceneObject* tmpl = rt.CreateTemplate("t");
  SceneObject* child = rt.CreateObject("child", tmpl);
  auto* a = tmpl->AddComponent<AssignsInBody>();
  a->assigned = child;
  a->fromPointer = child;
  a->outside = outside;
  a->list = {&child->GetTransform()};

  SceneObject* copy = rt.Instantiate(*tmpl);
  SceneObject* copyChild = &copy->GetTransform().GetChild(0)->Owner();
  auto* c = copy->GetComponent<AssignsInBody>();
  EXPECT_EQ(c->assigned.Get(), copyChild);
  EXPECT_EQ(c->fromPointer.Get(), copyChild);
  EXPECT_EQ(c->list.at(0).Get(), &copyChild->GetTransform());
  EXPECT_EQ(c->outside.Get(), outside);
  EXPECT_EQ(a->assigned.Get(), child) << "the template is untouched";
}

}  // namespace
