#pragma once
// Filling g_gl (render/core/GLEntryPointTable.h) from the GL context current on this thread, with
// the window system's lookup: the GL view does this at its first paint.

// Precondition: a GL context is current on this thread.
bool LoadGL20EntryPoints();
void LoadExtensionEntryPoints();
// The framebuffer and pass groups, which the buffer passes draw with.
void LoadPassEntryPoints();
