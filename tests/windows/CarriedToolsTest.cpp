// The archivers that the Windows front ends carry: written into WorkFolder
// byte for byte, runnable there, and a tool that cannot be written named.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ConfigRecord.h"
#include "app/PackerChoice.h"
#include "app/ProcessState.h"
#include "convert/Archivers.h"
#include "platform/FileSystem.h"
#include "resources/Resources.h"

namespace fs = std::filesystem;

namespace {

struct CarriedTool {
    const char* fileName;
    int resourceId;
    const char* probe;  // arguments that make it print its version or usage
};
constexpr CarriedTool kTools[] = {
    {"unzip.com", IDR_UNZIP_COM, " -v"},
    {"zip.com", IDR_ZIP_COM, " /?"},
    {"7za.exe", IDR_7ZA_EXE, " i"},
};

// A TEMP of its own (with blanks and Chinese characters, as a user's name
// may give it), the packer choice put back afterwards.
class CarriedToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedTemp_ = tempFolder;
        savedRecord_ = configRecord;
        scratch_ = CreateUniquePrivateFolder(fs::temp_directory_path().string() + "\\张三 tools-");
        ASSERT_FALSE(scratch_.empty());
        UseTempFolder(scratch_);
        ASSERT_TRUE(CreateWorkFolder());
    }
    void TearDown() override {
        RemoveFolderTree(scratch_);
        configRecord = savedRecord_;
        SelectPacker(false);
        UseTempFolder(savedTemp_);
    }
    std::string scratch_;
    std::string savedTemp_;
    ConfigRecord savedRecord_;
};

}  // namespace

TEST_F(CarriedToolsTest, EveryToolIsWrittenWholeAndRuns) {
    configRecord.archiverKind = ARCHIVER_KZIP;
    SelectPacker(false);
    std::string problem;
    ASSERT_TRUE(ProvideToolFiles(problem, scratch_ + "\\no packer here")) << problem;
    EXPECT_EQ("", problem);
    for (const CarriedTool& tool : kTools) {
        SCOPED_TRACE(tool.fileName);
        const auto carried = LoadResourceData(RT_BINDATA, tool.resourceId);
        ASSERT_GT(carried.size(), 10000u);
        std::vector<std::uint8_t> written;
        ASSERT_TRUE(ReadWholeFile(WorkFolder + tool.fileName, written, 64u << 20));
        EXPECT_TRUE(std::equal(carried.begin(), carried.end(), written.begin(), written.end()));
        int status = -1;
        ASSERT_TRUE(RunTool(WorkFolder + tool.fileName, tool.probe, WorkFolder, &status));
        EXPECT_EQ(0, status);
    }
}

// A folder in a tool's place: the run cannot start, and the log says which
// tool and where. A tool the chosen packer does not need is no obstacle.
TEST_F(CarriedToolsTest, AToolThatCannotBeWrittenIsNamed) {
    configRecord.archiverKind = ARCHIVER_KZIP;
    SelectPacker(false);
    ASSERT_TRUE(CreateFolder(WorkFolder + "unzip.com"));
    ASSERT_TRUE(CreateFolder(WorkFolder + "7za.exe"));
    std::string problem;
    EXPECT_FALSE(ProvideToolFiles(problem));
    EXPECT_NE(std::string::npos, problem.find("unzip.com：" + WorkFolder + "unzip.com")) << problem;
    EXPECT_EQ(std::string::npos, problem.find("7za")) << problem;

    ASSERT_TRUE(RemoveEmptyFolder(WorkFolder + "unzip.com"));
    EXPECT_TRUE(ProvideToolFiles(problem)) << problem;
    configRecord.archiverKind = ARCHIVER_7ZIP;
    SelectPacker(false);
    EXPECT_FALSE(ProvideToolFiles(problem));
    EXPECT_NE(std::string::npos, problem.find("7za.exe：")) << problem;
}
