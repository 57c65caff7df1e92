// The window layer's own rules: the command guard, the placement clamped to
// the game window, and the mouse state kept while the pointer is outside.
#include <gtest/gtest.h>

#include "host/window/input.h"
#include "host/window/window.h"
#include "platform/window/window.h"
#include "support/dialog_fixture.h"

namespace {

TEST(Window, ACommandArrivingWhileOneIsHandledIsDropped) {
    struct Nested : cWindow {
        void OnCommand(WPARAM wParam, LPARAM) override {
            ++commands;
            if (wParam == 1) nested = WndMsg(nullptr, WM_COMMAND, 2, 0);
        }
        int commands = 0;
        LRESULT nested = -1;
    } window;
    EXPECT_EQ(window.WndMsg(nullptr, WM_COMMAND, 1, 0), 1);
    EXPECT_EQ(window.commands, 1);
    EXPECT_EQ(window.nested, 0);
    // The guard is cleared once the first command is handled.
    window.WndMsg(nullptr, WM_COMMAND, 3, 0);
    EXPECT_EQ(window.commands, 2);
}

TEST(Window, CenterOnOwnerKeepsTheWindowInTheGameImage) {
    DialogFixture ui;
    host::SetFullScreen(true);  // the work area is the image itself: (0, 0) to (640, 480)
    struct Case {
        POINT place, expected;
    };
    const Case cases[] = {
        {{240, 220}, {240, 220}}, {{-5, -1}, {0, 0}},       {{439, 379}, {439, 379}},
        {{440, 380}, {440, 380}}, {{441, 381}, {440, 380}}, {{600, 470}, {440, 380}},
    };
    for (const Case& c : cases) {
        cWindow window;
        window.SetGeometry(200, 100, 0, 0, 0, 0, 0);
        window.m_nPlaceX = c.place.x;
        window.m_nPlaceY = c.place.y;
        window.CenterOnOwner();
        EXPECT_EQ(window.m_nPosX, c.expected.x) << c.place.x;
        EXPECT_EQ(window.m_nPosY, c.expected.y) << c.place.y;
    }
    cWindow unplaced;
    unplaced.m_nPosX = 7;
    unplaced.m_nPlaceY = 100;
    unplaced.CenterOnOwner();
    EXPECT_EQ(unplaced.m_nPosX, 7) << "without a placement nothing moves";
}

TEST(Window, APointerOutsideTheClientAreaLeavesTheMouseState) {
    DialogFixture ui;
    cWindow window;
    window.m_hWnd = ui.Target();
    const host::Point origin = host::ImageOrigin();
    host::SetCursorPos(origin.x + 30, origin.y + 40);
    host::SetKeyHeld(host::VK_LBUTTON, true);
    EXPECT_TRUE(window.UpdateMouse(false, 7));
    EXPECT_EQ(window.m_Mouse.x, 30);
    EXPECT_EQ(window.m_Mouse.y, 40);
    EXPECT_TRUE(window.m_Mouse.bLeft);
    EXPECT_TRUE(window.m_Mouse.bLeftPressed);

    host::SetCursorPos(origin.x + 640, origin.y + 40);
    host::SetKeyHeld(host::VK_LBUTTON, false);
    EXPECT_FALSE(window.UpdateMouse(false, 7));
    EXPECT_EQ(window.m_Mouse.x, 30);
    EXPECT_TRUE(window.m_Mouse.bLeft) << "untouched while outside";
    // Anywhere: the state follows the pointer out of the window.
    EXPECT_TRUE(window.UpdateMouse(true, 7));
    EXPECT_EQ(window.m_Mouse.x, 640);
    EXPECT_FALSE(window.m_Mouse.bLeft);
    EXPECT_TRUE(window.m_Mouse.bLeftReleased);
}

}  // namespace
