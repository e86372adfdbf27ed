// Reads the identity of the built programs back from their files, as Windows and Explorer read it: the version
// information, the application manifest (parsed by Windows into an activation context) and the icon.
// Arguments after GoogleTest's own: <win64 bin folder> <win32 bin folder> <icon folder>.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::string gBinFolder[2]; // win64, win32
std::string gIconFolder;

struct ProgramCase {
    const char* arch; // "win64" or "win32"
    const char* program;
    const char* description;
    WORD machine;
    const char* manifestArch;
    WORD subsystem;
};

const ProgramCase kPrograms[] = {
    {"win64", "Settings", "Korvel USB I/O setup guide", IMAGE_FILE_MACHINE_AMD64, "amd64", IMAGE_SUBSYSTEM_WINDOWS_GUI},
    {"win64", "IoBench", "Korvel USB I/O bench", IMAGE_FILE_MACHINE_AMD64, "amd64", IMAGE_SUBSYSTEM_WINDOWS_GUI},
    {"win32", "Settings", "Korvel USB I/O setup guide", IMAGE_FILE_MACHINE_I386, "x86", IMAGE_SUBSYSTEM_WINDOWS_GUI},
    {"win32", "IoBench", "Korvel USB I/O bench", IMAGE_FILE_MACHINE_I386, "x86", IMAGE_SUBSYSTEM_WINDOWS_GUI},
    {"win64", "kio", "Korvel USB I/O command-line tool", IMAGE_FILE_MACHINE_AMD64, "amd64",
     IMAGE_SUBSYSTEM_WINDOWS_CUI},
    {"win32", "kio", "Korvel USB I/O command-line tool", IMAGE_FILE_MACHINE_I386, "x86", IMAGE_SUBSYSTEM_WINDOWS_CUI},
};

std::string PathOf(const ProgramCase& c) {
    return gBinFolder[std::string(c.arch) == "win64" ? 0 : 1] + "/" + c.program + ".exe";
}

