/*
 * Checks the way of pointer input from SDL events to the state that a frame reads. The first tests
 * feed hand-made events straight to the translator, which turns mouse and finger events into Down,
 * Move and Up in pixels from the bottom-left, or refuses them. The later ones go through a
 * runtime: events wait in a queue, StepFrame applies them in order, and the pointer state and
 * FrameEvents then show the result. Tests that use SDL's own queue start its event subsystem
 * first, and flush and stop it at the end.
 */
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
// from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions of the window, from 0 to 1 with the origin at the top left, as SDL reports
// touches.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 360x640 window drawn at 720x1280 pixels (a high-density screen).
const SdlViewport kViewport{360, 640, 720, 1280};

// A mouse position means the middle of its window pixel, and the scale here is 2. So x = 0 gives
// 0.5 * 2 = 1, and y = 0 gives 1280 - 0.5 * 2 = 1279.
TEST(InputSdlPointer, MouseMapsToPixelsFromTheBottomLeft) {
  SdlPointerTranslator t;
  std::vector<PointerEvent> out;
  EXPECT_TRUE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), kViewport, out));
  EXPECT_TRUE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 359, 639), kViewport, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, PointerEventType::Down);
  EXPECT_EQ(out[0].position, glm::vec2(1, 1279));  // top-left window pixel
  EXPECT_EQ(out[1].type, PointerEventType::Up);
  EXPECT_EQ(out[1].position, glm::vec2(719, 1));  // bottom-right
}

TEST(InputSdlPointer, FingersMapFromNormalisedCoordinatesAndOnlyTheFirstCounts) {
  SdlPointerTranslator t;
  std::vector<PointerEvent> out;
  EXPECT_TRUE(t.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kViewport, out));
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kViewport, out));    // second finger
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), kViewport, out));
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), kViewport, out));
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), kViewport, out));  // mouse while touching
  EXPECT_TRUE(t.Translate(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), kViewport, out));
  EXPECT_TRUE(t.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kViewport, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].position, glm::vec2(360, 960));
  EXPECT_EQ(out[1].type, PointerEventType::Move);
  EXPECT_EQ(out[2].type, PointerEventType::Up);
  EXPECT_EQ(out[2].position, glm::vec2(360, 640));
}

// SDL can report one touch as a mouse event too, and the reverse; taking both would count a press
// twice.
TEST(InputSdlPointer, SyntheticAndOtherButtonEventsAreDropped) {
  SdlPointerTranslator t;
  std::vector<PointerEvent> out;
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kViewport, out));
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kViewport, out));
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), kViewport, out));
  // Also shows that the refused presses above left no trace: had one been recorded as held, this
  // release would be accepted.
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 5, 5), kViewport, out));  // release without press
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), SdlViewport{}, out));  // no screen
  EXPECT_TRUE(out.empty());
}

TEST(InputSdlPointer, EventsPushedToSdlReachTheRuntimeNextFrame) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
  {
    Runtime rt;
    InstallSdlInput(rt);
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    SDL_PushEvent(&down);
    rt.StepFrame(1.0f / 60);
    EXPECT_TRUE(rt.Input().Pointer().pressedThisFrame);
    EXPECT_TRUE(rt.Input().Pointer().held);
    // No window: window units are the runtime's screen pixels.
    EXPECT_EQ(rt.Input().Pointer().position, glm::vec2(100.5f, 1280 - 200.5f));
  }
  // Empties SDL's queue, which is shared by the whole process, so that no leftover event reaches a
  // later test. The block above has already destroyed the runtime, before the subsystem stops.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Leaves out the moves, because merging makes their number an unsuitable thing to compare; only
// the order of presses and releases matters.
std::vector<PointerEventType> PressesAndReleases(const std::vector<PointerEvent>& events) {
  std::vector<PointerEventType> out;
  for (const PointerEvent& e : events)
    if (e.type != PointerEventType::Move) out.push_back(e.type);
  return out;
}

