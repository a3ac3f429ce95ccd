#pragma once
// The icon resampler: area-averaging, keeping the picture's aspect ratio by scaling rows
// about the centre (letterboxing). Needs no display.

#include <wx/image.h>

// Box average of one byte channel (every `stride` bytes from `plane`, rows of w pixels) over
// the source span [x0, x1) x [y0, y1). Steps of one pixel start at the fractional x0 and y0,
// as the icons have always been scaled; rows outside 0..h-1 count as value 0.
float BoxAverage(const unsigned char* plane, int stride, int w, int h, float x0, float x1, float y0, float y1);

// Returns source scaled to width x height (both > 0). A mask in source is first turned into
// an alpha channel (0 where the mask colour was, 255 elsewhere), so source is modified.
// The aspect factor g = (width / height) / (w / h): above 1 the rows reach beyond the image
// (black, transparent bands), below 1 only the middle rows are used.
wxImage AreaResample(wxImage& source, int width, int height);