std::string Label(const ProgramCase& c) {
    return std::string(c.arch) + " " + c.program + ".exe";
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Machine field of a PE file's header, 0 when the file is not a PE file.
WORD MachineOf(const std::vector<uint8_t>& file) {
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z')
        return 0;
    uint32_t pe = file[0x3C] | file[0x3D] << 8 | file[0x3E] << 16 | static_cast<uint32_t>(file[0x3F]) << 24;
    if (file.size() < pe + 6 || file[pe] != 'P' || file[pe + 1] != 'E' || file[pe + 2] || file[pe + 3])
        return 0;
    return static_cast<WORD>(file[pe + 4] | file[pe + 5] << 8);
}

// The Subsystem field of a PE file's optional header (the same place in 32-bit and 64-bit images), 0 when the file is
// not a PE file.
WORD SubsystemOf(const std::vector<uint8_t>& file) {
    if (!MachineOf(file))
        return 0;
    const uint32_t pe = file[0x3C] | file[0x3D] << 8 | file[0x3E] << 16 | static_cast<uint32_t>(file[0x3F]) << 24;
    const size_t field = pe + 24 + 68;
    return file.size() < field + 2 ? 0 : static_cast<WORD>(file[field] | file[field + 1] << 8);
}

// The project's version as the four numbers of a version resource (the fourth is always 0).
std::vector<unsigned> ExpectedVersionNumbers() {
    unsigned major = 0, minor = 0, patch = 0;
    EXPECT_EQ(std::sscanf(KORVEL_VERSION, "%u.%u.%u", &major, &minor, &patch), 3) << KORVEL_VERSION;
    return {major, minor, patch, 0};
}

// The module loaded for its resources only, which works for either architecture.
class ResourceModule {
public:
    explicit ResourceModule(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceModule() {
        if (module_)
            FreeLibrary(module_);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;
    HMODULE get() const { return module_; }

    std::string Resource(LPCSTR name, LPCSTR type) const {
        HRSRC found = FindResourceA(module_, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

private:
    HMODULE module_;
};

TEST(ProgramIdentity, IsBuiltForItsArchitecture) {
    for (const ProgramCase& c : kPrograms)
        EXPECT_EQ(MachineOf(ReadFile(PathOf(c))), c.machine) << Label(c);
}

// The windowed programs start without a console; kio is a console program, which a prompt waits for and whose output
// a script reads.
TEST(ProgramIdentity, WindowedProgramsAreGuiProgramsAndKioAConsoleProgram) {
    for (const ProgramCase& c : kPrograms)
        EXPECT_EQ(SubsystemOf(ReadFile(PathOf(c))), c.subsystem) << Label(c);
}

TEST(ProgramIdentity, VersionInformationNamesTheProductAndTheOneVersion) {
    const std::vector<unsigned> version = ExpectedVersionNumbers();
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(Label(c));
        const std::string path = PathOf(c);
        DWORD unused = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
        ASSERT_GT(size, 0u) << "no version information";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, version[0] << 16 | version[1]);
        EXPECT_EQ(fixed->dwFileVersionLS, version[2] << 16 | version[3]);
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

        // Explorer finds the texts through the translation table; a table that names another block shows none.
        WORD* translation = nullptr;
        ASSERT_TRUE(
            VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
        ASSERT_GE(length, 4u);
        char block[64];
        std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
        const std::map<std::string, std::string> expected = {
            {"ProductName", "Korvel USB I/O"},  {"CompanyName", "Korvel"},
            {"FileDescription", c.description}, {"FileVersion", KORVEL_VERSION},
            {"ProductVersion", KORVEL_VERSION}, {"OriginalFilename", std::string(c.program) + ".exe"},
            {"InternalName", c.program},
        };
        for (const auto& [name, value] : expected) {
            char* text = nullptr;
            UINT textLength = 0;
            bool found =
                VerQueryValueA(info.data(), (block + name).c_str(), reinterpret_cast<void**>(&text), &textLength) &&
                text;
            EXPECT_TRUE(found) << name;
            if (found) {
                EXPECT_EQ(std::string(text), value) << name;
            }
        }
    }
}

// The text of one element's attribute, for the first element with that opening text.
std::string Attribute(const std::string& xml, const std::string& elementStart, const std::string& attribute) {
    size_t element = xml.find(elementStart);
    if (element == std::string::npos)
        return "(no " + elementStart + ")";
    size_t end = xml.find('>', element);
    size_t at = xml.find(" " + attribute + "=\"", element);
    if (at == std::string::npos || at > end)
        return "(no " + attribute + ")";
    at += attribute.size() + 3;
    return xml.substr(at, xml.find('"', at) - at);
}

TEST(ProgramIdentity, ManifestAsksForVisualStylesTheUsersRightsAndNoDpiAwareness) {
    const char* const kSupportedOs[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
    };
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(Label(c));
        ResourceModule module(PathOf(c));
        ASSERT_TRUE(module.get());
        const std::string manifest = module.Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
        ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";

        EXPECT_EQ(Attribute(manifest, "<assemblyIdentity type=\"win32\" name=\"Korvel", "processorArchitecture"),
                  c.manifestArch);
        EXPECT_EQ(Attribute(manifest, "<assemblyIdentity type=\"win32\" name=\"Korvel", "version"),
                  std::string(KORVEL_VERSION) + ".0");
        const std::string controls = "<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"";
        EXPECT_EQ(Attribute(manifest, controls, "version"), "6.0.0.0");
        EXPECT_EQ(Attribute(manifest, controls, "publicKeyToken"), "6595b64144ccf1df");
        EXPECT_EQ(Attribute(manifest, "<requestedExecutionLevel", "level"), "asInvoker");
        for (const char* os : kSupportedOs)
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + os + "\"/>"), std::string::npos) << os;
        EXPECT_NE(manifest.find(">false</dpiAware>"), std::string::npos);
        EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos);
    }
}

// Windows parses the manifest when it starts the program; one it cannot parse stops the program from starting.
// Activated here, it must bring the common controls of version 6 (for a program of this process's architecture).
TEST(ProgramIdentity, ManifestIsAcceptedByWindowsAndBringsCommonControls6) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(Label(c));
        const std::string path = PathOf(c);
        ACTCTXA context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = path.c_str();
        context.lpResourceName = MAKEINTRESOURCEA(1);
        HANDLE activation = CreateActCtxA(&context);
        ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "Windows rejects the manifest, error " << GetLastError();
        if (std::string(c.arch) != "win64") {
            ReleaseActCtx(activation);
            continue;
        }
        ULONG_PTR cookie = 0;
        ASSERT_TRUE(ActivateActCtx(activation, &cookie));
        // Version 6 lives in the side-by-side store, under its assembly's name; the system folder holds version 5.
        HMODULE controls = LoadLibraryA("comctl32.dll");
        ASSERT_TRUE(controls);
        char file[MAX_PATH] = {};
        GetModuleFileNameA(controls, file, MAX_PATH);
        std::string loaded = file;
        for (char& ch : loaded)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(loaded.find("\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
                  std::string::npos)
            << file;
        FreeLibrary(controls);
        DeactivateActCtx(0, cookie);
        ReleaseActCtx(activation);
    }
}

