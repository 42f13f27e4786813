#!/usr/bin/python3
"""Serves a folder over WebDAV on 127.0.0.1 with `rclone serve webdav`, for tests: a server
that answers PROPFIND with Depth: infinity.

Usage: rclone_dav_server.py ROOT
Prints "PORT <n>" once it accepts connections, and serves until stopped with SIGTERM.
"""
import sys
import tempfile

from server_launch import free_port, serve_until_stopped


def main():
    root = sys.argv[1]
    port = free_port()
    work = tempfile.mkdtemp(prefix="orvanta-rclone-")
    serve_until_stopped(["rclone", "serve", "webdav", "--config", "/dev/null", "--addr",
                         "127.0.0.1:%d" % port, root], port, work)


if __name__ == "__main__":
    main()
