#pragma once
// The shared main window as start-up left it. Every GUI test works on the one window of its
// process, so each fixture puts the window back afterwards: no test then depends on which
// tests ran before it.

class FrameMain_cls;

// Remembers the window as it is now; the test main calls it once the first paint is done.
void NoteStartState(FrameMain_cls* frame);

// Puts the window back as NoteStartState found it: the stage files, their texts in the
// program (built again) and in the editors (unmodified, no marked lines), the title, the
// watched folders and the recovery files; the view (object, culling, camera, shader and
// texture switches, playing time, no pointer capture, no textures); the parameter texts,
// colours and search text; live rebuild; the error window without a file message; the
// choosers without remembered folders. The file
// dialog is moved to the working folder first, since GTK's chooser opens an error box of
// its own when the folder it last showed disappears.
void RestoreStartState(FrameMain_cls* frame);
