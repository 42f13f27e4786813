"""Where the benchmark's servers and clients run: on loopback, or in two network namespaces of
the benchmark's own joined by a delaying link (tun_relay.py), which gives a real round-trip time.

Only 127.0.0.1 and the link's own /30 (198.18.0.0/30, the range set aside for benchmarks) are
ever used; the namespaces have no other device and no route out.
"""
import os
import socket
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
SERVER_ADDR = "198.18.0.1"
CLIENT_ADDR = "198.18.0.2"

# Waits in the client's network until HOST:PORT accepts a connection; then prints the median
# time of five TCP connects, in milliseconds: the round trip as the clients see it.
PROBE = """
import socket, statistics, sys, time
deadline = time.monotonic() + float(sys.argv[3])
def connect_ms():
    start = time.monotonic()
    socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=2).close()
    return (time.monotonic() - start) * 1000
while True:
    try:
        connect_ms()
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("nothing listens on %s:%s" % (sys.argv[1], sys.argv[2]))
        time.sleep(0.05)
print("%.2f" % statistics.median(connect_ms() for _ in range(5)))
"""


class Loopback:
    """Server and clients in this network namespace, on 127.0.0.1."""

    rtt_ms = 0
    server_host = "127.0.0.1"

    def server_argv(self, argv):
        return argv

    def client_argv(self, argv):
        return argv

    def free_port(self):
        with socket.socket() as probe:
            probe.bind((self.server_host, 0))
            return probe.getsockname()[1]

    def wait_for_port(self, port, timeout=20):
        """Returns the median time of a TCP connect, in milliseconds."""
        result = subprocess.run(self.client_argv([PYTHON, "-c", PROBE, self.server_host,
                                                  str(port), str(timeout)]),
                                capture_output=True, text=True, timeout=timeout + 10)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.strip() or "the server did not start")
        return float(result.stdout)

    def close(self):
        pass


class DelayedLink(Loopback):
    """A server namespace and a client namespace, RTT_MS apart. Close it to tear it all down;
    any process still running in either namespace is ended first."""

    server_host = SERVER_ADDR

    def __init__(self, rtt_ms):
        self.rtt_ms = rtt_ms
        tag = "%d" % os.getpid()
        self.server_ns = "orvanta-bench-srv-" + tag
        self.client_ns = "orvanta-bench-cli-" + tag
        self.relay = None
        self.namespaces = []
        try:
            for name in (self.server_ns, self.client_ns):
                subprocess.run(["ip", "netns", "add", name], check=True)
                self.namespaces.append(name)
            self.relay = subprocess.Popen(
                [PYTHON, os.path.join(HERE, "tun_relay.py"), self.server_ns, self.client_ns,
                 "--delay-ms", str(rtt_ms / 2), "--server-addr", SERVER_ADDR,
                 "--client-addr", CLIENT_ADDR],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            if self.relay.stdout.readline().strip() != "READY":
                raise RuntimeError("the delaying link did not come up")
        except BaseException:
            self.close()
            raise

    def server_argv(self, argv):
        return ["ip", "netns", "exec", self.server_ns, *argv]

    def client_argv(self, argv):
        return ["ip", "netns", "exec", self.client_ns, *argv]

    def free_port(self):
        return 2121  # the server namespace holds nothing else

    def close(self):
        for name in self.namespaces:
            pids = subprocess.run(["ip", "netns", "pids", name], capture_output=True,
                                  text=True).stdout.split()
            for pid in pids:
                try:
                    os.kill(int(pid), 15)
                except ProcessLookupError:
                    pass
        if self.relay:
            self.relay.stdin.close()
            try:
                self.relay.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.relay.kill()
                self.relay.wait()
            self.relay = None
        for name in self.namespaces:
            subprocess.run(["ip", "netns", "del", name], check=False)
        self.namespaces = []


def check_latency_support():
    """Says why the delayed link cannot be had here, or returns None."""
    if os.geteuid() != 0:
        return "the latency mode needs root (network namespaces and TUN devices)"
    if not os.path.exists("/dev/net/tun"):
        return "/dev/net/tun is missing"
    probe = "orvanta-bench-probe-%d" % os.getpid()
    if subprocess.run(["ip", "netns", "add", probe], capture_output=True).returncode != 0:
        return "ip netns add failed"
    subprocess.run(["ip", "netns", "del", probe], check=False)
    return None

