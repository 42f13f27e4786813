#!/usr/bin/python3
"""Serves a folder over WebDAV on 127.0.0.1 with lighttpd and its mod_webdav, for tests and the
benchmark: a server whose webdav.opts allow PROPFIND with Depth: infinity (an answer that it
ends, well formed, after some 1,600 resources). lighttpd's package
would start its service when installed, so it is run from its packages unpacked into UNPACKED
(scripts/install-deps.sh does that).

Usage: lighttpd_dav_server.py UNPACKED ROOT [--log FILE]
--log gets a line for every request ("PROPFIND /x/ HTTP/1.1 207"). Prints "PORT <n>" once it
accepts connections, and serves until stopped with SIGTERM.
"""
import argparse
import os
import tempfile

from server_launch import free_port, readable_by_all, serve_until_stopped


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("unpacked")
    parser.add_argument("root")
    parser.add_argument("--log")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    readable_by_all(root)
    work = tempfile.mkdtemp(prefix="orvanta-lighttpd-")
    os.chmod(work, 0o777)
    modules = os.path.join(work, "modules")  # the server's and mod_webdav's, side by side
    os.mkdir(modules)
    for package in ("lighttpd", "lighttpd-mod-webdav"):
        folder = os.path.join(args.unpacked, package, "usr/lib/lighttpd")
        for name in os.listdir(folder):
            os.symlink(os.path.join(folder, name), os.path.join(modules, name))
    port = free_port()
    names = ['"mod_webdav"'] + (['"mod_accesslog"'] if args.log else [])
    lines = [
        "server.modules = (%s)" % ", ".join(names),
        'server.document-root = "%s"' % root,
        'server.bind = "127.0.0.1"', "server.port = %d" % port,
        'server.errorlog = "%s/error.log"' % work,
        "server.max-keep-alive-requests = 10000", "server.max-keep-alive-idle = 30",
        'webdav.activate = "enable"', 'webdav.is-readonly = "enable"',
        'webdav.opts = ("propfind-depth-infinity" => "enable")',
    ]
    if os.geteuid() == 0:
        lines += ['server.username = "nobody"', 'server.groupname = "nogroup"']
    if args.log:
        lines += ['accesslog.filename = "%s"' % args.log,
                  'accesslog.format = "%r %>s"']
    config = os.path.join(work, "lighttpd.conf")
    with open(config, "w") as out:
        out.write("\n".join(lines) + "\n")
    server = os.path.join(args.unpacked, "lighttpd/usr/sbin/lighttpd")
    serve_until_stopped([server, "-D", "-m", modules, "-f", config], port, work)


if __name__ == "__main__":
    main()
