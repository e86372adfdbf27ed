// Writes a grey image as an uncompressed 24-bit BMP file.
#pragma once

#include "ink.h"

#include <string>

// Throws std::runtime_error when the file cannot be written.
void writeBmp24(const GreyImage& image, const std::string& path);
