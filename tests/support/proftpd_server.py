#!/usr/bin/python3
"""Serves a folder to anonymous users over FTP on 127.0.0.1 with proftpd, for tests. Needs
root. Run from its package unpacked into UNPACKED (scripts/install-deps.sh does that), with its
stock behaviour: LIST leaves out dot-files, "LIST -a" and "STAT -a ." show them, "LIST -R" is
answered and a STAT answer comes as indented lines in a 212 reply.

Usage: proftpd_server.py UNPACKED ROOT [--quota LIMIT USED]
With --quota, mod_quotatab holds the anonymous account to LIMIT bytes of uploads with USED
counted (tables made with proftpd's own ftpquota), and "SITE QUOTA" says so.
Makes ROOT readable by every user, prints "PORT <n>" once the server accepts connections, and
serves until stopped with SIGTERM.
"""
import os
import subprocess
import sys
import tempfile

from server_launch import free_port, readable_by_all, serve_until_stopped


def quota_tables(unpacked, work, limit, used):
    """The lines of the configuration that hold the account (nobody) to its quota."""
    ftpquota = os.path.join(unpacked, "usr/sbin/ftpquota")
    tables = {"limit": os.path.join(work, "limit.tab"), "tally": os.path.join(work, "tally.tab")}
    for kind, path in tables.items():
        subprocess.run([ftpquota, "--create-table", "--type=" + kind, "--table-path=" + path],
                       check=True, stdout=subprocess.DEVNULL)
    record = ["--name=nobody", "--quota-type=user"]
    subprocess.run([ftpquota, "--add-record", "--type=limit", "--bytes-upload=" + limit,
                    "--table-path=" + tables["limit"]] + record, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([ftpquota, "--add-record", "--type=tally", "--table-path=" + tables["tally"]]
                   + record, check=True, stdout=subprocess.DEVNULL)
    subprocess.run([ftpquota, "--update-record", "--type=tally", "--bytes-upload=" + used,
                    "--table-path=" + tables["tally"]] + record, check=True,
                   stdout=subprocess.DEVNULL)
    for path in tables.values():
        os.chmod(path, 0o666)  # the session runs as nobody
    os.chmod(work, 0o755)
    return ["ModulePath " + os.path.join(unpacked, "usr/lib/proftpd"),
            "LoadModule mod_quotatab.c", "LoadModule mod_quotatab_file.c", "QuotaEngine on",
            "QuotaLimitTable file:" + tables["limit"], "QuotaTallyTable file:" + tables["tally"],
            "QuotaShowQuotas on"]


def main():
    unpacked, root = sys.argv[1:3]
    readable_by_all(root)  # proftpd serves anonymous users as nobody
    work = tempfile.mkdtemp(prefix="orvanta-proftpd-")
    quota = []
    if sys.argv[3:4] == ["--quota"]:
        quota = quota_tables(unpacked, work, sys.argv[4], sys.argv[5])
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
            "SystemLog " + os.path.join(work, "system.log"), "TransferLog none"] + quota + [
            "<Anonymous %s>" % os.path.abspath(root), "User nobody", "Group nogroup",
            "UserAlias anonymous nobody", "RequireValidShell off", "MaxClients 64",
            "<Limit WRITE>", "DenyAll", "</Limit>", "</Anonymous>", ""]))
    serve_until_stopped([os.path.join(unpacked, "usr/sbin/proftpd"), "-n", "-q", "-c", config],
                        port, work)


if __name__ == "__main__":
    main()
