/*
 * Tests FileLock on a real lock file. Only one holder may have it at a time, and releasing it
 * deletes the file. A holder that dies without releasing must not block the next run. A forked
 * child that kills itself plays the dead run, and a root-only test checks that a file left by
 * another user in a sticky shared folder can still be taken.
 */
#include "platform/FileLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/FileSystem.h"

TEST(FileLock, HolderRemovesItsFileAndAKilledHolderBlocksNoOne) {
    TempFolder temp;
    const std::string path = temp / "Tarnlock.lock";
    {
        FileLock first, second;
        ASSERT_EQ(FileLock::Result::Acquired, first.TryAcquire(path));
        // A second FileLock in the same process is refused while the first one holds the file.
        EXPECT_EQ(FileLock::Result::HeldElsewhere, second.TryAcquire(path));
        first.Release();
        EXPECT_FALSE(PathExists(path)) << "the lock file goes with the run";
        EXPECT_EQ(FileLock::Result::Acquired, second.TryAcquire(path));
    }
    EXPECT_FALSE(PathExists(path));

    // A run killed while it holds the lock leaves the file, but not the lock.
    const pid_t child = fork();
    if (child == 0) {
        FileLock lock;
        if (lock.TryAcquire(path) != FileLock::Result::Acquired) _exit(1);
        // SIGKILL skips Release and all destructors, so the file stays behind, but the lock ends
        // with the process.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // This confirms the child died by the signal, rather than exiting with 1 after failing to
    // acquire.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(PathExists(path));
    FileLock next;
    EXPECT_EQ(FileLock::Result::Acquired, next.TryAcquire(path));
}

TEST(FileLock, UsersSharingTheFolderCanAllTakeIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    TempFolder temp;
    chmod(temp.Path().c_str(), 01777);  // like /tmp
    const std::string path = temp / "Tarnlock.lock";
    // Left behind by another user's killed run, in a sticky folder.
    std::ofstream(path) << "";
    ASSERT_EQ(0, chown(path.c_str(), 0, 0));
    chmod(path.c_str(), 0644);
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed before the user, because once setuid drops root the process may no
        // longer set another group; exit code 2 marks that failure.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        FileLock lock;
        _exit(lock.TryAcquire(path) == FileLock::Result::Acquired ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
