/*
 * Loads, draws, converts and saves pictures held in memory. Files and resources are read whole and
 * passed to the graphic's own LoadFromMemory; TPicture chooses the class by extension or kind and
 * takes the new graphic over only once it has loaded. TBitmap's pixels are reached both directly
 * through FBits and through a device context made on first use, and since the system may queue
 * drawing, GdiFlush precedes direct access. Resize reports nothing, so its callers call Changed,
 * which travels through OnChange to the picture holding the graphic.
 */
#include "Pictures.h"

#include "BmpFormat.h"
#include "Guards.h"
#include "Jpeg.h"
#include "SysUtils.h"

#include "platform/OwnedHandle.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vcl {

namespace {

// Call it straight after the failed system call: the end of the message comes from the thread's
// last error code.
[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path) {
    throw Exception(what + " \"" + path + "\". " + SysErrorMessage(GetLastError()));
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    platform::OwnedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        RaiseFileError("Cannot open file", path);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size))
        RaiseFileError("Cannot read file", path);
    // Keeps the size within what the DWORD count of a single ReadFile can carry.
    if (size.QuadPart > 0x7FFFFFFF)
        throw Exception("File \"" + path + "\" is too large for a picture");
    std::vector<unsigned char> data(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file gives an empty vector without a read. Fewer bytes than the size reported above
    // count as a failure.
    if (!data.empty() &&
        (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) || read != data.size()))
        RaiseFileError("Cannot read file", path);
    return data;
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& data) {
    platform::OwnedHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        RaiseFileError("Cannot create file", path);
    DWORD written = 0;
    if (!WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
        written != data.size())
        RaiseFileError("Cannot write file", path);
}

// Changes A to Z alone, whatever the locale; other bytes stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A new empty graphic for a file extension (with or without the dot) or a class name; nullptr if unknown.
std::unique_ptr<TGraphic> NewGraphicOfKind(const std::string& kind) {
    std::string key = LowerAscii(kind);
    if (!key.empty() && key[0] == '.')
        key.erase(0, 1);
    if (key == "jpg" || key == "jpeg" || key == "tjpegimage")
        return std::make_unique<TJPEGImage>();
    if (key == "bmp" || key == "tbitmap")
        return std::make_unique<TBitmap>();
    return nullptr;
}

// The last separator of any kind decides: "pics\photo.JPG" gives ".JPG", while "my.pics\photo"
// gives an empty string because the backslash comes after the dot.
std::string FileExtension(const std::string& path) {
    size_t dot = path.find_last_of(".\\/:");
    return dot == std::string::npos || path[dot] != '.' ? std::string() : path.substr(dot);
}

} // namespace

void TGraphic::SetTransparent(bool transparent) {
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Changed();
}

void TGraphic::Changed() {
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& path) {
    std::vector<unsigned char> data = ReadWholeFile(path);
    LoadFromMemory(data.data(), data.size());
}

void TGraphic::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
    HRSRC resource = FindResourceA(instance, name.c_str(), RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // One test covers all three steps, since each is skipped when the one before it gave null. The
    // locked data belongs to the module and is not freed here.
    if (!data)
        throw Exception("Resource " + name + " not found");
    LoadFromMemory(data, SizeofResource(instance, resource));
}

TBitmap::TBitmap(int width, int height) {
    Resize(width, height);
}

TBitmap::~TBitmap() {
    // The bitmap leaves the device context before either goes (the context first, then the bitmap).
    if (FDC) {
        FCanvas.SetHandle(nullptr);
        SelectObject(FDC.Get(), FInitialBitmap);
    }
}

