#pragma once
// The keyboard as gallery shaders read it: a 256 x 3 texture of bytes, one column per key
// code (the key codes of web browsers, which the shaders index by: 'A' is 65, the arrows 37 to
// 40), row 0 holding 255 while the key is down, row 1 for the one frame in which it went down,
// row 2 flipping at each press. No GL here: the pass renderer uploads Texels() when Changed().

#include <array>
#include <cstdint>

class KeyboardState {
public:
    static constexpr int kWidth = 256;
    static constexpr int kRows = 3;

    // A key went down (auto-repeat of a held key is no new press) or came up; codes outside
    // 0..255 are ignored.
    void Press(int code);
    void Release(int code);
    // A frame has been drawn with the state: the presses of that frame are over.
    void EndFrame();
    // Every key up, nothing pressed or toggled: time restarted.
    void Reset();

    const std::array<uint8_t, kWidth * kRows>& Texels() const { return m_texels; }
    bool Down(int code) const { return InRange(code) && m_texels[code] != 0; }
    // Since the texels were last taken for upload.
    bool Changed() const { return m_changed; }
    void MarkUploaded() { m_changed = false; }

private:
    static bool InRange(int code) { return code >= 0 && code < kWidth; }

    std::array<uint8_t, kWidth * kRows> m_texels{};
    bool m_pressedThisFrame = false;
    bool m_changed = true;
};

// The browser key code of a key as wxWidgets names it (wxKeyEvent::GetKeyCode: letters in
// upper case, WXK_ values for the others); -1 for keys without one.
int BrowserKeyCode(int wxKeyCode);
