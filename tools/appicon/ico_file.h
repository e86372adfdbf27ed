// Writes a multi-size Windows icon file: 32-bit bitmaps (with their transparency mask) for the small sizes, a
// PNG for 256 pixels, as Windows expects them.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

void writeIcoFile(const std::vector<Canvas>& sizes, const std::string& path);
