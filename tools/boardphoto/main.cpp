// Generates the setup guide's board photograph: a rendered, photograph-like picture of the USB-QUVO-16
// component side whose parts lie where the guide's highlight circles expect them.
#include "board_design.h"
#include "film.h"
#include "jpeg_file.h"
#include "perspective.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {
constexpr int kSupersample = 3;
constexpr float kExposure = 0.85f;
constexpr int kDefaultQuality = 94;
} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg [QUALITY]\n", argv[0]);
        return 2;
    }
    int quality = argc == 3 ? std::atoi(argv[2]) : kDefaultQuality;
    try {
        BoardDesign design = designBoard();
        Surface surface = paintBoard(design, kSupersample);
        Studio studio;
        Photograph photo = develop(viewFrom(shade(surface, studio), surface, studio.camera), kExposure);
        writeProgressiveJpeg(photo, argv[1], quality);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
