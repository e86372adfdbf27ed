// Capital letters drawn as strokes of a rounded sans-serif, sized so that their stems fall on whole pixels.
#pragma once

#include "ink.h"

#include <string>

// Every character's box is LetterWidth x LetterHeight pixels; LetterGap pixels separate neighbours.
constexpr double LetterWidth = 8;
constexpr double LetterHeight = 12;
constexpr double LetterGap = 2;

double letteringWidth(const std::string& text);

// The ink of a text whose box starts at topLeft. Knows G, N, D, V, 9 and +; throws std::invalid_argument otherwise.
std::vector<Region> lettering(const std::string& text, Point topLeft);
