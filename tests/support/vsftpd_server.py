#!/usr/bin/python3
"""Serves a folder to anonymous users over FTP on 127.0.0.1 with vsftpd, Debian's own FTP server,
for tests. Needs root. vsftpd conflicts with the other FTP server packages, so it is run from its
package unpacked into UNPACKED (scripts/install-deps.sh does that) with its stock behaviour: it
adds "." and ".." to a "STAT ." answer and ignores "LIST -R".

Usage: vsftpd_server.py UNPACKED ROOT [CERTFILE [implicit]]
Prints "PORT <n>" once the server accepts connections, and serves until stopped with SIGTERM.
With CERTFILE (a key and its certificate in one PEM file) it requires TLS on the control and the
data connections, explicit (AUTH TLS) or implicit, and with its stock require_ssl_reuse=YES it
refuses a data connection that does not resume the control connection's TLS session.
"""
import os
import subprocess
import sys
import tempfile

from server_launch import free_port, serve_until_stopped


def main():
    unpacked, root = sys.argv[1:3]
    tls = []
    if len(sys.argv) > 3:
        tls = ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
               "force_anon_data_ssl=YES", "rsa_cert_file=" + sys.argv[3]]
        if sys.argv[4:] == ["implicit"]:
            tls.append("implicit_ssl=YES")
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
            "max_clients=64", "max_per_ip=64"] + tls + [""]))
    serve_until_stopped([os.path.join(unpacked, "usr/sbin/vsftpd"), config], port, work)


if __name__ == "__main__":
    main()
