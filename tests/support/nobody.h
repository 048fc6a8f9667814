// nobody.h - a test's child process giving up root for the unprivileged
// user nobody, so what it opens is checked with nobody's rights alone.
#pragma once
#include <grp.h>
#include <unistd.h>

// Root's supplementary groups go first (a process keeps them across
// setgid and setuid, and with them the groups' rights to files), then its
// group and its user. False when any step is refused.
inline bool BecomeNobody() {
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    return setgroups(0, nullptr) == 0 && setgid(NoGroup) == 0 && setuid(Nobody) == 0;
}
