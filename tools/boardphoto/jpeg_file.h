// Writes the photograph as a progressive JFIF JPEG with 4:2:0 chroma, the form the setup guide decodes.
#pragma once

#include "film.h"

#include <string>

// Throws std::runtime_error when the file cannot be written.
void writeProgressiveJpeg(const Photograph& photo, const std::string& path, int quality);
