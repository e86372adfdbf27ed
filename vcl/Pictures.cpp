#include "Pictures.h"

#include "Jpeg.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vcl {

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : FHandle(handle) {}
    ~FileHandle() {
        if (Valid())
            CloseHandle(FHandle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path) {
    throw Exception(what + " \"" + path + "\". " + SysErrorMessage(GetLastError()));
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        RaiseFileError("Cannot open file", path);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size))
        RaiseFileError("Cannot read file", path);
    if (size.QuadPart > 0x7FFFFFFF)
        throw Exception("File \"" + path + "\" is too large for a picture");
    std::vector<unsigned char> data(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!data.empty() &&
        (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) || read != data.size()))
        RaiseFileError("Cannot read file", path);
    return data;
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& data) {
    FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        RaiseFileError("Cannot create file", path);
    DWORD written = 0;
    if (!WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
        written != data.size())
        RaiseFileError("Cannot write file", path);
}

uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU16(std::vector<unsigned char>& out, size_t at, uint16_t value) {
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

constexpr size_t BmpFileHeaderSize = 14;
constexpr size_t BmpInfoHeaderSize = 40;
// Beyond this a BMP is taken as damaged rather than as a real picture.
constexpr int64_t MaxBitmapSide = 32768;

[[noreturn]] void RaiseInvalidBitmap(const std::string& reason) {
    throw Exception("Bitmap image is not valid: " + reason);
}

// Bytes per stored row of a BMP: rows are padded to whole 32-bit words.
uint64_t BmpRowStride(uint64_t width, unsigned bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// A 32-bit BMP may describe its channels by masks; only the layout of our own pixels is accepted.
bool HasStandardMasks(const unsigned char* bytes, size_t size) {
    const size_t masksAt = BmpFileHeaderSize + BmpInfoHeaderSize;
    if (size < masksAt + 12)
        return false;
    return ReadU32(bytes + masksAt) == 0x00FF0000 && ReadU32(bytes + masksAt + 4) == 0x0000FF00 &&
           ReadU32(bytes + masksAt + 8) == 0x000000FF;
}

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
    if (!data)
        throw Exception("Resource " + name + " not found");
    LoadFromMemory(data, SizeofResource(instance, resource));
}

TBitmap::TBitmap(int width, int height) {
    Resize(width, height);
}

TBitmap::~TBitmap() {
    if (FDC) {
        FCanvas.SetHandle(nullptr);
        SelectObject(FDC, FInitialBitmap);
        DeleteDC(FDC);
    }
    if (FHandle)
        DeleteObject(FHandle);
}

void TBitmap::Resize(int width, int height) {
    if (width < 0 || height < 0)
        throw Exception("Bitmap size " + IntToStr(width) + " x " + IntToStr(height) + " is not valid");
    if (width == FWidth && height == FHeight)
        return;
    HBITMAP handle = nullptr;
    uint32_t* bits = nullptr;
    if (width > 0 && height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        if (!handle || !memory)
            throw Exception("Out of system resources: cannot create a bitmap of " + IntToStr(width) + " x " +
                            IntToStr(height) + " pixels");
        bits = static_cast<uint32_t*>(memory);
        GdiFlush();
        std::memset(bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (FBits) {
            const size_t keptBytes = static_cast<size_t>(std::min(width, FWidth)) * 4;
            for (int row = 0; row < std::min(height, FHeight); ++row)
                std::memcpy(bits + static_cast<size_t>(row) * static_cast<size_t>(width),
                            FBits + static_cast<size_t>(row) * static_cast<size_t>(FWidth), keptBytes);
        }
    }
    if (FDC)
        SelectObject(FDC, handle ? static_cast<HGDIOBJ>(handle) : FInitialBitmap);
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = handle;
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
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            throw Exception("Out of system resources: cannot create a device context for a bitmap");
        FDC = dc;
        FInitialBitmap = GetCurrentObject(FDC, OBJ_BITMAP);
        if (FHandle)
            SelectObject(FDC, FHandle);
        FCanvas.SetHandle(FDC);
    }
    return FDC;
}

TCanvas& TBitmap::Canvas() {
    DeviceContext();
    return FCanvas;
}

uint32_t* TBitmap::ScanLine(int row) {
    return const_cast<uint32_t*>(static_cast<const TBitmap*>(this)->ScanLine(row));
}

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
    return static_cast<TColor>(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& dest) {
    if (Empty() || dest.Width() == 0 || dest.Height() == 0)
        return;
    if (!canvas.HandleAllocated())
        throw Exception("Canvas does not allow drawing");
    HDC source = DeviceContext();
    HDC target = canvas.Handle();
    if (Transparent()) {
        // gdi32's own entry, which msimg32's TransparentBlt forwards to: one library less to load at start.
        GdiTransparentBlt(target, dest.Left, dest.Top, dest.Width(), dest.Height(), source, 0, 0, FWidth, FHeight,
                          static_cast<UINT>(TransparentColor()));
    } else if (dest.Width() == FWidth && dest.Height() == FHeight) {
        BitBlt(target, dest.Left, dest.Top, FWidth, FHeight, source, 0, 0, SRCCOPY);
    } else {
        const int previousMode = SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, dest.Left, dest.Top, dest.Width(), dest.Height(), source, 0, 0, FWidth, FHeight, SRCCOPY);
        SetStretchBltMode(target, previousMode);
    }
}

