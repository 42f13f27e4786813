#!/usr/bin/python3
"""An SFTP server (version 3, on standard input and output, as sshd runs a subsystem) whose
every folder never ends: each READDIR is answered with another NAME packet of files, so that a
client must bound what one listing may hold. Answers OPENDIR, READDIR and CLOSE; refuses the
rest with an SSH_FX_OP_UNSUPPORTED status.
"""
import struct
import sys

INIT, VERSION, CLOSE, OPENDIR, READDIR = 1, 2, 4, 11, 12
STATUS, HANDLE, NAME = 101, 102, 104
FILES_A_PACKET = 500


def string(data):
    return struct.pack(">I", len(data)) + data


def packet(kind, payload):
    return struct.pack(">IB", len(payload) + 1, kind) + payload


def main():
    stdin, stdout = sys.stdin.buffer, sys.stdout.buffer
    # Names of 200 bytes, each file 1 byte with its permissions: the same packet every time
    # but for the request id in front.
    entry = b"".join(string(b"f%05d" % i + b"x" * 194) + string(b"") +
                     struct.pack(">IQI", 0x5, 1, 0o100644) for i in range(FILES_A_PACKET))
    names = struct.pack(">I", FILES_A_PACKET) + entry
    while True:
        header = stdin.read(5)
        if len(header) < 5:
            return
        length, kind = struct.unpack(">IB", header)
        body = stdin.read(length - 1)
        if kind == INIT:
            stdout.write(packet(VERSION, struct.pack(">I", 3)))
        else:
            request = body[:4]
            if kind == OPENDIR:
                stdout.write(packet(HANDLE, request + string(b"folder")))
            elif kind == READDIR:
                stdout.write(packet(NAME, request + names))
            else:
                code = 0 if kind == CLOSE else 8
                stdout.write(packet(STATUS, request + struct.pack(">I", code) + string(b"") +
                                    string(b"")))
        stdout.flush()


if __name__ == "__main__":
    main()
