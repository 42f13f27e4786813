#!/usr/bin/python3
"""Serves a folder over FTP on 127.0.0.1 with pure-ftpd, a C server that answers "LIST -R" and
"STAT .", for tests. Needs root: pure-ftpd serves its one virtual user as uid/gid 65534.

Usage: pureftpd_server.py ROOT USER PASSWORD
Makes ROOT readable by that user, prints "PORT <n>" once the server accepts connections, and
serves until stopped with SIGTERM, which ends every pure-ftpd process it started.
"""
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt

SERVE_ID = 65534


def readable_by_all(root):
    for folder, dirs, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o644)
    parent = os.path.dirname(os.path.abspath(root))
    while parent != "/":
        os.chmod(parent, os.stat(parent).st_mode | 0o011)
        parent = os.path.dirname(parent)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    root, user, password = sys.argv[1:4]
    readable_by_all(root)
    work = tempfile.mkdtemp(prefix="orvanta-pureftpd-")
    passwd, database = os.path.join(work, "passwd"), os.path.join(work, "db.pdb")
    digest = crypt.crypt(password, crypt.mksalt(crypt.METHOD_SHA512))
    with open(passwd, "w") as out:
        out.write("%s:%s:%d:%d::%s/./::::::::::::\n" % (user, digest, SERVE_ID, SERVE_ID, root))
    subprocess.run(["pure-pw", "mkdb", database, "-f", passwd], check=True,
                   stdout=subprocess.DEVNULL)
    port = free_port()
    server = subprocess.Popen(
        ["pure-ftpd", "--bind", "127.0.0.1,%d" % port, "--login", "puredb:" + database,
         "--noanonymous", "--chrooteveryone", "--dontresolve", "--syslogfacility", "none",
         "--limitrecursion", "100000:64", "--maxclientsnumber", "32",
         "--pidfile", os.path.join(work, "pid")],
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
