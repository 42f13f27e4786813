#!/usr/bin/python3
"""Serves a folder read-only over FTP with pyftpdlib on a given address, for the benchmark.

Usage: pyftpd_bench.py ROOT HOST PORT [--no-stat]
With --no-stat the server does not know STAT: a server that lists neither on the control
connection nor recursively, so that every folder takes a data connection. The one login accepted is BENCH_FTP_USER with BENCH_FTP_PASSWORD, both read from the
environment so that the password never shows in a process list. Prints "PORT <n>" once it
listens, then serves until it is stopped.
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    authorizer = DummyAuthorizer()
    authorizer.add_user(os.environ["BENCH_FTP_USER"], os.environ["BENCH_FTP_PASSWORD"], root,
                        perm="elr")
    handler = FTPHandler
    if "--no-stat" in sys.argv[4:]:
        class WithoutStat(FTPHandler):
            proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "STAT"}
        handler = WithoutStat
    handler.authorizer = authorizer
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer((host, port), handler)
    print("PORT", server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
