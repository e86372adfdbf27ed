// Generates the programs' icons: release/icons/Settings.ico, IoBench.ico and kio.ico, each with the sizes that
// Windows 7 to 11 show (title bars and lists, taskbar, desktop, Explorer's large views). Rendering has no
// randomness, so a rerun writes the same bytes.
#include "designs.h"
#include "ico_file.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {
constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void writeIcon(void (*paint)(Canvas&), const std::string& path) {
    std::vector<Canvas> sizes;
    for (int size : kSizes) {
        sizes.emplace_back(size);
        paint(sizes.back());
    }
    writeIcoFile(sizes, path);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        writeIcon(paintSettingsIcon, folder + "/Settings.ico");
        writeIcon(paintIoBenchIcon, folder + "/IoBench.ico");
        writeIcon(paintKioIcon, folder + "/kio.ico");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
