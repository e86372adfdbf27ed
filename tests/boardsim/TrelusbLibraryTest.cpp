// Calls TRELUSB.dll through its import library, with real configuration and state files.
#include "TRELUSB.h"

#include <windows.h>

#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps line ends as they are stored, so comparing with "\n" also shows that no
// carriage return was written. A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Sets the last-write time of a file or (with FILE_FLAG_BACKUP_SEMANTICS) a folder an hour back, as if it had been
// written long ago.
void backdate(const std::string& path, DWORD flags) {
    HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, flags, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts in steps of 100 nanoseconds, 10000000 to the second, so an hour is
    // 36000000000 steps. That is more than 32 bits hold, which is why the two halves are joined
    // into QuadPart first.
    time.QuadPart -= 3600ULL * 10000000;
    const FILETIME hourAgo{time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &hourAgo));
    CloseHandle(file);
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A fresh folder holding the configuration that TRELUSB_SIM names.
class TrelusbLibrary : public testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableA("TRELUSB_SIM", configPath_.c_str()); }
    void TearDown() override { SetEnvironmentVariableA("TRELUSB_SIM", nullptr); }

    void configure(const std::string& text) { writeFile(configPath_, text); }
    std::string statePath() const { return configPath_ + ".state"; }

    // Joins two neighbouring bytes, low byte first: F7 FF gives 0xF7 | 0xFF << 8 = 0xFFF7. Byte 0
    // starts the outputs and byte 2 the inputs; the buffer has four bytes, so `byte` may be at
    // most 2.
    uint32_t readWord(int32_t index, int byte) {
        uint8_t buffer[4] = {};
        EXPECT_EQ(DIO_ReadAll(index, buffer), 0);
        return buffer[byte] | buffer[byte + 1] << 8;
    }

    harness::TempFolder folderHolder_{"sim"};
    const std::string& folder_ = folderHolder_.Path();
    std::string configPath_ = folder_ + "board.sim";
};

TEST_F(TrelusbLibrary, MissingConfigurationGivesTheDefaultBoard) {
    // The answer has one bit per device, bit n for device n, so device 0 alone gives 0x1.
    EXPECT_EQ(GetDevices(), 0x1);
    int32_t productId = 0;
    // Goes in as the room in name and comes back as the text's length without a terminator, which
    // the string built below relies on.
    int32_t nameLength = 256;
    char name[256];
    EXPECT_EQ(QueryDeviceInfo(TRELUSB_DESIGNATED_DEVICE, &productId, &nameLength, name, nullptr, nullptr), 0);
    EXPECT_EQ(productId, 0x8011);
    EXPECT_EQ(std::string(name, nameLength), "USB-QUVO-16 (simulated)");
}

