"""Where the benchmark's servers and clients run: in network namespaces of the benchmark's own,
either together on that namespace's loopback, or apart in two namespaces joined by a delaying
link (tun_relay.py), which gives a real round-trip time.

Only 127.0.0.1 and the link's own /30 (198.18.0.0/30, the range set aside for benchmarks) are
ever used; the namespaces have no other device and no route out.
"""
import os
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


class Namespaces:
    """Network namespaces of this run, each with its loopback up and a wide range of ephemeral
    ports: a per-folder scan opens a data connection per folder, and thousands of them a minute
    in TIME_WAIT must run out neither this run's ports nor anyone else's. Close it to tear it
    all down; any process still running in them is ended first."""

    server_port = 2121  # the namespaces hold nothing else

    def __init__(self, *kinds):
        tag = "%d" % os.getpid()
        self.names = []
        try:
            for kind in kinds:
                name = "orvanta-bench-%s-%s" % (kind, tag)
                subprocess.run(["ip", "netns", "add", name], check=True)
                self.names.append(name)
                subprocess.run(["ip", "-n", name, "link", "set", "lo", "up"], check=True)
                subprocess.run(["ip", "netns", "exec", name, "tee",
                                "/proc/sys/net/ipv4/ip_local_port_range"], input=b"10000 65000",
                               stdout=subprocess.DEVNULL, check=True)
        except BaseException:
            self.close()
            raise

    def wait_for_port(self, port, timeout=20):
        """Returns the median time of a TCP connect, in milliseconds."""
        result = subprocess.run(self.client_argv([PYTHON, "-c", PROBE, self.server_host,
                                                  str(port), str(timeout)]),
                                capture_output=True, text=True, timeout=timeout + 10)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.strip() or "the server did not start")
        return float(result.stdout)

    def close(self):
        for name in self.names:
            pids = subprocess.run(["ip", "netns", "pids", name], capture_output=True,
                                  text=True).stdout.split()
            for pid in pids:
                try:
                    os.kill(int(pid), 15)
                except ProcessLookupError:
                    pass
        for name in self.names:
            subprocess.run(["ip", "netns", "del", name], check=False)
        self.names = []


class Loopback(Namespaces):
    """Server and clients together in one namespace of this run, on its own 127.0.0.1."""

    rtt_ms = 0
    server_host = "127.0.0.1"

    def __init__(self):
        super().__init__("lo")

    def server_argv(self, argv):
        return ["ip", "netns", "exec", self.names[0], *argv]

    client_argv = server_argv


class DelayedLink(Namespaces):
    """A server namespace and a client namespace, RTT_MS apart through tun_relay.py."""

    server_host = SERVER_ADDR

    def __init__(self, rtt_ms):
        super().__init__("srv", "cli")
        self.rtt_ms = rtt_ms
        self.relay = None
        try:
            self.relay = subprocess.Popen(
                [PYTHON, os.path.join(HERE, "tun_relay.py"), *self.names,
                 "--delay-ms", str(rtt_ms / 2), "--server-addr", SERVER_ADDR,
                 "--client-addr", CLIENT_ADDR],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            if self.relay.stdout.readline().strip() != "READY":
                raise RuntimeError("the delaying link did not come up")
        except BaseException:
            self.close()
            raise

    def server_argv(self, argv):
        return ["ip", "netns", "exec", self.names[0], *argv]

    def client_argv(self, argv):
        return ["ip", "netns", "exec", self.names[1], *argv]

    def close(self):
        if self.relay:
            self.relay.stdin.close()
            try:
                self.relay.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.relay.kill()
                self.relay.wait()
            self.relay = None
        super().close()


def check_support(delayed_link):
    """Says why the benchmark's namespaces (and the delayed link) cannot be had, or None."""
    if os.geteuid() != 0:
        return "it needs root (network namespaces, TUN devices, pure-ftpd)"
    if delayed_link and not os.path.exists("/dev/net/tun"):
        return "/dev/net/tun is missing, so there is no delayed link (run with --rtt 0)"
    probe = "orvanta-bench-probe-%d" % os.getpid()
    if subprocess.run(["ip", "netns", "add", probe], capture_output=True).returncode != 0:
        return "ip netns add failed"
    subprocess.run(["ip", "netns", "del", probe], check=False)
    return None
