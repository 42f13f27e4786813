#!/usr/bin/python3
"""A WebDAV server on 127.0.0.1 that answers PROPFIND the ways real servers seldom do on
demand, one folder below /site/ for each: an answer that is not XML, one without end, one that
declares entities, a folder refused in its own propstat, one gone, one moved within the site
and one moved to another host. /site/ tells its quota (RFC 4331); Depth: infinity is refused
with 412, as ownCloud refuses it. Every request is logged on standard error.

Usage: scripted_dav.py
Prints "PORT <n>" once it listens, and serves until stopped.
"""
import http.server
import sys

from server_launch import free_port

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<D:multistatus xmlns:D="DAV:">'
TAIL = "</D:multistatus>\n"


def response(href, props, status="HTTP/1.1 200 OK"):
    return ("<D:response><D:href>%s</D:href><D:propstat><D:prop>%s</D:prop>"
            "<D:status>%s</D:status></D:propstat></D:response>" % (href, props, status))


def folder(href):
    return response(href, "<D:resourcetype><D:collection/></D:resourcetype>"
                    "<D:getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</D:getlastmodified>")


def file(href, size):
    return response(href, "<D:resourcetype/><D:getcontentlength>%d</D:getcontentlength>"
                    "<D:getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</D:getlastmodified>" % size)


SUBFOLDERS = ["bad", "endless", "entity", "hidden", "gone", "moved", "away"]
ANSWERS = {
    "/site/": HEAD + folder("/site/") + file("/site/ok%20file.txt", 5) +
    "".join(folder("/site/%s/" % name) for name in SUBFOLDERS) + TAIL,
    "/site/bad/": HEAD + folder("/site/bad/") + "<D:response><D:href>x</D:wrong>" + TAIL,
    "/site/entity/": '<?xml version="1.0"?>\n<!DOCTYPE m [<!ENTITY a "aaaaaaaaaa">]>\n' +
    '<D:multistatus xmlns:D="DAV:">' + response("/site/entity/&a;", "") + TAIL,
    "/site/hidden/": HEAD + response("/site/hidden/", "<D:resourcetype/>",
                                     "HTTP/1.1 403 Forbidden") + TAIL,
    "/target/": HEAD + folder("/target/") + file("/target/kept", 7) + TAIL,
}
QUOTA = (HEAD + response("/site/", "<D:quota-used-bytes>3000</D:quota-used-bytes>"
                         "<D:quota-available-bytes>7000</D:quota-available-bytes>") + TAIL)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def send(self, status, body="", headers=()):
        data = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_PROPFIND(self):
        asked = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        depth = self.headers.get("Depth")
        sys.stderr.write("PROPFIND %s %s\n" % (self.path, depth))
        if depth == "infinity":
            return self.send(412, "no")
        if self.path == "/site/" and "quota-used-bytes" in asked:
            return self.send(207, QUOTA)
        if self.path == "/site/moved/":
            return self.send(301, "", [("Location", "/target/")])
        if self.path == "/site/away/":
            host = "http://localhost:%d/target/" % self.server.server_port
            return self.send(301, "", [("Location", host)])
        if self.path == "/site/endless/":
            self.send_response(207)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write((HEAD + folder("/site/endless/")).encode())
            entry = file("/site/endless/f", 1).encode() * 1000
            try:
                while True:
                    self.wfile.write(entry)
            except OSError:
                return
        if self.path in ANSWERS:
            return self.send(207, ANSWERS[self.path])
        self.send(404, "not here")

    def log_message(self, *args):
        pass


def main():
    port = free_port()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print("PORT", port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
