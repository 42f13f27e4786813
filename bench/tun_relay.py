#!/usr/bin/python3
"""A point-to-point link with a fixed delay between two network namespaces of the benchmark.

The kernel here has no netem, so the delay is done in user space: this process holds one TUN
device in each namespace and copies every IP packet from one to the other after DELAY_MS.
The two addresses form one /30 that exists only on this link; nothing is routed elsewhere.

Usage: tun_relay.py SERVER_NS CLIENT_NS --delay-ms 10 [--server-addr A] [--client-addr B]
Prints "READY" once both ends are up; runs until its standard input closes or it is signalled,
and the devices vanish with it.
"""
import argparse
import collections
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import time

TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000
MAX_PACKET = 65536
# A link that holds more than this many packets in flight drops the rest, as a real one would.
MAX_QUEUED = 20000
# Reading is bounded per wake-up so that one busy direction cannot starve the other.
MAX_READS_PER_WAKE = 256


def open_tun(name):
    fd = os.open("/dev/net/tun", os.O_RDWR | os.O_NONBLOCK)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    return fd


def place_in_namespace(device, namespace, address, peer):
    run = lambda *args: subprocess.run(["ip", *args], check=True)
    run("link", "set", device, "netns", namespace)
    run("-n", namespace, "link", "set", "lo", "up")
    run("-n", namespace, "addr", "add", address, "peer", peer + "/30", "dev", device)
    # Only the IPv4 pair is used: no IPv6 link-local chatter on the link either.
    subprocess.run(["ip", "netns", "exec", namespace, "tee",
                    "/proc/sys/net/ipv6/conf/%s/disable_ipv6" % device],
                   input=b"1", stdout=subprocess.DEVNULL, check=True)
    run("-n", namespace, "link", "set", device, "up")


def relay(ends, delay, control):
    """Copies packets between the two TUN fds in `ends`, each after `delay` seconds."""
    other = {ends[0]: ends[1], ends[1]: ends[0]}
    queues = {fd: collections.deque() for fd in ends}  # packets due for writing to fd
    while True:
        now = time.monotonic()
        due = [q[0][0] for q in queues.values() if q]
        timeout = max(0.0, min(due) - now) if due else None
        readable, _, _ = select.select([*ends, control], [], [], timeout)
        if control in readable and not os.read(control, 4096):
            return
        now = time.monotonic()
        for fd in ends:
            if fd not in readable:
                continue
            target = queues[other[fd]]
            for _ in range(MAX_READS_PER_WAKE):
                try:
                    packet = os.read(fd, MAX_PACKET)
                except BlockingIOError:
                    break
                if len(target) < MAX_QUEUED:
                    target.append((now + delay, packet))
        now = time.monotonic()
        for fd, queue in queues.items():
            while queue and queue[0][0] <= now:
                try:
                    os.write(fd, queue.popleft()[1])
                except BlockingIOError:
                    break  # the device's own queue is full: the packet is lost, as on a wire


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server_ns")
    parser.add_argument("client_ns")
    parser.add_argument("--delay-ms", type=float, required=True)
    parser.add_argument("--server-addr", default="198.18.0.1")
    parser.add_argument("--client-addr", default="198.18.0.2")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # Ctrl-C reaches the whole terminal group; the benchmark ends this link when it is done.
    signal.signal(signal.SIGINT, signal.SIG_IGN)

    tag = str(os.getpid())
    server_dev, client_dev = "orvs" + tag, "orvc" + tag
    server_fd, client_fd = open_tun(server_dev), open_tun(client_dev)
    place_in_namespace(server_dev, args.server_ns, args.server_addr, args.client_addr)
    place_in_namespace(client_dev, args.client_ns, args.client_addr, args.server_addr)
    print("READY", flush=True)
    relay((server_fd, client_fd), args.delay_ms / 1000.0, sys.stdin.fileno())


if __name__ == "__main__":
    main()
