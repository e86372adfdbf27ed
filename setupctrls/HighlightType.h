// The kind of a highlight circle, on its own so that plain data (a guide's table of circles) can name it without the
// controls.
#pragma once

namespace setupctrls {

// The kind of a circle: its colour (blue, yellow, red), its type menu and its grouping.
enum THighlightType { htOptions, htSettings, htCalibration };

} // namespace setupctrls
