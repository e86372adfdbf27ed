#include "Jpeg.h"

#include "SysUtils.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace vcl {

namespace {

// One decoding. Its working memory (for a progressive image, every coefficient of the whole image) goes with it.
// libjpeg reports an error through a callback that must not return. It jumps back to the decoder's setjmp point;
// every C++ object of that frame exists before setjmp and only C frames lie in between, so nothing is skipped.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void EscapeOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Warnings are dropped, except data that ends early: its picture would be grey below the last complete row.
void EmitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        EscapeOnError(info);
}

class JpegDecoder {
public:
    JpegDecoder() {
        FInfo.err = jpeg_std_error(&FErrors.base);
        FErrors.base.error_exit = EscapeOnError;
        FErrors.base.emit_message = EmitMessage;
    }
    // Safe also when creation never happened: the memory manager is then still null.
    ~JpegDecoder() { jpeg_destroy_decompress(&FInfo); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Answers false, with Message() set, when libjpeg reports an error.
    bool Decode(const unsigned char* data, unsigned long size, TBitmap& target);
    const char* Message() const { return FErrors.message; }

private:
    jpeg_decompress_struct FInfo{};
    JpegErrorManager FErrors{};
};

bool JpegDecoder::Decode(const unsigned char* data, unsigned long size, TBitmap& target) {
    if (setjmp(FErrors.escape))
        return false;
    jpeg_create_decompress(&FInfo);
    jpeg_mem_src(&FInfo, data, size);
    jpeg_read_header(&FInfo, TRUE);
    // Straight into the bitmap's rows in its own byte order.
    FInfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&FInfo);
    target.SetSize(static_cast<int>(FInfo.output_width), static_cast<int>(FInfo.output_height));
    while (FInfo.output_scanline < FInfo.output_height) {
        uint32_t* pixels = target.ScanLine(static_cast<int>(FInfo.output_scanline));
        auto row = reinterpret_cast<JSAMPROW>(pixels);
        jpeg_read_scanlines(&FInfo, &row, 1);
        // libjpeg fills the fourth byte; our bitmaps keep it clear, as drawing on them does.
        for (JDIMENSION x = 0; x < FInfo.output_width; ++x)
            pixels[x] &= 0x00FFFFFF;
    }
    jpeg_finish_decompress(&FInfo);
    return true;
}

} // namespace

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& dest) {
    FBitmap->SetTransparent(Transparent());
    FBitmap->Draw(canvas, dest);
}

void TJPEGImage::LoadFromMemory(const void* data, size_t size) {
    if (size > 0xFFFFFFFFu)
        throw Exception("JPEG image is not valid: " + IntToStr(static_cast<long long>(size)) + " bytes is too large");
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Taken only when the whole image was valid; the old one stays otherwise.
    auto decoded = std::make_unique<TBitmap>();
    {
        JpegDecoder decoder;
        if (!decoder.Decode(bytes, static_cast<unsigned long>(size), *decoded))
            throw Exception(std::string("JPEG image is not valid: ") + decoder.Message());
    }
    FData.assign(bytes, bytes + size);
    FBitmap = std::move(decoded);
    Changed();
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    auto copy = std::make_unique<TJPEGImage>();
    copy->FData = FData;
    copy->FBitmap->Assign(*FBitmap);
    copy->SetTransparent(Transparent());
    return copy;
}

} // namespace vcl
