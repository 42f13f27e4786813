#!/usr/bin/python3
"""A minimal FTP proxy for tests, of the kind that takes "USER name@host[:port]".

Prints "PORT <n>" once it listens on 127.0.0.1. It connects to the named host (loopback only),
logs in there as "name", relays every command and reply, and relays passive data connections
through a listener of its own. Each user line received is appended to the log file, if given.
Usage: ftp_proxy.py [USER_LOG]
"""
import re
import socket
import socketserver
import sys
import threading

user_log = sys.argv[1] if len(sys.argv) > 1 else None


def read_reply(stream):
    """Reads one reply, multi-line replies included; returns its lines."""
    lines = [stream.readline()]
    first = lines[0]
    if len(first) >= 4 and first[3:4] == b"-":
        code = first[:3]
        while True:
            line = stream.readline()
            lines.append(line)
            if not line or (line[:3] == code and line[3:4] == b" "):
                break
    return lines


def pipe(source, target):
    try:
        while True:
            chunk = source.recv(65536)
            if not chunk:
                break
            target.sendall(chunk)
    except OSError:
        pass
    finally:
        for s in (source, target):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class Session(socketserver.StreamRequestHandler):
    def handle(self):
        self.wfile.write(b"220 Test proxy ready\r\n")
        self.wfile.flush()
        line = self.rfile.readline()
        if user_log:
            with open(user_log, "ab") as f:
                f.write(line.rstrip(b"\r\n") + b"\n")
        match = re.match(rb"USER (.*)@([^@:]+)(?::(\d+))?\r?\n$", line)
        if not match or match.group(2) not in (b"127.0.0.1", b"localhost"):
            self.wfile.write(b"530 Proxy login must be user@host\r\n")
            return
        upstream = socket.create_connection((match.group(2).decode(), int(match.group(3) or 21)))
        up_in = upstream.makefile("rb")
        read_reply(up_in)  # the upstream greeting
        upstream.sendall(b"USER " + match.group(1) + b"\r\n")
        threading.Thread(target=self.relay_replies, args=(up_in,), daemon=True).start()
        while True:
            command = self.rfile.readline()
            if not command:
                break
            upstream.sendall(command)
        upstream.close()

    def relay_replies(self, up_in):
        """Forwards the server's replies, pointing passive replies at our own relay."""
        try:
            self.forward_replies(up_in)
        except (OSError, ValueError):
            pass  # either side went away

    def forward_replies(self, up_in):
        for line in iter(up_in.readline, b""):
            if line.startswith(b"229 "):
                port = int(re.search(rb"\|\|\|(\d+)\|", line).group(1))
                line = b"229 Entering Extended Passive Mode (|||%d|)\r\n" % self.relay_data(port)
            elif line.startswith(b"227 "):
                nums = re.search(rb"(\d+),(\d+),(\d+),(\d+),(\d+),(\d+)", line).groups()
                port = self.relay_data(int(nums[4]) * 256 + int(nums[5]))
                line = b"227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n" % (port // 256, port % 256)
            self.wfile.write(line)
            self.wfile.flush()

    def relay_data(self, upstream_port):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)

        def run():
            client, _ = listener.accept()
            listener.close()
            upstream = socket.create_connection(("127.0.0.1", upstream_port))
            threading.Thread(target=pipe, args=(upstream, client), daemon=True).start()
            pipe(client, upstream)

        threading.Thread(target=run, daemon=True).start()
        return listener.getsockname()[1]


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


if __name__ == "__main__":
    server = Server(("127.0.0.1", 0), Session)
    print("PORT", server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()
