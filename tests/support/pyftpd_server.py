#!/usr/bin/python3
"""Serves a folder over FTP on 127.0.0.1 with pyftpdlib, for tests and the demo site.

Prints "PORT <n>" on its first line once it listens, then serves until stopped.
Usage: pyftpd_server.py ROOT [--port N] [--user NAME --password PW] [--max-cons N]
Without --user, anonymous logins are accepted (read-only).
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--max-cons-per-ip", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    else:
        authorizer.add_anonymous(args.root, perm="elr")

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", args.port), handler)
    server.max_cons_per_ip = args.max_cons_per_ip
    print("PORT", server.address[1], flush=True)
    sys.stdout.close()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
