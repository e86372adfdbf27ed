// What the service keeps in files: the log rotated at its limit with five files kept, the status file, and one
// setting written into a configuration's text with everything else left as it was.
#include "kio/service/ConfigUpdate.h"
#include "kio/service/RotatingLog.h"
#include "kio/service/StatusFile.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Compares what the service writes with exact text. The log and status tests work on real files in
// a TempFolder of their own, appending a file name straight to Path(), while the setting test
// passes text to WithSetting and checks the text it returns. FileText opens in binary mode so that
// CR LF pairs reach the comparison unchanged. It gives an empty string for a file that cannot be
// opened, which is why a file's absence is checked through Exists instead.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(RotatingLog, RotatesBeforeTheLimitAndKeepsFiveFiles) {
    const harness::TempFolder folder("klg");
    // Lines of 10 bytes with CR LF, a limit of 25: two lines a file.
    kio::service::RotatingLog log(folder.Path() + "kio-service.log", 25, 5);
    // A line is nine characters plus CR LF, so two fill 22 bytes and a third would pass 25. Twelve
    // lines make six pairs, one more than the five files hold.
    for (int n = 0; n < 12; ++n)
        ASSERT_TRUE(log.WriteLine("line " + std::string(n < 10 ? "00" : "0") + std::to_string(n) + "."));
    EXPECT_EQ(FileText(log.Path()), "line 010.\r\nline 011.\r\n");
    EXPECT_EQ(FileText(log.OlderPath(1)), "line 008.\r\nline 009.\r\n");
    EXPECT_EQ(FileText(log.OlderPath(4)), "line 002.\r\nline 003.\r\n");
    EXPECT_FALSE(Exists(log.OlderPath(5))) << "the oldest lines go";
}

TEST(RotatingLog, GoesOnFromAFileLeftByAnEarlierRunAndTakesALineLongerThanTheLimit) {
    const harness::TempFolder folder("klg");
    const std::string path = folder.Path() + "kio-service.log";
    {
        // The inner scope destroys this log before the second one opens the same path, as a
        // restart would.
        kio::service::RotatingLog earlier(path, 25, 5);
        ASSERT_TRUE(earlier.WriteLine("earlier."));
    }
    kio::service::RotatingLog log(path, 25, 5);
    ASSERT_TRUE(log.WriteLine("later."));
    EXPECT_EQ(FileText(path), "earlier.\r\nlater.\r\n");
    // The file holds 10 + 8 = 18 bytes here. The new line needs 42, over the limit even alone, so
    // it goes whole into a fresh file after one rotation.
    ASSERT_TRUE(log.WriteLine(std::string(40, 'x')));
    EXPECT_EQ(FileText(path), std::string(40, 'x') + "\r\n");
    EXPECT_EQ(FileText(log.OlderPath(1)), "earlier.\r\nlater.\r\n");
}

TEST(ConfigUpdate, OneSettingWrittenEverythingElseKept) {
    struct Case {
        const char* before;
        const char* after;
    };
    // A missing section is appended after a blank line, and a missing key goes after its section's
    // last setting. A replaced line loses its indentation, but the file's own line ending is kept.
    const Case cases[] = {
        {"", "[mqtt]\r\nmqtt-password = dpapi:X\r\n"},
        {"; mine\r\n[board]\r\ndevice = 0\r\n",
         "; mine\r\n[board]\r\ndevice = 0\r\n\r\n[mqtt]\r\nmqtt-password = dpapi:X\r\n"},
        {"[mqtt]\r\nbroker = a\r\n\r\n[http]\r\nhttp = 1\r\n",
         "[mqtt]\r\nbroker = a\r\nmqtt-password = dpapi:X\r\n\r\n[http]\r\nhttp = 1\r\n"},
        {"[mqtt]\nmqtt-password = dpapi:OLD\n; after\n", "[mqtt]\nmqtt-password = dpapi:X\n; after\n"},
        {"[ mqtt ]\r\n  mqtt-password=plain\r\n", "[ mqtt ]\r\nmqtt-password = dpapi:X\r\n"},
        // The same key in another section is not this one.
        {"[http]\r\nmqtt-password = no\r\n",
         "[http]\r\nmqtt-password = no\r\n\r\n[mqtt]\r\nmqtt-password = dpapi:X\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kio::service::WithSetting(c.before, "mqtt", "mqtt-password", "dpapi:X"), c.after) << c.before;
}

TEST(StatusFile, RoundTripsOneLineFields) {
    const harness::TempFolder folder("kst");
    const std::string path = folder.Path() + "kio-service.status";
    // CR and LF each become one space on writing, hence the two spaces expected in LastError
    // below.
    const kio::service::ServiceStatusRecord written{"C:\\ProgramData\\Korvel USB IO\\kio-service.ini",
                                                    "modbus 127.0.0.1:502", "port in use\r\nsecond line"};
    ASSERT_TRUE(kio::service::WriteStatusFile(path, written));
    const kio::service::ServiceStatusRecord read = kio::service::ReadStatusFile(path);
    EXPECT_EQ(read.Config, written.Config);
    EXPECT_EQ(read.Faces, written.Faces);
    EXPECT_EQ(read.LastError, "port in use  second line");
    EXPECT_TRUE(kio::service::ReadStatusFile(folder.Path() + "none").Config.empty());
    EXPECT_TRUE(kio::service::ParseStatusFile("garbage without section").Config.empty());
}

} // namespace
