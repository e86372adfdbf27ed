/*
 * Fills the caller's JPEG image from the running executable's own resources.
 */
#include "BoardPhoto.h"

void LoadBoardPhoto(vcl::TJPEGImage& photo) {
    photo.LoadFromResourceName(GetModuleHandleA(nullptr), BoardPhotoResource);
}