// One image of an icon file or group: its size and its bytes.
struct IconImage {
    int size;
    std::string bytes;
};

// The images of a .ico file, in file order.
std::vector<IconImage> ReadIcoFile(const std::string& path) {
    const std::vector<uint8_t> file = ReadFile(path);
    std::vector<IconImage> images;
    if (file.size() < 6)
        return images;
    const int count = file[4] | file[5] << 8;
    for (int i = 0; i < count && file.size() >= 6 + 16 * static_cast<size_t>(i + 1); ++i) {
        const uint8_t* entry = &file[6 + 16 * i];
        const uint32_t length = entry[8] | entry[9] << 8 | entry[10] << 16 | static_cast<uint32_t>(entry[11]) << 24;
        const uint32_t offset = entry[12] | entry[13] << 8 | entry[14] << 16 | static_cast<uint32_t>(entry[15]) << 24;
        if (static_cast<size_t>(offset) + length > file.size())
            break;
        images.push_back(
            {entry[0] ? entry[0] : 256, std::string(file.begin() + offset, file.begin() + offset + length)});
    }
    return images;
}

BOOL CALLBACK KeepFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR first) {
    *reinterpret_cast<std::string*>(first) =
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    return FALSE;
}

// Explorer shows a program's first icon group: it must hold every size of the program's own icon file.
TEST(ProgramIdentity, FirstIconGroupIsTheProgramsOwnIconInEverySize) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(Label(c));
        ResourceModule module(PathOf(c));
        ASSERT_TRUE(module.get());
        std::string first;
        EnumResourceNamesA(module.get(), MAKEINTRESOURCEA(14), &KeepFirstName, reinterpret_cast<LONG_PTR>(&first));
        EXPECT_EQ(first, "MAINICON");

        const std::string group = module.Resource("MAINICON", MAKEINTRESOURCEA(14));
        ASSERT_GE(group.size(), 6u);
        const auto* bytes = reinterpret_cast<const uint8_t*>(group.data());
        std::map<int, std::string> inProgram;
        for (int i = 0; i < (bytes[4] | bytes[5] << 8); ++i) {
            const uint8_t* entry = bytes + 6 + 14 * i;
            const WORD id = static_cast<WORD>(entry[12] | entry[13] << 8);
            inProgram[entry[0] ? entry[0] : 256] = module.Resource(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
        }
        const std::vector<IconImage> inFile = ReadIcoFile(gIconFolder + "/" + c.program + ".ico");
        ASSERT_FALSE(inFile.empty());
        EXPECT_EQ(inProgram.size(), inFile.size());
        for (const IconImage& image : inFile)
            EXPECT_TRUE(inProgram[image.size] == image.bytes) << "the " << image.size << "-pixel image differs";
    }
}

// What Windows draws of the icon at 32 pixels: a point of each program's motif, on white.
TEST(ProgramIdentity, WindowsDrawsTheIconsMotif) {
    struct Point {
        int x, y;
        COLORREF colour;
        const char* what;
    };
    const std::map<std::string, std::vector<Point>> motifs = {
        {"Settings", {{16, 6, RGB(255, 214, 0), "top of the highlight circle"}, {0, 0, RGB(255, 255, 255), "corner"}}},
        {"IoBench",
         {{9, 9, RGB(0, 255, 0), "upper left lamp"},
          {22, 9, RGB(255, 0, 0), "upper right lamp"},
          {0, 0, RGB(255, 255, 255), "corner"}}},
        {"kio",
         {{9, 12, RGB(0, 255, 0), "prompt"}, {24, 24, RGB(255, 0, 0), "lamp"}, {0, 0, RGB(255, 255, 255), "corner"}}},
    };
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(Label(c));
        ResourceModule module(PathOf(c));
        ASSERT_TRUE(module.get());
        HICON icon = static_cast<HICON>(LoadImageA(module.get(), "MAINICON", IMAGE_ICON, 32, 32, 0));
        ASSERT_TRUE(icon);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 32, 32};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
        for (const Point& p : motifs.at(c.program)) {
            COLORREF seen = GetPixel(dc, p.x, p.y);
            EXPECT_EQ(seen, p.colour) << p.what << " at " << p.x << "," << p.y << ": r" << int(GetRValue(seen)) << " g"
                                      << int(GetGValue(seen)) << " b" << int(GetBValue(seen));
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        DestroyIcon(icon);
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s [gtest options] WIN64-BIN WIN32-BIN ICON-FOLDER\n", argv[0]);
        return 2;
    }
    gBinFolder[0] = argv[1];
    gBinFolder[1] = argv[2];
    gIconFolder = argv[3];
    return RUN_ALL_TESTS();
}
