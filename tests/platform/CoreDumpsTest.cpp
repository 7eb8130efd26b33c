/*
 * A forked child switches core dumps off and inspects its own limits, and the parent judges it by
 * exit status alone.
 */
#include "platform/os/CoreDumps.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// In a child of its own, so that the test program keeps its limits.
TEST(CoreDumps, AreOffForTheProgramAndWhatItStarts)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CoreDumps::disable();
        rlimit limit{};
        const bool none = ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0
                          && limit.rlim_max == 0;
#ifdef __SANITIZE_ADDRESS__
        // Under AddressSanitizer the dumpable flag isn't asked for, so the two limits decide the
        // result.
        const bool notDumpable = true;
#else
        const bool notDumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
#endif
        ::_exit(none && notDumpable ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
