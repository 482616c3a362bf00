/*
 * Checks the settings store against a temporary folder that SetUp names as its registry root
 * through an environment variable. Binary values under the user root round-trip only at their
 * exact size, and deleting a key removes its values. Keys cannot climb out of the root. A
 * machine-wide default string is read from a file named "@" whose first line names its type.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "TempFolder.h"

namespace {
const char kKey[] = "Software\\VellmoorsCobaltrix";

class SettingsStoreTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder as its root, and TearDown removes the variable again, so no
    // test reads another test's files.
    void SetUp() override { setenv("COBALTRIX_REGISTRY_ROOT", root.Path().c_str(), 1); }
    void TearDown() override { unsetenv("COBALTRIX_REGISTRY_ROOT"); }
    TempFolder root;
};
}  // namespace

TEST_F(SettingsStoreTest, BinaryValueRoundTripsOnlyAtItsExactSize) {
    std::vector<std::uint8_t> value(948);
    // Each byte is i*7 cut to its low eight bits, so i=37 gives 259 and is stored as 3; a shifted
    // or truncated read would then not compare equal.
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(WriteUserBinaryValue(kKey, "Config", value.data(), value.size()));
    EXPECT_EQ(root / "HKEY_CURRENT_USER/", UserRegistryRoot());

    std::vector<std::uint8_t> back(948);
    ASSERT_TRUE(ReadUserBinaryValue(kKey, "Config", back.data(), back.size()));
    EXPECT_EQ(value, back);

    std::vector<std::uint8_t> untouched(949, 0x11);
    // Buffers one byte larger and one byte smaller than the stored 948 both fail. The first byte
    // still holding 0x11 shows that the failed read did not write into the buffer.
    EXPECT_FALSE(ReadUserBinaryValue(kKey, "Config", untouched.data(), 949));
    EXPECT_FALSE(ReadUserBinaryValue(kKey, "Config", untouched.data(), 947));
    EXPECT_EQ(0x11, untouched[0]);
    EXPECT_FALSE(ReadUserBinaryValue(kKey, "Other", back.data(), back.size()));
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesItsValues) {
    const std::uint8_t byte = 1;
    ASSERT_TRUE(WriteUserBinaryValue(kKey, "Config", &byte, 1));
    EXPECT_TRUE(DeleteUserKey(kKey));
    std::uint8_t out = 0;
    EXPECT_FALSE(ReadUserBinaryValue(kKey, "Config", &out, 1));
    // Deleting a key that is already gone reports failure rather than success.
    EXPECT_FALSE(DeleteUserKey(kKey));
}

TEST_F(SettingsStoreTest, KeysCannotLeaveTheirRoot) {
    const std::uint8_t byte = 1;
    // Both a parent-folder climb and a forward slash inside a key name are refused before anything
    // is written.
    EXPECT_FALSE(WriteUserBinaryValue("..\\..\\escape", "v", &byte, 1));
    EXPECT_FALSE(WriteUserBinaryValue("Software\\a/b", "v", &byte, 1));
}

TEST_F(SettingsStoreTest, MachineDefaultStringAndTypeCheck) {
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WinRAR.exe";
    std::string path;
    EXPECT_FALSE(ReadMachineDefaultString(key, path));

    const std::string folder =
        root / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Windows/CurrentVersion/App Paths/WinRAR.exe/";
    ASSERT_EQ(0, system(("mkdir -p '" + folder + "'").c_str()));
    // The value file holds a type line, then the data with a trailing NUL; the read returns the
    // data without that NUL.
    std::ofstream(folder + "@", std::ios::binary) << "REG_SZ\n/opt/rar/rar" << '\0';
    ASSERT_TRUE(ReadMachineDefaultString(key, path));
    EXPECT_EQ("/opt/rar/rar", path);

    std::ofstream(folder + "@", std::ios::binary) << "REG_BINARY\n/opt/rar/rar";
    EXPECT_FALSE(ReadMachineDefaultString(key, path)) << "a value of another type";
}
