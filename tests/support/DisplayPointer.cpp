/*
 * Warps the pointer through its own Xlib connection, then XSync waits until the display has
 * processed the warp.
 */
#include "support/DisplayPointer.h"

#include <X11/Xlib.h>

bool MovePointerOnDisplay(const wxPoint& screen)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screen.x, screen.y);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