// A long stall: thousands of motions pile up between two frames around two taps. Motions merge; every
// press and release arrives in order, and the pointer ends released where the last release was.
TEST(InputSdlPointer, ALongStallKeepsEveryPressAndRelease) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
  {
    Runtime rt;
    PointerInput* pointer = InstallSdlInput(rt);
    // Takes the event by value because SDL_PushEvent wants a pointer; SDL copies the event into
    // its queue, so the local may go away.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    for (int i = 0; i < 5000; ++i) push(MouseMotion(10 + i % 300, 20));
    push(MouseButton(SDL_MOUSEBUTTONUP, 50, 60));
    push(MouseButton(SDL_MOUSEBUTTONDOWN, 70, 80));
    for (int i = 0; i < 3000; ++i) push(MouseMotion(100, 100 + i % 200));
    push(MouseButton(SDL_MOUSEBUTTONUP, 90, 95));
    rt.StepFrame(1.0f / 60);
    using T = PointerEventType;
    EXPECT_EQ(PressesAndReleases(pointer->FrameEvents()), (std::vector<T>{T::Down, T::Up, T::Down, T::Up}));
    EXPECT_FALSE(rt.Input().Pointer().held);
    EXPECT_TRUE(rt.Input().Pointer().releasedThisFrame);
    // The last motion was at 100, 299, so this position can only come from the release at 90, 95:
    // 90.5 across and 1280 - 95.5 = 1184.5 up.
    EXPECT_EQ(rt.Input().Pointer().position, glm::vec2(90.5f, 1280 - 95.5f));
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The same promise without SDL: calls made directly on the server merge as well. The 10,000 moves
// must not push out the Down before them or the Up after them.
TEST(InputPointer, ALongStallOfPushedEventsKeepsEveryPressAndRelease) {
  Runtime rt;
  auto& pointer = rt.AddServer<PointerInput>(std::make_unique<PointerInput>(rt));
  pointer.Down({1, 1});
  for (int i = 0; i < 10000; ++i) pointer.Move({float(i % 500), 2});
  pointer.Up({3, 4});
  rt.StepFrame(1.0f / 60);
  using T = PointerEventType;
  EXPECT_EQ(PressesAndReleases(pointer.FrameEvents()), (std::vector<T>{T::Down, T::Up}));
  // 10,002 calls went in, yet the frame's list stays within the queue's capacity.
  EXPECT_LE(pointer.FrameEvents().size(), PointerInput::kQueueCapacity);
  EXPECT_FALSE(rt.Input().Pointer().held);
  EXPECT_EQ(rt.Input().Pointer().position, glm::vec2(3, 4));
}

TEST(InputPointer, QueuedEventsApplyInOrderAtTheNextFrameAndStayConsistent) {
  Runtime rt;
  auto& pointer = rt.AddServer<PointerInput>(std::make_unique<PointerInput>(rt));
  pointer.Down({10, 10});
  EXPECT_FALSE(rt.Input().Pointer().held);  // not before the frame starts
  rt.StepFrame(1.0f / 60);
  EXPECT_TRUE(rt.Input().Pointer().pressedThisFrame);
  EXPECT_EQ(pointer.FrameEvents().size(), 1u);

  pointer.Down({20, 20});  // already held: only a move
  rt.StepFrame(1.0f / 60);
  ASSERT_EQ(pointer.FrameEvents().size(), 1u);
  EXPECT_EQ(pointer.FrameEvents()[0].type, PointerEventType::Move);
  EXPECT_FALSE(rt.Input().Pointer().pressedThisFrame);
  // The second Down still moves the pointer, from 10, 10 to 20, 20, so the delta is 10, 10
  // although no new press is reported.
  EXPECT_EQ(rt.Input().Pointer().delta, glm::vec2(10, 10));

  log::Clear();
  pointer.Up({20, 20});
  pointer.Up({30, 30});                // not held any more: dropped
  pointer.Move({NAN, 5});              // nonsense: dropped with a warning
  rt.StepFrame(1.0f / 60);
  EXPECT_EQ(pointer.FrameEvents().size(), 1u);
  EXPECT_TRUE(rt.Input().Pointer().releasedThisFrame);
  EXPECT_FALSE(rt.Input().Pointer().held);
  // Exactly one warning, from the NaN move: the surplus Up is dropped silently.
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
}

}  // namespace
