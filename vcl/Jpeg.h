// JPEG images: decoded with libjpeg when loaded, drawn through the decoded bitmap.
#pragma once

#include "Pictures.h"

#include <memory>
#include <vector>

namespace vcl {

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    const char* ClassName() const override { return "TJPEGImage"; }

    int Width() const override { return FBitmap->Width(); }
    int Height() const override { return FBitmap->Height(); }
    // The decoded pixels.
    const TBitmap& Bitmap() const { return *FBitmap; }
    // The compressed data as loaded.
    const std::vector<unsigned char>& Data() const { return FData; }

    void Draw(TCanvas& canvas, const TRect& dest) override;
    // Baseline or progressive, colour or greyscale. Damaged or truncated data raises Exception. The pixels are
    // decoded into the bitmap that the image keeps, and the decoder's working memory is given back at once.
    void LoadFromMemory(const void* data, size_t size) override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    std::vector<unsigned char> FData;
    std::unique_ptr<TBitmap> FBitmap;
};

} // namespace vcl
