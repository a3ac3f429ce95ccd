/*
 * Checks KeyboardState's rows of key bytes, where a held key's repeats change nothing and only a
 * fresh press flips row 2, and checks BrowserKeyCode's mapping of wxWidgets key codes, which gives
 * -1 for a key it leaves unmapped.
 */
#include "render/core/KeyboardState.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace {

int Row(const KeyboardState& keys, int row, int code)
{
    // Texels are laid out row after row, kWidth bytes each, indexed by key code: key 65 of row 2
    // is byte 2 * kWidth + 65.
    return keys.Texels()[row * KeyboardState::kWidth + code];
}

// A held key's auto-repeat is no new press: it neither marks the frame again nor toggles.
TEST(KeyboardState, AHeldKeyIsOnePressAndItsRepeatsChangeNothing)
{
    KeyboardState keys;
    keys.Press(65);
    keys.EndFrame();
    keys.MarkUploaded();
    keys.Press(65);  // the system repeats a held key
    EXPECT_FALSE(keys.Changed());
    EXPECT_EQ(Row(keys, 0, 65), 255);
    EXPECT_EQ(Row(keys, 1, 65), 0);
    EXPECT_EQ(Row(keys, 2, 65), 255);
    keys.Release(65);
    keys.Press(65);
    EXPECT_EQ(Row(keys, 2, 65), 0) << "a second press toggles back";
    EXPECT_EQ(Row(keys, 1, 65), 255);

    // Codes -1, 256 and 300 go in before Reset; afterwards every row of key 65 must read 0.
    keys.Press(-1);
    keys.Press(256);
    keys.Release(300);
    keys.Reset();
    for (int row = 0; row < KeyboardState::kRows; ++row)
        EXPECT_EQ(Row(keys, row, 65), 0);
}

TEST(KeyboardState, KeysGetTheBrowsersCodes)
{
    const struct {
        int wx;
        int browser;
    } cases[] = {
        {'A', 65},        {'a', 65},      {'7', 55},       {WXK_LEFT, 37},    {WXK_UP, 38},
        {WXK_RIGHT, 39},  {WXK_DOWN, 40}, {WXK_SPACE, 32}, {WXK_RETURN, 13},  {WXK_ESCAPE, 27},
        {WXK_SHIFT, 16},  {WXK_F1, 112},  {WXK_F12, 123},  {WXK_NUMPAD3, 99}, {WXK_HOME, 36},
        {WXK_DELETE, 46}, {WXK_MENU, -1}, {'[', 219},      {',', 188},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserKeyCode(c.wx), c.browser) << c.wx;
}

}  // namespace
