/*
 * Keeps the three rows of the keyboard texture in step with key events and drawn frames, and maps
 * wxWidgets key codes to browser key codes. Press sets the down byte and the just-pressed byte and
 * flips the toggle byte. Release clears only the down byte. EndFrame clears the just-pressed row
 * after a frame in which a press happened. Every change raises the flag the uploader polls.
 */
#include "render/core/KeyboardState.h"

#include <algorithm>

#include <wx/defs.h>

void KeyboardState::Press(int code)
{
    // The Down check turns a held key's auto-repeat into a no-op, so row 2 is not flipped again
    // and row 1 is not marked again.
    if (!InRange(code) || Down(code))
        return;
    m_texels[code] = 255;
    m_texels[kWidth + code] = 255;
    // Row 2 toggles by XOR: two presses of one key bring it back to 0.
    m_texels[2 * kWidth + code] ^= 255;
    m_pressedThisFrame = true;
    m_changed = true;
}

void KeyboardState::Release(int code)
{
    // Down also checks the range, so an out-of-range code returns here. Rows 1 and 2 are left as
    // they are, so a key pressed and released within one frame still shows its press for that
    // frame.
    if (!Down(code))
        return;
    m_texels[code] = 0;
    m_changed = true;
}

void KeyboardState::EndFrame()
{
    // Without a press there is nothing to clear, and returning here keeps the texture from being
    // marked changed, and uploaded, on every frame.
    if (!m_pressedThisFrame)
        return;
    std::fill(m_texels.begin() + kWidth, m_texels.begin() + 2 * kWidth, uint8_t{0});
    m_pressedThisFrame = false;
    m_changed = true;
}

void KeyboardState::Reset()
{
    m_texels.fill(0);
    m_pressedThisFrame = false;
    m_changed = true;
}

int BrowserKeyCode(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    // Lower case is folded to the upper-case code: 'c' gives 'C', which is 67.
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    // F1 to F12 are taken as consecutive, as are the numeric-pad digits below: F3 gives 112 + 2 =
    // 114.
    if (key >= WXK_F1 && key <= WXK_F12)
        return 112 + (key - WXK_F1);
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        return 96 + (key - WXK_NUMPAD0);
    switch (key) {
    case WXK_BACK: return 8;
    case WXK_TAB: return 9;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return 13;
    case WXK_SHIFT: return 16;
    case WXK_CONTROL: return 17;
    case WXK_ALT: return 18;
    case WXK_PAUSE: return 19;
    case WXK_CAPITAL: return 20;
    case WXK_ESCAPE: return 27;
    case WXK_SPACE: return 32;
    case WXK_PAGEUP: return 33;
    case WXK_PAGEDOWN: return 34;
    case WXK_END: return 35;
    case WXK_HOME: return 36;
    case WXK_LEFT: return 37;
    case WXK_UP: return 38;
    case WXK_RIGHT: return 39;
    case WXK_DOWN: return 40;
    case WXK_INSERT: return 45;
    case WXK_DELETE: return 46;
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return -1;
    }
}
