#!/usr/bin/python3
"""Serves a folder to anonymous users over FTP on 127.0.0.1 with vsftpd, Debian's own FTP server,
for tests. Needs root. vsftpd conflicts with the other FTP server packages, so it is run from its
package unpacked into UNPACKED (scripts/install-deps.sh does that) with its stock behaviour: it
adds "." and ".." to a "STAT ." answer and ignores "LIST -R".

Usage: vsftpd_server.py UNPACKED ROOT
Prints "PORT <n>" once the server accepts connections, and serves until stopped with SIGTERM.
"""
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    unpacked, root = sys.argv[1:3]
    for folder, _, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o644)
    work = tempfile.mkdtemp(prefix="orvanta-vsftpd-")
    empty = os.path.join(work, "empty")  # where vsftpd's unprivileged parts are shut in
    os.mkdir(empty, 0o755)
    port = free_port()
    config = os.path.join(work, "vsftpd.conf")
    with open(config, "w") as out:
        out.write("\n".join([
            "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1",
            "listen_port=%d" % port, "background=NO",
            "anonymous_enable=YES", "anon_root=" + os.path.abspath(root),
            "no_anon_password=YES", "ftp_username=daemon", "local_enable=NO",
            "write_enable=NO", "secure_chroot_dir=" + empty, "nopriv_user=nobody",
            "seccomp_sandbox=NO", "syslog_enable=NO", "xferlog_enable=NO",
            "max_clients=64", "max_per_ip=64", ""]))
    server = subprocess.Popen(
        [os.path.join(unpacked, "usr/sbin/vsftpd"), config],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)

    def stop(*_):
        try:
            os.killpg(server.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        server.wait()
        subprocess.run(["rm", "-rf", work])
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    print("PORT", port, flush=True)
    sys.stdout.close()
    while True:
        signal.pause()


if __name__ == "__main__":
    main()