TEST_F(TrelusbLibrary, WriteIsVisibleInTheStateFileAndTheReadBack) {
    configure("device 0\nname Bench board\n");
    EXPECT_EQ(QueryDeviceInfo(TRELUSB_DESIGNATED_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(readWord(TRELUSB_DESIGNATED_DEVICE, 0), 0xFFFFu) << "all de-energized before the first write";
    EXPECT_FALSE(fileExists(statePath()));

    // Writing 0 clears the signal's bit, which energizes it: 0xFFFF without bit 3 (0x0008) is
    // 0xFFF7. The state file names the board by its real index, 0, though the call used the
    // designated device.
    EXPECT_EQ(DIO_Write1(TRELUSB_DESIGNATED_DEVICE, 3, 0), 0);
    EXPECT_EQ(readFile(statePath()), "outputs 0 0xFFF7\n");
    EXPECT_EQ(readWord(0, 0), 0xFFF7u);
    EXPECT_EQ(readWord(0, 2), 0xFFF7u) << "inputs loop back";

    EXPECT_EQ(DIO_Write1(0, 3, -1), 0);
    EXPECT_EQ(readFile(statePath()), "outputs 0 0xFFFF\n");
}

TEST_F(TrelusbLibrary, ChangesToTheConfigurationApplyAtTheNextCall) {
    configure("device 0\n");
    EXPECT_EQ(DIO_Write1(0, 0, 0), 0);
    EXPECT_EQ(readWord(0, 2), 0xFFFEu);

    // A fixed input word replaces the loop-back, while the outputs still have the bit 0 cleared
    // above.
    configure("device 0\ninputs 0x1234\n");
    EXPECT_EQ(readWord(0, 2), 0x1234u);
    EXPECT_EQ(readWord(0, 0), 0xFFFEu) << "outputs stay latched";

    configure("device 0\ndevice 1\n");
    EXPECT_EQ(GetDevices(), 0x3);
    EXPECT_NE(QueryDeviceInfo(TRELUSB_DESIGNATED_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// An unchanged file costs a look at its attributes (a missing one at its folder's): while it is locked against
// reading, a configuration whose size and last-write time stayed the same still gives its board. Every change shows
// at the next call, also one of the same size made at once.
TEST_F(TrelusbLibrary, AnUnchangedFileIsNotReadAgainAndAChangeShowsAtTheNextCall) {
    configure("device 2\n");
    backdate(configPath_, 0);
    EXPECT_EQ(GetDevices(), 0x4);

    // Share mode 0 makes other attempts to open the file for reading fail until this handle is
    // closed, so the right answer can only come from memory.
    HANDLE locked = CreateFileA(configPath_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetDevices(), 0x4) << "what was read before";
    CloseHandle(locked);

    configure("device 3\n");
    EXPECT_EQ(GetDevices(), 0x8);
    configure("device 4\n");
    EXPECT_EQ(GetDevices(), 0x10) << "a second change of the same size at once";

    // A missing file is looked for again once its folder changed.
    DeleteFileA(configPath_.c_str());
    // Deleting the file has just changed the folder's time, so it is set back to look long
    // unchanged. The second call below then answers for a folder that stayed the same, and
    // creating the file again gives the folder a new time.
    backdate(folder_, FILE_FLAG_BACKUP_SEMANTICS);
    EXPECT_EQ(GetDevices(), 0x1) << "the default board once the configuration is gone";
    EXPECT_EQ(GetDevices(), 0x1);
    configure("device 5\n");
    EXPECT_EQ(GetDevices(), 0x20);
}

TEST_F(TrelusbLibrary, StatePathIsTakenRelativeToTheConfiguration) {
    configure("state latched.txt\ndevice 2\n");
    EXPECT_EQ(DIO_Write1(2, 15, 0), 0);
    EXPECT_EQ(readFile(folder_ + "latched.txt"), "outputs 2 0x7FFF\n");
    EXPECT_FALSE(fileExists(statePath()));
}

TEST_F(TrelusbLibrary, CallLogRecordsEachCallWithItsArgumentsAndResult) {
    configure("calls log\\calls.txt\ndevice 0\ndevice 2\n");
    CreateDirectoryA((folder_ + "log").c_str(), nullptr);
    uint8_t buffer[4] = {};
    GetDevices();
    QueryDeviceInfo(TRELUSB_DESIGNATED_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr);
    DIO_Write1(2, 3, -1);
    DIO_ReadAll(5, buffer);
    // Devices 0 and 2 give 0x1 | 0x4 = 5. The designated device is logged as its raw value, -3,
    // and fails because two boards are configured; device 5 fails because it is not configured.
    EXPECT_EQ(readFile(folder_ + "log\\calls.txt"), "GetDevices -> 5\n"
                                                    "QueryDeviceInfo -3 -> 1\n"
                                                    "DIO_Write1 2 3 -1 -> 0\n"
                                                    "DIO_ReadAll 5 -> 1\n");
    DeleteFileA((folder_ + "log\\calls.txt").c_str());
    RemoveDirectoryA((folder_ + "log").c_str());
}

TEST_F(TrelusbLibrary, UnwritableStateFailsTheWrite) {
    configure("state no-such-folder\\latched.txt\ndevice 0\n");
    // The folder in the state path does not exist, so the state cannot be stored. The read
    // afterwards shows that a failed write leaves the outputs as they were, with bit 1 still set.
    EXPECT_NE(DIO_Write1(0, 1, 0), 0);
    EXPECT_EQ(readWord(0, 0), 0xFFFFu);
}

TEST_F(TrelusbLibrary, FailingReadAllReportsFailure) {
    configure("device 0\nfail readall\n");
    uint8_t buffer[4] = {};
    EXPECT_NE(DIO_ReadAll(0, buffer), 0);
}

// Standard error redirected into a file for as long as it lives, as a program's error output would be.
class CapturedStandardError {
public:
    explicit CapturedStandardError(const std::string& path) : path_(path), saved_(GetStdHandle(STD_ERROR_HANDLE)) {
        file_ = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        SetStdHandle(STD_ERROR_HANDLE, file_);
    }
    ~CapturedStandardError() {
        SetStdHandle(STD_ERROR_HANDLE, saved_);
        CloseHandle(file_);
    }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    std::string Text() const { return readFile(path_); }

private:
    std::string path_;
    HANDLE saved_;
    HANDLE file_;
};

// A typo must not pass for the board it was meant to describe, nor for the default board: every call fails (nothing
// is latched), the call log still records them, and standard error names the file and the line, once for the text.
TEST_F(TrelusbLibrary, AConfigurationWithALineItCannotUnderstandFailsEveryCall) {
    configure("calls calls.txt\ndevice 0\nname Bench\nfial write\n");
    CapturedStandardError error(folder_ + "stderr.txt");
    uint8_t buffer[4] = {};
    int32_t productId = 0;
    EXPECT_EQ(GetDevices(), 0);
    EXPECT_NE(QueryDeviceInfo(TRELUSB_DESIGNATED_DEVICE, &productId, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(QueryDeviceInfo(0, &productId, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(DIO_ReadAll(0, buffer), 0);
    EXPECT_NE(DIO_Write1(0, 3, 0), 0);
    EXPECT_FALSE(fileExists(statePath())) << "nothing latched";
    EXPECT_EQ(readFile(folder_ + "calls.txt"), "GetDevices -> 0\n"
                                               "QueryDeviceInfo -3 -> 6\n"
                                               "QueryDeviceInfo 0 -> 6\n"
                                               "DIO_ReadAll 0 -> 6\n"
                                               "DIO_Write1 0 3 0 -> 6\n");
    EXPECT_EQ(error.Text(), "TRELUSB.dll (simulated): " + configPath_ +
                                " line 4: unknown keyword \"fial\"\n"
                                "TRELUSB.dll (simulated): the configuration is refused; every call fails until it is "
                                "mended\n");

    configure("calls calls.txt\ndevice 0\nname Bench\nfail write\n");
    EXPECT_EQ(GetDevices(), 1) << "mended";
    EXPECT_EQ(GetDevices(), 1);
    const std::string reported = error.Text();
    EXPECT_EQ(reported.find("line 4"), reported.rfind("line 4")) << "reported once, and not again once mended";
    DeleteFileA((folder_ + "calls.txt").c_str());
}

// Without TRELUSB_SIM the library looks for TRELUSB.sim beside itself.
TEST(TrelusbLibraryBesideDll, ConfigurationBesideTheLibraryIsUsed) {
    char dllPath[MAX_PATH];
    DWORD length = GetModuleFileNameA(GetModuleHandleA("TRELUSB.dll"), dllPath, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string folder(dllPath, length);
    folder.erase(folder.find_last_of('\\') + 1);
    std::string configPath = folder + "TRELUSB.sim";
    // The test writes this file and then deletes it, so it must not run over a configuration that
    // somebody keeps there.
    if (fileExists(configPath))
        GTEST_SKIP() << "a board is configured in " << configPath;

    // Clears a value inherited from whatever started the tests, which would name another
    // configuration.
    SetEnvironmentVariableA("TRELUSB_SIM", nullptr);
    writeFile(configPath, "device 7\n");
    EXPECT_EQ(GetDevices(), 0x80);
    DeleteFileA(configPath.c_str());
    EXPECT_EQ(GetDevices(), 0x1);
}

} // namespace
