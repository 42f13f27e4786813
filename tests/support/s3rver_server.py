#!/usr/bin/python3
"""Serves a folder as an S3 bucket on 127.0.0.1 with s3rver, for the tests.

Prints "PORT <n>" on its first line once it listens, then serves until SIGTERM.
Usage: s3rver_server.py ROOT BUCKET S3RVER_DIR [--cert FILE --key FILE]
S3RVER_DIR is where npm installed s3rver (its node_modules). Every file below ROOT becomes an
object whose key is its path, with the file's size and time; every folder also becomes a
folder marker (its path and "/", no bytes), so that an empty one is kept. s3rver checks the
signature of the keys S3RVER / S3RVER and answers unsigned requests as well.
"""
import argparse
import os
import tempfile

import server_launch

SUFFIX = "._S3rver_"


def add_object(bucket, key, source):
    """s3rver's own layout: "<key>._S3rver_object" and its MD5, which s3rver would otherwise
    work out by reading the whole file at its first listing. A hard link keeps the size (a
    sparse file above 4 GiB too) and the time without copying a byte."""
    folder, name = os.path.split(os.path.join(bucket, key))
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, name + SUFFIX + "object")
    if source is None:
        open(target, "wb").close()
    else:
        os.link(source, target)
    with open(target + ".md5", "w") as md5:
        md5.write("d41d8cd98f00b204e9800998ecf8427e")


def fill(root, bucket, every_marker=True):
    """Root's files as the objects of the bucket folder; a marker for each folder, or with
    every_marker False for the empty ones alone, which only a marker keeps."""
    for folder, dirs, files in os.walk(root):
        below = os.path.relpath(folder, root)
        prefix = "" if below == "." else below + "/"
        if prefix and (every_marker or not dirs and not files):
            add_object(bucket, prefix, None)
            os.utime(os.path.join(bucket, prefix, SUFFIX + "object"),
                     (os.stat(folder).st_mtime,) * 2)
        for name in files:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                add_object(bucket, prefix + name, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("bucket")
    parser.add_argument("s3rver")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    # Beside the root, so that the hard links stay on its file system.
    work = tempfile.mkdtemp(prefix="s3rver-", dir=os.path.dirname(os.path.abspath(args.root)))
    fill(args.root, os.path.join(work, args.bucket))
    port = server_launch.free_port()
    # s3rver's continuation tokens use DES, which OpenSSL 3 keeps in its legacy provider.
    program = os.path.join(args.s3rver, "node_modules", "s3rver", "bin", "s3rver.js")
    command = ["node", "--openssl-legacy-provider", program,
               "-d", work, "-a", "127.0.0.1", "-p", str(port), "--silent", "--no-vhost-buckets"]
    if args.cert:
        command += ["--cert", args.cert, "--key", args.key]
    server_launch.serve_until_stopped(command, port, work)


if __name__ == "__main__":
    main()
