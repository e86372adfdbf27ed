#include "FileContent.h"

#include "OwnedHandle.h"

namespace platform {

namespace {

std::wstring Wide(const std::string& utf8) {
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(wide.empty() ? 0 : wide.size() - 1);
    return wide;
}

} // namespace

FileContent ReadFileContent(const std::string& path, size_t mostBytes) {
    FileContent content;
    OwnedHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        content.Error = GetLastError();
        return content;
    }
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        if (content.Bytes.size() + got > mostBytes) {
            content.Bytes.clear();
            content.Error = ERROR_FILE_TOO_LARGE;
            return content;
        }
        content.Bytes.append(buffer, got);
    }
    return content;
}

} // namespace platform
