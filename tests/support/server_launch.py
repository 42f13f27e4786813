"""What the scripts that run a packaged FTP server for the tests share: a free loopback port,
and running the server until SIGTERM, with "PORT <n>" printed once it accepts connections."""
import os
import signal
import socket
import subprocess
import sys
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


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
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    print("PORT", port, flush=True)
    sys.stdout.close()
    while True:
        signal.pause()
