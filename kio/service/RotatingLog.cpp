#include "RotatingLog.h"

#include "board/CodePages.h"

#include <windows.h>

namespace kio::service {

namespace {

std::wstring Wide(const std::string& path) {
    return board::Utf8ToUtf16(path);
}

} // namespace

RotatingLog::RotatingLog(std::string path, uint64_t limitBytes, int filesKept)
    : FPath(std::move(path)), FLimit(limitBytes), FFilesKept(filesKept) {}

bool RotatingLog::Open() {
    // Readers (a tail, the status command) may read and the rotation may rename while it is open.
    FFile.Reset(CreateFileW(Wide(FPath).c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!FFile)
        return false;
    LARGE_INTEGER size{};
    FSize = GetFileSizeEx(FFile.Get(), &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    return true;
}

void RotatingLog::Rotate() {
    FFile.Reset();
    DeleteFileW(Wide(OlderPath(FFilesKept - 1)).c_str());
    for (int n = FFilesKept - 2; n >= 1; --n)
        MoveFileExW(Wide(OlderPath(n)).c_str(), Wide(OlderPath(n + 1)).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (FFilesKept > 1)
        MoveFileExW(Wide(FPath).c_str(), Wide(OlderPath(1)).c_str(), MOVEFILE_REPLACE_EXISTING);
    else
        DeleteFileW(Wide(FPath).c_str());
}

bool RotatingLog::WriteLine(const std::string& line) {
    const std::string bytes = line + "\r\n";
    if (!FFile && !Open())
        return false;
    // A line longer than the limit still goes into a file of its own rather than being lost.
    if (FSize > 0 && FSize + bytes.size() > FLimit) {
        Rotate();
        if (!Open())
            return false;
    }
    DWORD written = 0;
    const bool done = WriteFile(FFile.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                      written == bytes.size();
    FSize += written;
    return done;
}

} // namespace kio::service