// The new section is complete before any member changes, so an exception leaves the old bitmap
// intact. A size with a zero side, such as 0 x 5, is kept as given but has no section and a null
// FBits.
void TBitmap::Resize(int width, int height) {
    if (width < 0 || height < 0)
        throw Exception("Bitmap size " + IntToStr(width) + " x " + IntToStr(height) + " is not valid");
    if (width == FWidth && height == FHeight)
        return;
    TGdiObject<HBITMAP> handle;
    uint32_t* bits = nullptr;
    if (width > 0 && height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, which lets ScanLine find row r at r *
        // FWidth.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        handle.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
        if (!handle || !memory)
            throw Exception("Out of system resources: cannot create a bitmap of " + IntToStr(width) + " x " +
                            IntToStr(height) + " pixels");
        bits = static_cast<uint32_t*>(memory);
        // Drawing still queued for the old bitmap must reach its memory before the rows are copied
        // out of it.
        GdiFlush();
        std::memset(bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (FBits) {
            // Rows are copied one by one because the row lengths differ. From 4 x 3 to 6 x 2, 16
            // bytes are kept from each of two rows, read at pixels 0 and 4 and written at pixels 0
            // and 6.
            const size_t keptBytes = static_cast<size_t>(std::min(width, FWidth)) * 4;
            for (int row = 0; row < std::min(height, FHeight); ++row)
                std::memcpy(bits + static_cast<size_t>(row) * static_cast<size_t>(width),
                            FBits + static_cast<size_t>(row) * static_cast<size_t>(FWidth), keptBytes);
        }
    }
    // The old bitmap must leave the device context before the assignment below deletes it, as GDI
    // does not delete a selected bitmap. The context itself stays, so the canvas keeps its handle.
    if (FDC)
        SelectObject(FDC.Get(), handle ? static_cast<HGDIOBJ>(handle.Get()) : FInitialBitmap);
    FHandle = std::move(handle);
    FBits = bits;
    FWidth = width;
    FHeight = height;
}

void TBitmap::SetSize(int width, int height) {
    if (width == FWidth && height == FHeight)
        return;
    Resize(width, height);
    Changed();
}

HDC TBitmap::DeviceContext() {
    if (!FDC) {
        TMadeDC dc(CreateCompatibleDC(nullptr));
        if (!dc)
            throw Exception("Out of system resources: cannot create a device context for a bitmap");
        FDC = std::move(dc);
        // Remembered before our bitmap is selected: the destructor, and Resize to an empty size,
        // select it back.
        FInitialBitmap = GetCurrentObject(FDC.Get(), OBJ_BITMAP);
        if (FHandle)
            SelectObject(FDC.Get(), FHandle.Get());
        FCanvas.SetHandle(FDC.Get());
    }
    return FDC.Get();
}

TCanvas& TBitmap::Canvas() {
    DeviceContext();
    return FCanvas;
}

uint32_t* TBitmap::ScanLine(int row) {
    return const_cast<uint32_t*>(static_cast<const TBitmap*>(this)->ScanLine(row));
}

// The pointer holds until the bitmap changes size. The flush covers drawing done before the call,
// so ask again after drawing on the canvas.
const uint32_t* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= FHeight || !FBits)
        throw Exception("Scan line index " + IntToStr(row) + " out of range (bitmap of " + IntToStr(FWidth) + " x " +
                        IntToStr(FHeight) + ")");
    // Drawing on the canvas may still be queued by the system; the pixels must be in memory before we touch them.
    GdiFlush();
    return FBits + static_cast<size_t>(row) * static_cast<size_t>(FWidth);
}

TColor TBitmap::TransparentColor() const {
    if (Empty())
        return clNone;
    const uint32_t pixel = ScanLine(FHeight - 1)[0];
    // The pixel has blue in its lowest byte, TColor has red there. Pixel 0x00102030 is red 0x10,
    // green 0x20, blue 0x30 and becomes 0x00302010.
    return static_cast<TColor>(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& dest) {
    if (Empty() || dest.Width() == 0 || dest.Height() == 0)
        return;
    if (!canvas.HandleAllocated())
        throw Exception("Canvas does not allow drawing");
    HDC source = DeviceContext();
    HDC target = canvas.Handle();
    // Tested before the size, because a plain copy at equal size would also draw the transparent
    // colour.
    if (Transparent()) {
        // gdi32's own entry, which msimg32's TransparentBlt forwards to: one library less to load at start.
        GdiTransparentBlt(target, dest.Left, dest.Top, dest.Width(), dest.Height(), source, 0, 0, FWidth, FHeight,
                          static_cast<UINT>(TransparentColor()));
    } else if (dest.Width() == FWidth && dest.Height() == FHeight) {
        BitBlt(target, dest.Left, dest.Top, FWidth, FHeight, source, 0, 0, SRCCOPY);
    } else {
        const int previousMode = SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, dest.Left, dest.Top, dest.Width(), dest.Height(), source, 0, 0, FWidth, FHeight, SRCCOPY);
        // The target belongs to the caller, so its stretch mode is put back.
        SetStretchBltMode(target, previousMode);
    }
}

