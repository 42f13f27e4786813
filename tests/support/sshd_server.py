#!/usr/bin/python3
"""Runs OpenSSH's sshd in the foreground on 127.0.0.1 for the SFTP tests, with a host key, a
client key and a known_hosts file of its own.

Usage: sshd_server.py FOLDER [--user NAME] [--site SITE] [--sftp-only] [--sftp-server COMMAND]
                      [--command-path DIR]

Writes into FOLDER: client_key (the key the server lets NAME in with; the user running this
script by default), known_hosts (the server's key for "[127.0.0.1]:PORT") and host_fingerprint
(that key's "SHA256:..." as ssh prints it). For a NAME other than the user running the script,
the server's files, and SITE with the folders above it, are made readable by every user. With --sftp-only the
account may not run commands, only SFTP; with --sftp-server COMMAND serves SFTP with that
program in place of OpenSSH's own; with --command-path DIR the account's commands are looked
for in DIR first (a stand-in for a program the host has, such as quota). Prints "PORT <n>" once the server accepts connections
and serves until stopped with SIGTERM, which also removes the server's own files.
"""
import argparse
import getpass
import os
import subprocess

from server_launch import free_port, serve_until_stopped


def make_key(path):
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", path],
                   check=True, stdout=subprocess.DEVNULL)


def fingerprint(public_key):
    out = subprocess.run(["ssh-keygen", "-l", "-E", "sha256", "-f", public_key], check=True,
                         capture_output=True, text=True).stdout
    return out.split()[1]


def open_to_all(path):
    """Lets every user reach and read path: sshd reads the authorized keys as the user let in."""
    path = os.path.abspath(path)
    os.chmod(path, os.stat(path).st_mode | 0o055)
    parent = os.path.dirname(path)
    while parent != "/":
        os.chmod(parent, os.stat(parent).st_mode | 0o011)
        parent = os.path.dirname(parent)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", default=getpass.getuser())
    parser.add_argument("--site")
    parser.add_argument("--sftp-only", action="store_true")
    parser.add_argument("--sftp-server")
    parser.add_argument("--command-path")
    args = parser.parse_args()

    folder = os.path.abspath(args.folder)
    work = os.path.join(folder, "server")
    os.makedirs(work)
    host_key = os.path.join(work, "host_key")
    make_key(host_key)
    client_key = os.path.join(folder, "client_key")
    make_key(client_key)
    authorized = os.path.join(work, "authorized_keys")
    with open(client_key + ".pub") as public, open(authorized, "w") as out:
        out.write(public.read())
    os.chmod(authorized, 0o644)
    if args.user != getpass.getuser():
        open_to_all(work)
        if args.site:
            open_to_all(args.site)

    port = free_port()
    with open(host_key + ".pub") as public:
        key_type, key = public.read().split()[:2]
    with open(os.path.join(folder, "known_hosts"), "w") as out:
        out.write("[127.0.0.1]:%d %s %s\n" % (port, key_type, key))
    with open(os.path.join(folder, "host_fingerprint"), "w") as out:
        out.write(fingerprint(host_key + ".pub"))

    # Tests run as root in CI: root logs in with its key only, and the test's folders, made
    # by root, need no strict ownership checks. Only fatal errors are logged: the readiness
    # probe's bare connection would be an error line in every test's output.
    config = os.path.join(work, "sshd_config")
    with open(config, "w") as out:
        out.write("\n".join([
            "ListenAddress 127.0.0.1", "Port %d" % port, "HostKey " + host_key,
            "PidFile none", "AuthorizedKeysFile " + authorized, "AllowUsers " + args.user,
            "StrictModes no", "PermitRootLogin prohibit-password",
            "PasswordAuthentication no", "KbdInteractiveAuthentication no", "UsePAM no",
            "Subsystem sftp " + (args.sftp_server or "internal-sftp"), "LogLevel FATAL"]
            + (["ForceCommand internal-sftp"] if args.sftp_only else [])
            + (["SetEnv PATH=%s:/usr/bin:/bin" % os.path.abspath(args.command_path)]
               if args.command_path else [])) + "\n")
    if os.geteuid() == 0:
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # sshd's privilege separation
    # -r: a connection's process keeps the keys it was forked with. Re-executed, it would read
    # them again, and one that a test dropped as it ended would find them removed.
    serve_until_stopped(["/usr/sbin/sshd", "-D", "-e", "-r", "-f", config], port, work)


if __name__ == "__main__":
    main()
