// Where and how a scan logs in to an SFTP site, and which host key it takes on trust.
#pragma once

#include <string>

// An empty KeyFile logs in with the keys of the ssh agent and ~/.ssh (id_ed25519, id_ecdsa,
// id_rsa), then with the Password if the server refuses them. ~ is $HOME, where ~/.netrc is
// read too, not the password file's home folder. With a KeyFile, only that key
// is offered and the Password unlocks it.
struct TSftpLogin {
    std::string Host;
    int Port = 22;
    std::string User;
    std::string Password;
    std::string KeyFile;
    std::string KnownHostsFile; // $HOME/.ssh/known_hosts when empty
    // "SHA256:<base64>" as ssh prints it: a host key that known_hosts does not name is taken
    // when it has exactly this fingerprint. A key known_hosts holds another key for never is.
    std::string TrustedKey;
};
