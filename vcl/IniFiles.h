// INI files through the system's profile functions (the platform's IniFile).
#pragma once

#include <string>

namespace vcl {

class TIniFile {
public:
    // A full path: the system's profile functions put a bare name into the Windows folder.
    explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
    const std::string& FileName() const { return FFileName; }
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Raises Exception "Unable to write to <file>" when the system refuses.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool SectionExists(const std::string& section) const;

private:
    std::string FFileName;
};

} // namespace vcl
