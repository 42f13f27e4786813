// Keeping secrets out of core files; see SecretGuard.h.
#include "SecretGuard.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

void KeepSecretsOutOfDumps()
{
#ifdef __linux__
    // Both programs hold the site's password, key passphrase or secret key for the whole run
    // (the window keeps it for Refresh), so the process is marked from its start rather than
    // while a secret is held. Non-dumpable also keeps other processes of the same user from
    // attaching with ptrace, which is meant: they could read the secret as well.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}
