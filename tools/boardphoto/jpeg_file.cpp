/*
 * Feeds the picture to libjpeg row by row and writes it to a file. The library wants its calls in
 * a fixed order: error handler, create, destination, settings, start, rows, finish, destroy.
 */
#include "jpeg_file.h"

#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>

void writeProgressiveJpeg(const Photograph& photo, const std::string& path, int quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(photo.width);
    info.image_height = static_cast<JDIMENSION>(photo.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Relies on the input colour space set above and resets the other parameters, so quality,
    // density and sampling have to come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;
    info.X_density = 96;
    info.Y_density = 96;
    // Luminance at full resolution, both chroma components halved in each direction.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    info.optimize_coding = TRUE;
    jpeg_simple_progression(&info);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library advances next_scanline with each row written, which ends the loop. Row 2 of
        // a picture 400 wide starts at byte 2400.
        JSAMPROW row = const_cast<JSAMPROW>(&photo.rgb[static_cast<size_t>(info.next_scanline) * photo.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot finish " + path);
}
