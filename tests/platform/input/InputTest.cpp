/*
 * Checks that pointer and key events wait until latch() and then stay fixed for that frame, with
 * pressed and released lasting until the next latch. Each test feeds events to its own Input,
 * latches, and reads the state back.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace rc {
namespace {

TEST(Input, EventsAreLatchedOncePerFrame) {
  Input in;
  in.pointerDown({5, 6});
  EXPECT_FALSE(in.pointerHeld()) << "nothing changes before the frame latches";
  in.latch();
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_FALSE(in.pointerReleased());
  EXPECT_EQ(in.pointerPosition(), (Vec2{5, 6}));
  in.latch();
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.pointerPressed()) << "pressed lasts one frame";
  // The move and the up fall in one frame; the up brings its own position, so {9, 9} replaces {7,
  // 8}.
  in.pointerMove({7, 8});
  in.pointerUp({9, 9});
  in.latch();
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.pointerPosition(), (Vec2{9, 9}));
}

TEST(Input, ATapWithinOneFrameIsBothPressedAndReleased) {
  Input in;
  in.pointerDown({1, 1});
  in.pointerUp({1, 1});
  in.latch();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  // The pointer was already up after the last latch, so there is nothing held to release.
  in.pointerUp({1, 1});
  in.latch();
  EXPECT_FALSE(in.pointerReleased()) << "an up without a down is no release";
}

TEST(Input, KeysAreHeldUntilReleased) {
  Input in;
  in.keyDown("A");
  in.keyDown("O");
  in.latch();
  EXPECT_TRUE(in.keyHeld("A") && in.keyHeld("O"));
  EXPECT_TRUE(in.keyPressed("A"));
  in.latch();
  EXPECT_TRUE(in.keyHeld("A"));
  EXPECT_FALSE(in.keyPressed("A"));
  in.releaseAllKeys();
  in.latch();
  EXPECT_FALSE(in.keyHeld("A") || in.keyHeld("O"));
}

}  // namespace
}  // namespace rc