void TBitmap::LoadFromMemory(const void* data, size_t size) {
    // Decoding comes first, so data that DecodeBmp rejects with an exception leaves the old
    // picture in place.
    const TBmpImage image = DecodeBmp(data, size);
    Resize(image.Header.Width, image.Header.Height);
    // Without this, drawing queued earlier could land on top of the loaded pixels. The copy below
    // needs exactly Width x Height pixels, top row first.
    GdiFlush();
    std::memcpy(FBits, image.Pixels.data(), image.Pixels.size() * sizeof(uint32_t));
    Changed();
}

void TBitmap::SaveToFile(const std::string& path, int bitsPerPixel) const {
    // Drawing on the canvas may still be queued by the system.
    GdiFlush();
    // The whole file is encoded before WriteWholeFile opens the path, so an exception from
    // EncodeBmp leaves an existing file untouched.
    WriteWholeFile(path, EncodeBmp(FWidth, FHeight, FBits, bitsPerPixel));
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    Resize(source.FWidth, source.FHeight);
    // Null after taking over an empty source, when there is nothing to copy. Otherwise both
    // bitmaps now have equal row lengths and one block copy will do.
    if (FBits) {
        GdiFlush();
        std::memcpy(FBits, source.FBits, static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight) * 4);
    }
    // One notification for the whole assignment: a change of transparency notifies by itself.
    if (Transparent() != source.Transparent())
        SetTransparent(source.Transparent());
    else
        Changed();
}

// OnChange is not copied, so the new bitmap starts without a listener.
std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*this);
    return copy;
}

void TPicture::Changed() {
    if (OnChange)
        OnChange(this);
}

// The graphic must not be null, and any OnChange it had is replaced. Capturing this is sound
// because the picture cannot be copied or moved and owns the graphic. The previous graphic is
// destroyed by the move.
void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
    graphic->OnChange = [this](TObject*) { Changed(); };
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::SetGraphic(const TGraphic* source) {
    if (source) {
        // The copy is made before Hold drops the old graphic, so the source may be the very
        // graphic held here.
        Hold(source->Clone());
    } else if (FGraphic) {
        FGraphic.reset();
        Changed();
    }
}

void TPicture::Assign(const TPicture& source) {
    if (&source != this)
        SetGraphic(source.Graphic());
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
    if (graphic)
        Hold(std::move(graphic));
    else
        SetGraphic(nullptr);
}

void TPicture::LoadFromFile(const std::string& path) {
    const std::string extension = FileExtension(path);
    std::unique_ptr<TGraphic> graphic = NewGraphicOfKind(extension);
    if (!graphic)
        throw Exception("Unknown picture file extension (" + extension + ") of \"" + path + "\"");
    // The new graphic has no OnChange yet, so loading it notifies nobody; Hold then reports once.
    // If loading throws, the picture keeps its old graphic.
    graphic->LoadFromFile(path);
    Hold(std::move(graphic));
}

void TPicture::LoadFromMemory(const std::string& kind, const void* data, size_t size) {
    std::unique_ptr<TGraphic> graphic = NewGraphicOfKind(kind);
    if (!graphic)
        throw Exception("Unknown picture kind \"" + kind + "\"");
    graphic->LoadFromMemory(data, size);
    Hold(std::move(graphic));
}

} // namespace vcl
