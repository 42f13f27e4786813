#!/usr/bin/python3
"""Serves a folder over WebDAV on 127.0.0.1 with Debian's Apache (apache2-bin: mod_dav and
mod_dav_fs), for tests: an instance of its own on a free port, with its configuration, lock
database and logs in a temporary folder, never the system's service. Depth: infinity is
refused, as Apache refuses it by default.

Usage: apache_dav_server.py ROOT URLPATH AUTH USER PASSWORD [--cert FILE] [--refuse FOLDER]...
    [--log FILE]
AUTH is basic, digest or none. With --cert (a key and its certificate in one PEM file) it
speaks HTTPS. Each --refuse folder below ROOT is refused to everyone (403). --log gets a line
for every request ("PROPFIND /dav/ HTTP/1.1 207"). Prints "PORT <n>" once it accepts
connections, and serves until stopped with SIGTERM.
"""
import argparse
import base64
import hashlib
import os
import tempfile

from server_launch import free_port, readable_by_all, serve_until_stopped

MODULES = "/usr/lib/apache2/modules"
REALM = "orvanta test"


def main():
    parser = argparse.ArgumentParser()
    for name in ("root", "url_path", "auth", "user", "password"):
        parser.add_argument(name)
    parser.add_argument("--cert")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--log", default="/dev/null")
    args = parser.parse_args()
    root, url_path, auth, user, password = (os.path.abspath(args.root), args.url_path, args.auth,
                                            args.user, args.password)
    cert = args.cert
    readable_by_all(root)
    work = tempfile.mkdtemp(prefix="orvanta-apache-")
    os.chmod(work, 0o777)  # the lock database, written by the unprivileged user
    port = free_port()
    users = os.path.join(work, "users")
    with open(users, "w") as out:
        if auth == "digest":
            digest = hashlib.md5(("%s:%s:%s" % (user, REALM, password)).encode()).hexdigest()
            out.write("%s:%s:%s\n" % (user, REALM, digest))
        else:
            sha = base64.b64encode(hashlib.sha1(password.encode()).digest()).decode()
            out.write("%s:{SHA}%s\n" % (user, sha))
    os.chmod(users, 0o644)
    modules = ["mpm_event", "authz_core", "authz_user", "authn_core", "authn_file",
               "auth_basic", "auth_digest", "dav", "dav_fs", "alias"]
    if cert:
        modules += ["ssl", "socache_shmcb"]
    lines = ["LoadModule %s_module %s/mod_%s.so" % (name, MODULES, name) for name in modules]
    lines += [
        "ServerName 127.0.0.1", "Listen 127.0.0.1:%d" % port, "PidFile %s/httpd.pid" % work,
        "ErrorLog %s/error.log" % work, "Mutex file:%s default" % work,
        'LogFormat "%r %>s" requests', "CustomLog %s requests" % args.log,
        "User nobody", "Group nogroup", "DefaultRuntimeDir %s" % work,
        "DAVLockDB %s/lockdb" % work, "KeepAliveTimeout 30", "MaxKeepAliveRequests 0",
        "Alias %s %s" % (url_path.rstrip("/"), root),
        "<Directory %s>" % root, "Dav On", "Options None", "AllowOverride None"]
    if auth == "none":
        lines += ["Require all granted"]
    else:
        lines += ["AuthType %s" % auth.capitalize(), 'AuthName "%s"' % REALM,
                  "AuthUserFile %s" % users, "Require valid-user"]
        if auth == "digest":
            lines += ["AuthDigestProvider file"]
    lines += ["</Directory>"]
    for refused in args.refuse:
        lines += ["<Directory %s>" % os.path.join(root, refused), "Require all denied",
                  "</Directory>"]
    if cert:
        lines += ["SSLEngine on", "SSLCertificateFile %s" % cert,
                  "SSLSessionCache shmcb:%s/ssl_cache(512000)" % work]
    config = os.path.join(work, "apache2.conf")
    with open(config, "w") as out:
        out.write("\n".join(lines) + "\n")
    serve_until_stopped(["/usr/sbin/apache2", "-f", config, "-DFOREGROUND"], port, work)


if __name__ == "__main__":
    main()
