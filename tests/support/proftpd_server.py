#!/usr/bin/python3
"""Serves a folder to anonymous users over FTP on 127.0.0.1 with proftpd, for tests. Needs
root. Run from its package unpacked into UNPACKED (scripts/install-deps.sh does that), with its
stock behaviour: LIST leaves out dot-files, "LIST -a" and "STAT -a ." show them, "LIST -R" is
answered and a STAT answer comes as indented lines in a 212 reply.

Usage: proftpd_server.py UNPACKED ROOT
Makes ROOT readable by every user, prints "PORT <n>" once the server accepts connections, and
serves until stopped with SIGTERM.
"""
import os
import sys
import tempfile

from server_launch import free_port, readable_by_all, serve_until_stopped


def main():
    unpacked, root = sys.argv[1:3]
    readable_by_all(root)  # proftpd serves anonymous users as nobody
    work = tempfile.mkdtemp(prefix="orvanta-proftpd-")
    port = free_port()
    config = os.path.join(work, "proftpd.conf")
    with open(config, "w") as out:
        out.write("\n".join([
            "ServerType standalone", 'ServerName "tests"', "Port %d" % port,
            "DefaultAddress 127.0.0.1", "SocketBindTight on", "UseIPv6 off",
            "User nobody", "Group nogroup", "MaxInstances 64", "WtmpLog off",
            "UseReverseDNS off", "UseFtpUsers off",
            "ScoreboardFile " + os.path.join(work, "scoreboard"),
            "PidFile " + os.path.join(work, "pid"),
            "DelayTable " + os.path.join(work, "delay"),
            "SystemLog " + os.path.join(work, "system.log"), "TransferLog none",
            "<Anonymous %s>" % os.path.abspath(root), "User nobody", "Group nogroup",
            "UserAlias anonymous nobody", "RequireValidShell off", "MaxClients 64",
            "<Limit WRITE>", "DenyAll", "</Limit>", "</Anonymous>", ""]))
    serve_until_stopped([os.path.join(unpacked, "usr/sbin/proftpd"), "-n", "-q", "-c", config],
                        port, work)


if __name__ == "__main__":
    main()
