// Graphics held in memory (the abstract graphic, 32-bit bitmaps) and the picture container that owns one graphic.
// The JPEG image lives in Jpeg.h.
#pragma once

#include "Graphics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vcl {

// An image that can draw itself scaled into a rectangle of any canvas.
class TGraphic : public TObject {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    const char* ClassName() const override { return "TGraphic"; }

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // Set when the graphic's palette changed and has not yet been realised; a plain flag.
    bool PaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool modified) { FPaletteModified = modified; }
    // Graphics here are true-colour only, so there is never a palette.
    virtual HPALETTE Palette() const { return nullptr; }

    // Draws scaled into dest; dest may start at negative coordinates and reach past the canvas (clipped there).
    virtual void Draw(TCanvas& canvas, const TRect& dest) = 0;

    // Each load replaces the content only when the data is valid; otherwise it raises Exception and keeps the old.
    virtual void LoadFromMemory(const void* data, size_t size) = 0;
    void LoadFromFile(const std::string& path);
    // Loads an RT_RCDATA resource of the module.
    void LoadFromResourceName(HINSTANCE instance, const std::string& name);

    // A new graphic of the same class with the same content and transparency.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    bool FTransparent = false;
    bool FPaletteModified = false;
};

// A top-down 32-bit DIB section: each pixel is four bytes in the order blue, green, red and a fourth byte.
class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    TBitmap(int width, int height);
    ~TBitmap() override;
    const char* ClassName() const override { return "TBitmap"; }

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // Resizing keeps the pixels of the part common to the old and the new size; new pixels are black.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }

    // A memory device context with the bitmap selected, for drawing and as a copy source.
    TCanvas& Canvas();
    HBITMAP Handle() const { return FHandle.Get(); }
    // Row 0 is the top row; raises Exception for a row outside the bitmap.
    uint32_t* ScanLine(int row);
    const uint32_t* ScanLine(int row) const;
    // The colour that a transparent draw leaves out: that of the bottom-left pixel.
    TColor TransparentColor() const;

    // Copies at the same size, scales otherwise; when transparent, leaves out the transparent colour.
    void Draw(TCanvas& canvas, const TRect& dest) override;
    // A BMP file: 24 or 32 bits per pixel, uncompressed, rows bottom-up or top-down.
    void LoadFromMemory(const void* data, size_t size) override;
    // Writes a bottom-up BMP file with 32 or 24 bits per pixel.
    void SaveToFile(const std::string& path, int bitsPerPixel = 32) const;
    // Takes the size, pixels and transparency of the source.
    void Assign(const TBitmap& source);
    std::unique_ptr<TGraphic> Clone() const override;

private:
    // Replaces the DIB section without notifying; raises Exception when the system refuses the size.
    void Resize(int width, int height);
    HDC DeviceContext();
    TGdiObject<HBITMAP> FHandle;
    uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    // Made on first use; goes before the bitmap, which may be selected into it.
    TMadeDC FDC;
    HGDIOBJ FInitialBitmap = nullptr;
    TCanvas FCanvas;
};

// Holds at most one graphic of its own and reports every change of its content.
class TPicture : public TObject {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    const char* ClassName() const override { return "TPicture"; }

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of the source (a new graphic of the same class); nullptr empties the picture.
    void SetGraphic(const TGraphic* source);
    void Assign(const TPicture& source);
    // Holds this graphic itself, without a copy; nullptr empties the picture.
    void Adopt(std::unique_ptr<TGraphic> graphic);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // The kind of graphic follows the file's extension: .jpg or .jpeg for a JPEG image, .bmp for a bitmap.
    void LoadFromFile(const std::string& path);
    // kind is an extension (with or without the dot) or a class name ("TJPEGImage", "TBitmap").
    void LoadFromMemory(const std::string& kind, const void* data, size_t size);

    // Fired, with the picture as sender, on a new graphic, on emptying and on every change of the held graphic.
    TNotifyEvent OnChange;

private:
    void Hold(std::unique_ptr<TGraphic> graphic);
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
};

} // namespace vcl
