// nobody_test.cpp - the tests' runs as nobody keep nothing of root: not
// its user, its group, nor its supplementary groups.
#include "tests/support/nobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(AsNobody, KeepsNoneOfRootsGroups) {
    if (geteuid() != 0) GTEST_SKIP() << "not running as root";
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // Root as it often is: in groups of its own beside its primary one.
        const gid_t RootGroups[] = {0, 4, 27};
        if (setgroups(3, RootGroups) != 0) _exit(90);
        if (!BecomeNobody()) _exit(91);
        _exit(getgroups(0, nullptr) == 0 && getuid() == 65534 && geteuid() == 65534 &&
                      getgid() == 65534 && getegid() == 65534
                  ? 0
                  : 1);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    if (WEXITSTATUS(Status) == 90) GTEST_SKIP() << "root may not set its groups here";
    EXPECT_NE(WEXITSTATUS(Status), 91) << "root could not become nobody";
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "the run as nobody kept some of root's rights";
}
