/*
 * Checks the process-wide folder and packer state. InitProcessFolders derives WorkFolder from
 * TEMP, else TMPDIR, else a per-user folder under /tmp, and rebuilds the packer program paths
 * inside it. Tests that change the environment restore it and call InitProcessFolders again, so
 * later tests see the usual folders. CreateWorkFolder must leave the folder at mode 0700 and
 * refuse a symbolic link planted in its place.
 */
#include "app/ProcessState.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/FileSystem.h"

namespace {
struct EnvCase {
    const char* temp;    // nullptr: unset
    const char* tmpdir;  // nullptr: unset
    std::string workFolder;
};

void SetOrUnset(const char* name, const char* value) {
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
}
}  // namespace

TEST(ProcessState, FoldersFollowTheEnvironment) {
    // Presence is saved apart from the value, because an empty TEMP and an unset one lead to
    // different results and each must be restored as it was.
    const std::string savedTemp = getenv("TEMP") ? getenv("TEMP") : "";
    const bool hadTemp = getenv("TEMP") != nullptr;
    const std::string savedTmpdir = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    const bool hadTmpdir = getenv("TMPDIR") != nullptr;

    // TEMP wins over TMPDIR. A trailing slash is not doubled. An empty TEMP counts as unset, so
    // the fourth row falls through to TMPDIR.
    const EnvCase cases[] = {
        {"/data/t", "/other", "/data/t/Tarnlock/"},
        {"/data/t/", nullptr, "/data/t/Tarnlock/"},
        {nullptr, "/var/tmp", "/var/tmp/Tarnlock/"},
        {"", "/var/tmp", "/var/tmp/Tarnlock/"},
        // Users sharing "/tmp" would lock each other out: each gets a folder.
        {nullptr, nullptr, "/tmp/cobaltrix-" + std::to_string(geteuid()) + "/Tarnlock/"},
        // The tools run in other folders: a relative TEMP is made absolute.
        {"rel/t", nullptr, GetCurrentFolder() + "rel/t/Tarnlock/"},
    };
    for (const auto& c : cases) {
        SetOrUnset("TEMP", c.temp);
        SetOrUnset("TMPDIR", c.tmpdir);
        InitProcessFolders();
        // InitProcessFolders reads the environment again on every call, so each row sees only its
        // own variables.
        EXPECT_EQ(c.workFolder, WorkFolder) << (c.temp ? c.temp : "(unset)");
        EXPECT_EQ(WorkFolder + "zip.com", kzipProgram);
        EXPECT_EQ(WorkFolder + "7za.exe", sevenZipProgram);
    }
    SetOrUnset("TEMP", hadTemp ? savedTemp.c_str() : nullptr);
    SetOrUnset("TMPDIR", hadTmpdir ? savedTmpdir.c_str() : nullptr);
    InitProcessFolders();
}

TEST(ProcessState, FixedStringsAndInitialFlags) {
    EXPECT_EQ("/r /v /y /rn", kzipArguments);
    EXPECT_EQ("a -tzip -y -r --", sevenZipArguments);
    EXPECT_EQ("a -afzip -r -ibck -m5 -o+ ", winrarArguments);
    EXPECT_EQ("Cobaltrix v0.60a", versionText);
    EXPECT_TRUE(packerProgram.empty());
    EXPECT_TRUE(packerArguments.empty());
    EXPECT_EQ(0, busyFlag);
    EXPECT_EQ(0, abortRequested);
    EXPECT_EQ(1, subfolderThisRun);
    EXPECT_EQ(0u, packerThreads) << "one packer thread per core";
}

TEST(ProcessState, PackerThreadsShareTheCores) {
    const struct {
        unsigned conversions, cores, threads;
    } cases[] = {
        {1, 2, 2}, {2, 2, 1}, {3, 8, 2}, {4, 8, 2},
        {3, 2, 1},  // more conversions than cores: still one thread each
        {0, 4, 4},  // no count given counts as one
        {2, 0, 1},  // core count unknown
    };
    // Threads are cores divided by conversions, rounded down, with at least one. For example, 8
    // cores over 3 conversions gives 2, and 2 cores over 3 gives 0, raised to 1. A conversion
    // count of 0 is treated as 1, and 0 cores gives 1.
    for (const auto& c : cases) {
        EXPECT_EQ(c.threads, PackerThreadsPerConversion(c.conversions, c.cores))
            << c.conversions << " conversions, " << c.cores << " cores";
    }
}

TEST(ProcessState, WorkFolderIsPrivateAndRefusesLinks) {
    TempFolder temp;
    setenv("TEMP", temp.Path().c_str(), 1);
    InitProcessFolders();
    ASSERT_TRUE(CreateWorkFolder());
    struct stat st;
    // lstat is used instead of stat so that a link is examined itself, and masking with 0777 drops
    // the file-type bits from st_mode.
    ASSERT_EQ(0, lstat(WorkFolder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_TRUE(CreateWorkFolder()) << "an existing private folder is fine";

    rmdir(WorkFolder.c_str());
    const std::string elsewhere = temp / "elsewhere";
    mkdir(elsewhere.c_str(), 0700);
    // The folder was removed so its name is free, and the link takes exactly the path WorkFolder
    // names, without its trailing slash.
    const std::string link = temp.Path() + "Tarnlock";
    ASSERT_EQ(0, symlink(elsewhere.c_str(), link.c_str()));
    EXPECT_FALSE(CreateWorkFolder()) << "a link planted in the temp folder is refused";

    unsetenv("TEMP");
    InitProcessFolders();
}

TEST(ProcessState, PrivateDefaultTempFolderIsMadeForThisUserAlone) {
    const char* saved[] = {getenv("TEMP"), getenv("TMPDIR")};
    const std::string savedTemp = saved[0] ? saved[0] : "", savedTmpdir = saved[1] ? saved[1] : "";
    unsetenv("TEMP");
    unsetenv("TMPDIR");
    InitProcessFolders();
    ASSERT_TRUE(CreateWorkFolder());
    struct stat st;
    // This checks the per-user parent tempFolder, not WorkFolder. It must belong to the effective
    // user and be closed to everyone else. Only WorkFolder is removed afterwards.
    ASSERT_EQ(0, lstat(tempFolder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_EQ(geteuid(), st.st_uid);
    rmdir(WorkFolder.c_str());
    SetOrUnset("TEMP", saved[0] ? savedTemp.c_str() : nullptr);
    SetOrUnset("TMPDIR", saved[1] ? savedTmpdir.c_str() : nullptr);
    InitProcessFolders();
}
