#!/usr/bin/python3
"""Serves a folder over FTP on 127.0.0.1 with pure-ftpd, a C server that answers "LIST -R" and
"STAT .", for tests. Needs root: pure-ftpd serves its one virtual user as uid/gid 65534.

Usage: pureftpd_server.py ROOT USER PASSWORD [--stock-limits] [CERTFILE [optional]]
Makes ROOT readable by that user, prints "PORT <n>" once the server accepts connections, and
serves until stopped with SIGTERM, which ends every pure-ftpd process it started. With CERTFILE
(a key and its certificate in one PEM file) it requires explicit TLS (AUTH TLS) on the control
and the data connections, or with "optional" offers it beside plain FTP. Its limits on listings
are raised, so that large test sites list whole, unless --stock-limits keeps them as shipped
(ten thousand lines a listing, "LIST -R" five levels deep).
"""
import os
import subprocess
import sys
import tempfile
import warnings

from server_launch import free_port, readable_by_all, serve_until_stopped

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt

SERVE_ID = 65534


def main():
    root, user, password = sys.argv[1:4]
    rest = sys.argv[4:]
    limits = ["--limitrecursion", "100000:64"]
    if rest[:1] == ["--stock-limits"]:
        limits, rest = [], rest[1:]
    tls = []
    if rest:
        tls = ["--tls", "1" if rest[1:] == ["optional"] else "3", "--certfile", rest[0]]
    readable_by_all(root)
    work = tempfile.mkdtemp(prefix="orvanta-pureftpd-")
    passwd, database = os.path.join(work, "passwd"), os.path.join(work, "db.pdb")
    digest = crypt.crypt(password, crypt.mksalt(crypt.METHOD_SHA512))
    with open(passwd, "w") as out:
        out.write("%s:%s:%d:%d::%s/./::::::::::::\n" % (user, digest, SERVE_ID, SERVE_ID, root))
    subprocess.run(["pure-pw", "mkdb", database, "-f", passwd], check=True,
                   stdout=subprocess.DEVNULL)
    port = free_port()
    serve_until_stopped(
        ["pure-ftpd", "--bind", "127.0.0.1,%d" % port, "--login", "puredb:" + database,
         "--noanonymous", "--chrooteveryone", "--dontresolve", "--syslogfacility", "none",
         "--maxclientsnumber", "32", "--pidfile", os.path.join(work, "pid")] + limits + tls,
        port, work)


if __name__ == "__main__":
    main()
