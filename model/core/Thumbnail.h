#pragma once
// Thumbnail sampling for the texture panel, on plain RGB bytes.

#include <vector>

// A tw x th RGB thumbnail (rows of 3 * tw bytes, top row first) of an iw x ih RGB image:
// the image spans the full width and is centred vertically; rows that fall outside it are
// grey 128. Nearest sampling, the file's own orientation. Empty when any size is 0 or less.
std::vector<unsigned char> SampleThumbnail(const unsigned char* rgb, int iw, int ih, int tw, int th);
