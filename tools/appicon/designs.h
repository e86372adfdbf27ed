// The two programs' icons, drawn at any size.
#pragma once

#include "canvas.h"

// The setup guide: a piece of green circuit board whose three-pin jumper sits in a yellow highlight circle, as the
// guide marks the parts a user has to set.
void paintSettingsIcon(Canvas& canvas);

// The bench: a grey panel with four raised lamps, lime and red, as the bench shows outputs and inputs.
void paintIoBenchIcon(Canvas& canvas);

// The command-line tool: a dark console with a lime prompt and cursor, and one red lamp of an energized output.
void paintKioIcon(Canvas& canvas);
