#pragma once
// The settings of one input of a pass: what it reads (nothing, a texture slot, an image file,
// a buffer pass, the keyboard), its filter, its wrap and its vertical flip.

#include <wx/string.h>

#include "render/core/PassProject.h"

class wxWindow;

// Shows the settings of input for channel (0 to 3) of pass, modal; true with input changed
// when the user says OK. An image chosen is kept as its whole path.
bool EditChannel(wxWindow* parent, PassKind pass, int channel, ChannelInput& input);

// What a channel button's tooltip says of an input: "iChannel0: Buffer A, linear, clamp".
wxString DescribeChannel(int channel, const ChannelInput& input);
