// The board photograph stored in the program's resources.
#pragma once

#include "vcl/Jpeg.h"

// Name of the JPEG resource of the photograph (resources.rc).
constexpr const char* BoardPhotoResource = "BOARD_PHOTO";

// Loads the photograph from the program's resources.
void LoadBoardPhoto(vcl::TJPEGImage& photo);
