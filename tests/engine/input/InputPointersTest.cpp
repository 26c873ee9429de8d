// Pointers: every finger at once with its own id and phase, and the mouse as one more.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Pointer;
using engine::PointerPhase;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(InputPointers, FingersKeepTheirOwnIdsPhasesAndDeltas) {
    Input input;
    input.fingerDown(1, 1001, {100.0f, 100.0f});
    input.fingerDown(1, 2002, {500.0f, 300.0f});
    input.beginFrame(kFrame);
    ASSERT_EQ(input.touchCount(), 2);
    // Pointer ids are small numbers given out in order of arrival, not the platform's finger ids
    // 1001 and 2002.
    EXPECT_EQ(input.pointers()[0].id, 0);
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Began);
    EXPECT_EQ(input.pointers()[1].id, 1);
    EXPECT_EQ(input.pointers()[1].position, glm::vec2(500.0f, 300.0f));

    input.fingerMotion(1, 2002, {520.0f, 290.0f});
    input.beginFrame(kFrame);
    // A held finger without motion is still listed, as Stationary, so the phase has to be checked
    // before using it as movement.
    EXPECT_EQ(input.findPointer(0)->phase, PointerPhase::Stationary);
    EXPECT_EQ(input.findPointer(1)->phase, PointerPhase::Moved);
    // The delta is the change of position since the last frame: 520 - 500 and 290 - 300.
    EXPECT_EQ(input.findPointer(1)->delta, glm::vec2(20.0f, -10.0f));

    input.fingerUp(1, 1001, {100.0f, 100.0f});
    input.beginFrame(kFrame);
    // A lifted finger stays for one frame as Ended and is gone in the next, so code has exactly
    // that frame to react.
    EXPECT_EQ(input.findPointer(0)->phase, PointerPhase::Ended);
    EXPECT_EQ(input.findPointer(1)->phase, PointerPhase::Stationary);
    input.beginFrame(kFrame);
    EXPECT_EQ(input.findPointer(0), nullptr);

    // A new finger takes the lowest free id; the held one keeps its own.
    input.fingerDown(1, 3003, {50.0f, 60.0f});
    input.beginFrame(kFrame);
    // Id 0 is free again once the first finger has gone, so an id names a finger just for as long
    // as it is down.
    ASSERT_NE(input.findPointer(0), nullptr);
    EXPECT_EQ(input.findPointer(0)->position, glm::vec2(50.0f, 60.0f));
    EXPECT_EQ(input.findPointer(1)->position, glm::vec2(520.0f, 290.0f));
}

TEST(InputPointers, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    Input input;
    input.fingerDown(2, 5, {10.0f, 10.0f});
    input.fingerMotion(2, 5, {14.0f, 10.0f});
    input.fingerUp(2, 5, {14.0f, 10.0f});
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 1u);
    // All three events arrived before this frame, yet Began is shown first and Ended is put off to
    // the next frame. Code that waits for Began and then Ended thus sees every tap in full.
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Began);
    // Began already carries the latest position, 14 and not the 10 where the finger came down.
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(14.0f, 10.0f));
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Ended);
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.pointers().empty());
}

TEST(InputPointers, TheMouseIsAPointerWhileItsLeftButtonIsHeld) {
    Input input;
    input.mouseMotion({30.0f, 40.0f}, {30.0f, 40.0f});
    input.mouseButton(1, true, {30.0f, 40.0f});  // right button: no pointer
    input.fingerDown(1, 9, {700.0f, 10.0f});
    input.beginFrame(kFrame);
    // This one pointer is the finger. The right button and the mouse position are readable through
    // their own calls without making a pointer.
    EXPECT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.getMouseButtonDown(1));
    EXPECT_EQ(input.mousePosition(), glm::vec2(30.0f, 40.0f));

    input.mouseButton(0, true, {30.0f, 40.0f});
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 2u);
    const Pointer& mouse = input.pointers()[0];  // by id: the mouse first
    EXPECT_TRUE(mouse.isMouse);
    EXPECT_EQ(mouse.id, Pointer::kMouseId);
    EXPECT_EQ(mouse.phase, PointerPhase::Began);
    // Two pointers but one touch: the mouse is left out of touchCount.
    EXPECT_EQ(input.touchCount(), 1);

    input.mouseMotion({35.0f, 40.0f}, {5.0f, 0.0f});
    input.beginFrame(kFrame);
    EXPECT_EQ(input.findPointer(Pointer::kMouseId)->delta, glm::vec2(5.0f, 0.0f));
    input.mouseButton(0, false, {35.0f, 40.0f});
    input.beginFrame(kFrame);
    // Letting go of the left button ends the pointer as a lifted finger would, while the right
    // button stays held independently.
    EXPECT_EQ(input.findPointer(Pointer::kMouseId)->phase, PointerPhase::Ended);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_TRUE(input.getMouseButton(1));
}

}  // namespace
