#pragma once

#include <string>

namespace harness {

// A new, empty folder under the system's temporary folder, removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "tst");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending in a backslash.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace harness
