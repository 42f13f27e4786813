#!/usr/bin/python3
"""An S3 service on 127.0.0.1 that answers ListObjectsV2 from a script, for the answers no
real service gives on demand: refusals of one prefix, broken XML, expired tokens. Unlike the
test's s3rver it checks each request's AWS Signature Version 4 against the script's keys.

Prints "PORT <n>" on its first line, then serves until stopped.
Usage: scripted_s3.py SCRIPT.json LOG
The script: {"bucket": B, "key": K, "secret": S, "region": R, "token": T (none if left out),
             "keys": [[key, size], ...],             the bucket's objects
             "answers": [{"prefix": P, "delimited": true|false (either if left out),
                          "status": N, "body": TEXT}, ...]}  in place of the listing
Each request is written to LOG as "<prefix>|<delimited>|<token>" on a line.
"""
import hashlib
import hmac
import http.server
import json
import sys
import urllib.parse
from xml.sax.saxutils import escape

PAGE = 1000


def sign(key, text):
    return hmac.new(key, text.encode(), hashlib.sha256).digest()


def expected_signature(script, method, path, query, headers, signed, date, scope):
    """The signature as AWS works it out from the request as received."""
    pairs = sorted(urllib.parse.parse_qsl(query, keep_blank_values=True))
    canonical_query = "&".join(urllib.parse.quote(k, safe="-_.~") + "=" +
                               urllib.parse.quote(v, safe="-_.~") for k, v in pairs)
    canonical_headers = "".join(name + ":" + " ".join(headers[name].split()) + "\n"
                                for name in signed)
    request = "\n".join([method, path, canonical_query, canonical_headers, ";".join(signed),
                         headers.get("x-amz-content-sha256", "")])
    to_sign = "\n".join(["AWS4-HMAC-SHA256", date, scope,
                         hashlib.sha256(request.encode()).hexdigest()])
    key = ("AWS4" + script["secret"]).encode()
    for part in scope.split("/")[:4]:
        key = sign(key, part)
    return hmac.new(key, to_sign.encode(), hashlib.sha256).hexdigest()


def error(code, message):
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>%s</Code>"
            "<Message>%s</Message></Error>" % (code, message))


def listing(script, prefix, delimited, token):
    keys = sorted(k for k in script["keys"] if k[0].startswith(prefix))
    start = int(token) if token else 0
    contents, prefixes = [], []
    for key, size in keys:
        rest = key[len(prefix):]
        if delimited and "/" in rest:
            folder = prefix + rest[:rest.index("/") + 1]
            if folder not in prefixes:
                prefixes.append(folder)
        else:
            contents.append((key, size))
    page = contents[start:start + PAGE]
    more = start + PAGE < len(contents)
    body = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListBucketResult>",
            "<Name>%s</Name><Prefix>%s</Prefix>" % (script["bucket"], escape(prefix)),
            "<IsTruncated>%s</IsTruncated>" % ("true" if more else "false")]
    if more:
        body.append("<NextContinuationToken>%d</NextContinuationToken>" % (start + PAGE))
    for key, size in page:
        body.append("<Contents><Key>%s</Key><LastModified>2020-07-04T12:34:56.000Z"
                    "</LastModified><Size>%d</Size></Contents>" % (escape(key), size))
    if start == 0:
        for folder in prefixes:
            body.append("<CommonPrefixes><Prefix>%s</Prefix></CommonPrefixes>" % escape(folder))
    body.append("</ListBucketResult>")
    return "".join(body)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/xml")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        script = self.server.script
        path, _, query = self.path.partition("?")
        args = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
        prefix = args.get("prefix", "")
        delimited = args.get("delimiter") == "/"
        with open(self.server.log, "a") as log:
            log.write("%s|%s|%s\n" % (prefix, delimited, args.get("continuation-token", "")))
        headers = {name.lower(): value for name, value in self.headers.items()}
        auth = headers.get("authorization", "")
        fields = dict(part.strip().split("=", 1) for part in
                      auth[len("AWS4-HMAC-SHA256 "):].split(",") if "=" in part)
        credential = fields.get("Credential", "").split("/", 1)
        if (not auth.startswith("AWS4-HMAC-SHA256 ") or len(credential) < 2
                or credential[0] != script["key"]):
            return self.answer(403, error("InvalidAccessKeyId", "The AWS Access Key Id you "
                                          "provided does not exist in our records."))
        signed = fields.get("SignedHeaders", "").split(";")
        if (not credential[1].endswith("/%s/s3/aws4_request" % script["region"])
                or fields.get("Signature") != expected_signature(
                    script, "GET", path, query, headers, signed, headers.get("x-amz-date", ""),
                    credential[1])):
            return self.answer(403, error("SignatureDoesNotMatch", "The request signature we "
                                          "calculated does not match the signature you "
                                          "provided."))
        if "token" in script and headers.get("x-amz-security-token") != script["token"]:
            return self.answer(400, error("InvalidToken", "The provided token is malformed or "
                                          "otherwise invalid."))
        if path.rstrip("/") != "/" + script["bucket"]:
            return self.answer(404, error("NoSuchBucket", "The specified bucket does not "
                                          "exist"))
        for scripted in script.get("answers", []):
            if (scripted["prefix"] in (prefix, "*")
                    and scripted.get("delimited", delimited) == delimited):
                return self.answer(scripted["status"], scripted["body"])
        self.answer(200, listing(script, prefix, delimited, args.get("continuation-token")))


def main():
    with open(sys.argv[1]) as file:
        script = json.load(file)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.script = script
    server.log = sys.argv[2]
    print("PORT", server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
