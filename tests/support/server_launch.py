"""What the scripts that run a packaged FTP server for the tests share: a free loopback port,
and running the server until SIGTERM, with "PORT <n>" printed once it accepts connections."""
import os
import random
import signal
import socket
import subprocess
import sys
import time

# Ports below the kernel's range for the local ends of connections: a port taken from that
# range is free only until a client connection (the tests make thousands at once) is given
# it, which can happen before the server binds it.
LOWEST_PORT = 20000


def ephemeral_range():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as ports:
            first, last = (int(port) for port in ports.read().split()[:2])
            return first, last
    except (OSError, ValueError):
        return 32768, 60999


def free_port():
    first, last = ephemeral_range()
    # Below the range where there is room, else above it (a range that starts low, 10000, say).
    lowest, highest = (LOWEST_PORT, first - 1) if first - 1 > LOWEST_PORT else (last + 1, 65535)
    for _ in range(1000):
        port = random.randint(lowest, highest)
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    sys.exit("no free port outside the ephemeral range")


def readable_by_all(root):
    """Lets every user read the files and folders below root, and reach root."""
    for folder, dirs, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o644)
    parent = os.path.dirname(os.path.abspath(root))
    while parent != "/":
        os.chmod(parent, os.stat(parent).st_mode | 0o011)
        parent = os.path.dirname(parent)


def serve_until_stopped(command, port, work):
    """Starts command in a session of its own and serves until SIGTERM, which ends every
    process it started and removes the folder work."""
    server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              start_new_session=True)

    def stop(*_):
        try:
            os.killpg(server.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        server.wait()
        subprocess.run(["rm", "-rf", work])
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    # A server that ended, or never answers, is said to have failed: a test that went on to a
    # port nobody listens on would fail later, for a reason it cannot name.
    for _ in range(400):
        if server.poll() is not None:
            subprocess.run(["rm", "-rf", work])
            sys.exit("the server ended before it accepted connections: %s" % command[0])
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    else:
        os.killpg(server.pid, signal.SIGTERM)
        subprocess.run(["rm", "-rf", work])
        sys.exit("the server did not accept connections in 20 s: %s" % command[0])
    print("PORT", port, flush=True)
    sys.stdout.close()
    while True:
        signal.pause()
