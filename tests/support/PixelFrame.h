#pragma once
// One frame of the GL view drawn into its back buffer and read back, for tests that check
// what was drawn.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "render/ui/MainGLCanvas_cls.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline const Rgb kBackground{128, 128, 128};

class PixelFrame {
public:
    explicit PixelFrame(MainGLCanvas_cls* view)
    {
        view->MakeCurrent();
        view->DrawFrame();
        glFinish();
        const wxSize size = view->GetClientSize();
        m_width = size.x;
        m_height = size.y;
        m_pixels.resize(size_t(m_width) * m_height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, m_pixels.data());
    }
    // Rows counted from the top.
    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << m_width << " x " << m_height
                          << " view";
            return {-1, -1, -1};
        }
        const unsigned char* p = &m_pixels[(size_t(m_height - 1 - y) * m_width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return At(m_width / 2, m_height / 2); }
    // Pixels a unit of the scene's plane z = 0 spans with the default camera.
    double SceneScale() const { return 0.2 / 0.31529878 * m_height / 2; }  // 1 / (5 tan 17.5 degrees)
    // The pixel showing point (x, y, 0) of the scene with the default camera.
    Rgb AtScene(double x, double y) const
    {
        const double scale = SceneScale();
        return At(int(m_width / 2 + x * scale), int(m_height / 2 - y * scale));
    }
    // Whether colour shows at that pixel or one beside it: a point of two pixels or a line of
    // one straddles the pixel the point of the scene falls in.
    bool ShowsNear(double x, double y, const Rgb& colour) const
    {
        const double scale = SceneScale();
        const int cx = int(m_width / 2 + x * scale), cy = int(m_height / 2 - y * scale);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(cx + dx, cy + dy) == colour)
                    return true;
        return false;
    }
    // Pixels not of the background.
    int Drawn() const
    {
        int drawn = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                drawn += At(x, y) != kBackground;
        return drawn;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width = 0, m_height = 0;
    std::vector<unsigned char> m_pixels;
};
