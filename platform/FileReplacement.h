// Writing a file so that a crash, or a reader at any moment, finds either the whole old file or the whole new one:
// the new content goes into a temporary file in the target's folder, reaches the disk, and then takes the target's
// place in one step. Until then the target is untouched; after a failure nothing is left under a temporary name.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

class FileReplacement {
public:
    // Makes an empty temporary file in the target's folder. Fails (Error() is the system's error code) when the folder
    // takes no new file, or when the target exists and may not be written by this user: the system refuses to
    // replace a read-only file, and under Wine a rename would not check that.
    explicit FileReplacement(const std::string& target);
    // Deletes the temporary file unless it replaced the target.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // 0 while all went well, else the system's error code of the first step that failed.
    DWORD Error() const { return FError; }
    const std::string& Target() const { return FTarget; }
    // Where the new content is made; empty when the temporary file could not be made.
    const std::string& TemporaryPath() const { return FTemporary; }

    // Starts the temporary file as a copy of the target, its attributes included; false (see Error) on failure.
    bool CopyTarget();
    // Makes `content` the temporary file's whole content; false (see Error) on failure.
    bool Write(const std::string& content);
    // Flushes the temporary file to the disk and moves it over the target, writing through; false (see Error) on
    // failure, the target then being as it was.
    bool Commit();

private:
    bool Fail();
    std::string FTarget;
    std::string FTemporary;
    DWORD FError = 0;
    bool FCommitted = false;
};

// Replaces the file at `path` (or makes it) with `content` in one step, as FileReplacement does; 0 on success, else
// the system's error code.
DWORD ReplaceFileContent(const std::string& path, const std::string& content);

} // namespace platform
