// Registry reads on a key of the test's own under HKEY_CURRENT_USER, made and removed by the test.
#include "vcl/Registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// The whole subtree under this name is deleted before and after each test, so it must never name a
// key that holds anything else.
const char* const TestKey = "Software\\VclRegistryTest";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left. The result is ignored because a missing
        // key is just as good.
        RegDeleteTreeA(HKEY_CURRENT_USER, TestKey);
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CURRENT_USER, TestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Key, nullptr));
    }
    void TearDown() override {
        // The handle is closed before the delete, since Windows keeps a deleted key around until
        // its last handle is closed.
        RegCloseKey(Key);
        RegDeleteTreeA(HKEY_CURRENT_USER, TestKey);
    }

    // The size counts the bytes to store, terminator included when the caller wants one: "Pump" is
    // passed as 5.
    void SetValue(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(Key, name, 0, type, static_cast<const BYTE*>(data), size));
    }

    HKEY Key = nullptr;
};

TEST_F(RegistryTest, MissingKeyDoesNotOpenAndIsNotCreated) {
    // SetUp has just made the parent key empty, so this subkey cannot exist.
    const std::string missing = std::string(TestKey) + "\\ZEPRSignals";
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_CURRENT_USER;

    EXPECT_FALSE(registry.OpenKeyReadOnly(missing));
    EXPECT_EQ("", registry.ReadString("Signal0"));

    // Goes past TRegistry to the system, to show that the failed open left no key behind.
    HKEY probe = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, missing.c_str(), 0, KEY_READ, &probe));
}

TEST_F(RegistryTest, StringValuesReadBackAndMissingOrEmptyOnesGiveEmptyText) {
    SetValue("Signal0", REG_SZ, "Pump", 5);
    SetValue("Signal1", REG_EXPAND_SZ, "%TEMP%\\x", 10);
    SetValue("Signal2", REG_SZ, "", 1);
    // Binary and DWORD values without data must read as empty text, while the next test shows that
    // the same types with data raise.
    SetValue("Signal3", REG_BINARY, nullptr, 0);
    SetValue("Signal4", REG_DWORD, nullptr, 0);
    // Stored without its terminator: the text ends where the data ends.
    SetValue("Signal5", REG_SZ, "Fan!", 3);

    struct Case {
        const char* name;
        const char* expected;
    };
    // Signal9 is never written and stands for the missing value.
    const Case cases[] = {
        {"Signal0", "Pump"}, {"Signal1", "%TEMP%\\x"}, {"Signal2", ""}, {"Signal3", ""},
        {"Signal4", ""},     {"Signal5", "Fan"},       {"Signal9", ""},
    };
    TRegistry registry(KEY_READ);
    // No RootKey is set, so the open succeeds only if a new registry starts at HKEY_CURRENT_USER.
    ASSERT_TRUE(registry.OpenKeyReadOnly(TestKey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, registry.ReadString(c.name));
    }
    // Both values read as empty text; ValueExists is what tells an empty value from a missing one.
    EXPECT_TRUE(registry.ValueExists("Signal3"));
    EXPECT_FALSE(registry.ValueExists("Signal9"));

    // The value is still stored, so the empty text that follows comes from having no open key.
    registry.CloseKey();
    EXPECT_EQ("", registry.ReadString("Signal0"));
}

TEST_F(RegistryTest, NonEmptyValueOfAnotherTypeRaisesNamingTheValue) {
    const DWORD number = 5;
    const unsigned char bytes[] = {1, 2};
    SetValue("Signal1", REG_DWORD, &number, sizeof(number));
    SetValue("Signal2", REG_BINARY, bytes, sizeof(bytes));
    // Five bytes take in the literal's own terminator, which gives the list its closing double
    // zero.
    SetValue("Signal3", REG_MULTI_SZ, "a\0b\0", 5);

    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKeyReadOnly(TestKey));
    for (const char* name : {"Signal1", "Signal2", "Signal3"}) {
        SCOPED_TRACE(name);
        try {
            registry.ReadString(name);
            // Reached only when ReadString returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const ERegistryException& error) {
            EXPECT_EQ("Invalid data type for '" + std::string(name) + "'", error.Message());
        }
    }
}

} // namespace
