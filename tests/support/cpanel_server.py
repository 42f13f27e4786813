#!/usr/bin/python3
"""A scripted HTTPS server on 127.0.0.1 for the cPanel tests: it answers UAPI's
Quota::get_quota_info as a panel does, for one login, over TLS with a test certificate.

Usage: cpanel_server.py PEM_FILE USER PASSWORD ANSWER_FILE

PEM_FILE holds the key and the certificate. A GET of /execute/Quota/get_quota_info with the
Basic login USER:PASSWORD is answered 200 with ANSWER_FILE's text as JSON; another login gets
401, and another path 404. Prints "PORT <n>" once it listens and serves until stopped with SIGTERM.
"""
import base64
import http.server
import ssl
import sys

from server_launch import free_port

QUOTA_CALL = "/execute/Quota/get_quota_info"


def main():
    pem, user, password, answer_file = sys.argv[1:5]
    with open(answer_file, "rb") as answer_in:
        answer = answer_in.read()
    expected = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()

    class Panel(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            logged_in = self.headers.get("Authorization") == expected
            if self.path != QUOTA_CALL:
                self.reply(404, b'{"status":0,"errors":["No such call"],"data":null}')
            elif not logged_in:
                self.reply(401, b"<html><body>Access denied</body></html>", "text/html")
            else:
                self.reply(200, answer)

        def reply(self, code, body, kind="application/json"):
            self.send_response(code)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *_):
            pass

    port = free_port()
    server = http.server.HTTPServer(("127.0.0.1", port), Panel)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