void TBitmap::LoadFromMemory(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < BmpFileHeaderSize + BmpInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        RaiseInvalidBitmap("the data is not a BMP file");
    const uint32_t pixelOffset = ReadU32(bytes + 10);
    const uint32_t headerSize = ReadU32(bytes + 14);
    const auto width = static_cast<int32_t>(ReadU32(bytes + 18));
    const auto storedHeight = static_cast<int32_t>(ReadU32(bytes + 22));
    const uint16_t planes = ReadU16(bytes + 26);
    const uint16_t bitsPerPixel = ReadU16(bytes + 28);
    const uint32_t compression = ReadU32(bytes + 30);
    if (headerSize < BmpInfoHeaderSize || headerSize > size - BmpFileHeaderSize || planes != 1)
        RaiseInvalidBitmap("the header is damaged");
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        RaiseInvalidBitmap(IntToStr(bitsPerPixel) + " bits per pixel are not supported (only 24 and 32)");
    const bool standardLayout =
        compression == BI_RGB || (compression == BI_BITFIELDS && bitsPerPixel == 32 && HasStandardMasks(bytes, size));
    if (!standardLayout)
        RaiseInvalidBitmap("compressed or channel-masked bitmaps are not supported");
    const int64_t height = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
    if (width <= 0 || height == 0 || width > MaxBitmapSide || height > MaxBitmapSide)
        RaiseInvalidBitmap("the size " + IntToStr(width) + " x " + IntToStr(storedHeight) + " is not valid");
    const uint64_t stride = BmpRowStride(static_cast<uint64_t>(width), bitsPerPixel);
    if (pixelOffset < BmpFileHeaderSize + headerSize || pixelOffset > size ||
        stride * static_cast<uint64_t>(height) > size - pixelOffset)
        RaiseInvalidBitmap("the pixel data is incomplete");

    const bool topDown = storedHeight < 0;
    const int rows = static_cast<int>(height);
    Resize(width, rows);
    for (int y = 0; y < rows; ++y) {
        const int storedRow = topDown ? y : rows - 1 - y;
        const unsigned char* source = bytes + pixelOffset + stride * static_cast<uint64_t>(storedRow);
        uint32_t* target = ScanLine(y);
        if (bitsPerPixel == 32) {
            std::memcpy(target, source, static_cast<size_t>(width) * 4);
        } else {
            for (int x = 0; x < width; ++x, source += 3)
                target[x] = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                            static_cast<uint32_t>(source[2]) << 16;
        }
    }
    Changed();
}

void TBitmap::SaveToFile(const std::string& path, int bitsPerPixel) const {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw Exception("Bitmaps are saved with 24 or 32 bits per pixel, not " + IntToStr(bitsPerPixel));
    const auto bits = static_cast<unsigned>(bitsPerPixel);
    const size_t stride = static_cast<size_t>(BmpRowStride(static_cast<uint64_t>(FWidth), bits));
    const size_t pixelOffset = BmpFileHeaderSize + BmpInfoHeaderSize;
    const size_t imageSize = stride * static_cast<size_t>(FHeight);
    std::vector<unsigned char> file(pixelOffset + imageSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    PutU32(file, 10, static_cast<uint32_t>(pixelOffset));
    PutU32(file, 14, static_cast<uint32_t>(BmpInfoHeaderSize));
    PutU32(file, 18, static_cast<uint32_t>(FWidth));
    PutU32(file, 22, static_cast<uint32_t>(FHeight));
    PutU16(file, 26, 1);
    PutU16(file, 28, static_cast<uint16_t>(bits));
    PutU32(file, 30, BI_RGB);
    PutU32(file, 34, static_cast<uint32_t>(imageSize));
    for (int y = 0; y < FHeight; ++y) {
        const uint32_t* source = ScanLine(y);
        unsigned char* target = file.data() + pixelOffset + stride * static_cast<size_t>(FHeight - 1 - y);
        for (int x = 0; x < FWidth; ++x) {
            const uint32_t pixel = source[x];
            for (unsigned byte = 0; byte < bits / 8; ++byte)
                *target++ = static_cast<unsigned char>(pixel >> (8 * byte));
        }
    }
    WriteWholeFile(path, file);
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    Resize(source.FWidth, source.FHeight);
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

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*this);
    return copy;
}

void TPicture::Changed() {
    if (OnChange)
        OnChange(this);
}

void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
    graphic->OnChange = [this](TObject*) { Changed(); };
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::SetGraphic(const TGraphic* source) {
    if (source) {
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

void TPicture::LoadFromFile(const std::string& path) {
    const std::string extension = FileExtension(path);
    std::unique_ptr<TGraphic> graphic = NewGraphicOfKind(extension);
    if (!graphic)
        throw Exception("Unknown picture file extension (" + extension + ") of \"" + path + "\"");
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
