// Keeping the secrets a program holds (a site's password, a key's passphrase) away from other
// processes and from core files.
#pragma once

// Marks this process as one whose memory no core file may hold and no other process of the
// user may read by ptrace. Linux only; elsewhere it does nothing.
void KeepSecretsOutOfDumps();
