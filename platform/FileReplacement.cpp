#include "platform/FileReplacement.h"

#include "platform/OwnedHandle.h"

#include <algorithm>

namespace platform {

namespace {

// What a temporary file's name starts with: "~kv1A2B.tmp".
const char* const TemporaryPrefix = "~kv";

// Keeps the separator, so that "C:\a.txt" gives "C:\" and not "C:", which would mean the current
// folder of that drive. A bare file name gives ".".
std::string FolderOf(const std::string& path) {
    const std::string::size_type separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator + 1);
}

// A file opened for the scope, closed when it ends.
class OpenFile {
public:
    OpenFile(const std::string& path, DWORD access, DWORD disposition)
        : FHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    bool Valid() const { return FHandle.Valid(); }
    HANDLE Get() const { return FHandle.Get(); }

private:
    OwnedHandle FHandle;
};

// 0 when the target is missing or this user may write it, else why not.
DWORD TargetWritable(const std::string& target) {
    // Opening with OPEN_EXISTING neither creates nor truncates, so the target is only probed. A
    // missing folder is a different error from a missing file and is returned as a failure.
    OpenFile file(target, GENERIC_WRITE, OPEN_EXISTING);
    if (file.Valid())
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

} // namespace

FileReplacement::FileReplacement(const std::string& target) : FTarget(target) {
    FError = TargetWritable(target);
    if (FError)
        return;
    char temporary[MAX_PATH] = "";
    // With 0 as the number the system picks an unused name and creates the file, which reserves
    // it.
    if (!GetTempFileNameA(FolderOf(target).c_str(), TemporaryPrefix, 0, temporary)) {
        Fail();
        return;
    }
    FTemporary = temporary;
}

FileReplacement::~FileReplacement() {
    if (!FTemporary.empty() && !FCommitted) {
        // CopyTarget may have brought over a read-only attribute, and DeleteFileA refuses such
        // files.
        SetFileAttributesA(FTemporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(FTemporary.c_str());
    }
}

// Must be called right after the failing call, before another one changes the last error. The
// fallback keeps FError from staying 0 after a failure, for instance when WriteFile succeeds but
// writes nothing.
bool FileReplacement::Fail() {
    FError = GetLastError();
    if (!FError)
        FError = ERROR_GEN_FAILURE;
    return false;
}

bool FileReplacement::CopyTarget() {
    if (FError)
        return false;
    return CopyFileA(FTarget.c_str(), FTemporary.c_str(), FALSE) || Fail();
}

bool FileReplacement::Write(const std::string& content) {
    if (FError)
        return false;
    // Truncating drops what CopyTarget or an earlier Write left, so no old tail remains behind
    // shorter content.
    OpenFile file(FTemporary, GENERIC_WRITE, TRUNCATE_EXISTING);
    if (!file.Valid())
        return Fail();
    size_t written = 0;
    while (written < content.size()) {
        // At most 1 MiB goes into one call, so the size always fits a DWORD; 2.5 MiB takes at
        // least three rounds.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(file.Get(), content.data() + written, chunk, &done, nullptr) || done == 0)
            return Fail();
        written += done;
    }
    return true;
}

bool FileReplacement::Commit() {
    if (FError)
        return false;
    {
        // On the disk before the rename, so that the rename never makes a file whose content is still in flight.
        OpenFile file(FTemporary, GENERIC_WRITE, OPEN_EXISTING);
        if (!file.Valid() || !FlushFileBuffers(file.Get()))
            return Fail();
    }
    if (!MoveFileExA(FTemporary.c_str(), FTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail();
    // From here on the temporary name is gone, and the destructor has nothing to delete.
    FCommitted = true;
    return true;
}

DWORD ReplaceFileContent(const std::string& path, const std::string& content) {
    FileReplacement replacement(path);
    if (replacement.Write(content))
        replacement.Commit();
    // Read before the destructor runs, so the cleanup of a failed replacement cannot change the
    // result.
    return replacement.Error();
}

} // namespace platform
