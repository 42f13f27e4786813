#!/usr/bin/python3
"""Times orvanta-scan against lftp and rclone on generated sites served by real FTP, FTPS and
SFTP servers, on loopback and over a link with a real round-trip time, and measures its memory
per entry.

Usage: bench.py SCAN_BINARY [--quick] [--memory] [--sites small,medium,dotfiles,...]
                [--rtt 0,20] [--servers pure-ftpd,pyftpdlib,...,sshd] [--runs N]
                [--slow-runs N] [--out FILE] [--rows TEXT,TEXT] [--plain-names]
                [--second-binary LABEL=PATH]
Run it through run.sh, which installs what it needs and builds orvanta-scan first.
"""
import argparse
import datetime
import fcntl
import json
import os
import platform
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import clients
import network
import report
from servers import SERVERS, PureFtpd

HERE = os.path.dirname(os.path.abspath(__file__))

# The generated sites: random ones of these sizes, depth up to 6, and the shapes of
# site_shapes.py (hidden entries; 600 chains 25 deep; one folder of 5,000 subfolders; a hosting
# account's web site of 75,000 files).
SITES = {
    "small": dict(folders=200, files=2000, seed=1),
    "medium": dict(folders=2000, files=30000, seed=2),
    "memory": dict(folders=20000, files=200000, seed=3),
    "dotfiles": dict(shape="dotfiles"),
    "bushy": dict(shape="bushy"),
    "wide": dict(shape="wide"),
    "hosting": dict(shape="hosting"),
}
# A row whose first run takes longer than this is repeated only `slow_runs` times in all.
SLOW_RUN_SECONDS = 20
# Any single run that takes longer than this is ended and reported as timed out.
RUN_TIMEOUT_SECONDS = 1200
# Held for the whole run: a second run at the same time stops at once instead of skewing it.
LOCK_FILE = "/run/orvanta-bench.lock"


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("scan_binary")
    parser.add_argument("--quick", action="store_true",
                        help="the small site only, fewer runs: a few minutes")
    parser.add_argument("--memory", action="store_true",
                        help="only the memory per entry, on a site of 220,000 entries")
    parser.add_argument("--sites", default="small,medium")
    parser.add_argument("--rtt", default="0,20", help="round-trip times in ms, comma-separated")
    parser.add_argument("--servers", default=",".join(SERVERS))
    parser.add_argument("--runs", type=int, default=5, help="runs of a fast row")
    parser.add_argument("--slow-runs", type=int, default=3, help="runs of a slow row")
    parser.add_argument("--out", help="also write the report to this file")
    parser.add_argument("--rows", help="time only the rows whose label holds one of these "
                        "comma-separated texts (the defaults row is always timed)")
    parser.add_argument("--plain-names", action="store_true",
                        help="sites without the names that trip parsers: rclone 1.60 lists "
                        "vsftpd's folder \"-R\" without end")
    parser.add_argument("--second-binary", metavar="LABEL=PATH",
                        help="also time the defaults of this orvanta-scan, in a row labelled "
                        "\"orvanta-scan LABEL (defaults)\", beside the first one's")
    args = parser.parse_args()
    if args.second_binary:
        label, _, path = args.second_binary.partition("=")
        if not label or not path:
            parser.error("--second-binary takes LABEL=PATH")
        args.second_binary = (label, os.path.abspath(path))
    unknown = set(args.sites.split(",")) - set(SITES)
    if unknown:
        parser.error("no such site: %s (the sites: %s)" % (", ".join(sorted(unknown)),
                                                           ", ".join(SITES)))
    if args.quick:
        args.sites, args.runs, args.slow_runs = "small", 3, 1
    return args


class Output:
    """Prints as it goes, and keeps the text for --out."""

    def __init__(self, path):
        self.path = path
        self.text = []

    def __call__(self, text=""):
        print(text, flush=True)
        self.text.append(text)

    def save(self):
        if self.path:
            with open(self.path, "w") as out:
                out.write("\n".join(self.text) + "\n")


def tool_version(argv, line=0):
    try:
        out = subprocess.run(argv, capture_output=True, text=True, timeout=20)
        return (out.stdout or out.stderr).splitlines()[line].strip()
    except (OSError, IndexError, subprocess.TimeoutExpired):
        return "unknown"


def binary_line(name, binary):
    """Names a binary with the commit of the work tree it was built in."""
    revision = tool_version(["git", "-C", os.path.dirname(os.path.abspath(binary)), "describe",
                             "--always", "--dirty"])
    return "%s: %s (git %s)" % (name, binary, revision)


def machine_lines(args):
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.processor())
    debian = open("/etc/debian_version").read().strip() if os.path.exists(
        "/etc/debian_version") else "?"
    second = ([binary_line("orvanta-scan " + args.second_binary[0], args.second_binary[1])]
              if args.second_binary else [])
    load = os.getloadavg()
    return [
        "date: %s" % datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z"),
        "machine: %s, %d cores, %.0f GiB, Debian %s, Linux %s" % (
            cpu, os.cpu_count(), os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE") / 2**30,
            debian, platform.release()),
        "load at the start (other jobs on the machine): %.2f %.2f %.2f" % load,
        binary_line("orvanta-scan", args.scan_binary), *second,
        "tools: " + ", ".join(tool_version(["dpkg-query", "-W", "-f", "${Package} ${Version}",
                                            package])
                              for package in ("lftp", "rclone", "pure-ftpd",
                                              "python3-pyftpdlib", "openssh-server",
                                              "libssl3")),
    ]


def make_site(workdir, name, odd_names=True):
    """Makes the site and returns its folder and its totals as find counts them, which the
    generator's own count must match."""
    site = SITES[name]
    root = os.path.join(workdir, "site-" + name)
    argv = [network.PYTHON, os.path.join(HERE, "make_site.py"), root]
    if "shape" in site:
        argv += ["--shape", site["shape"]]
    else:
        argv += ["--folders", str(site["folders"]), "--files", str(site["files"]),
                 "--seed", str(site["seed"])] + (["--odd-names"] if odd_names else [])
    claimed = json.loads(subprocess.run(argv, capture_output=True, text=True,
                                        check=True).stdout)
    truth = counted_by_find(root)
    if truth != claimed:
        sys.exit("make_site.py counts %s, find %s: the generator is wrong" % (claimed, truth))
    return root, truth


def counted_by_find(root):
    """Bytes and number of the files below `root`, its folders and their deepest level: every
    entry, those whose names begin with a dot too."""
    listing = subprocess.run(["find", root, "-mindepth", "1", "-printf", r"%y %s %d\n"],
                             capture_output=True, text=True, check=True).stdout
    truth = {"bytes": 0, "files": 0, "folders": 0, "depth": 0}
    for line in listing.splitlines():
        kind, size, depth = line.split()
        if kind == "d":
            truth["folders"] += 1
            truth["depth"] = max(truth["depth"], int(depth))
        else:
            truth["files"] += 1
            truth["bytes"] += int(size)
    return truth


def measure(rows, link, truth, runs, slow_runs):
    """Runs the rows in turns (one run of each per turn, so that drift hits all alike)."""
    results = {id(row): [] for row in rows}
    wanted = {id(row): runs for row in rows}
    for _ in range(max(runs, slow_runs)):
        for row in rows:
            done = results[id(row)]
            if len(done) >= wanted[id(row)]:
                continue
            result = clients.run_once(row, link, truth, RUN_TIMEOUT_SECONDS)
            done.append(result)
            if result.status not in report.TIMED:
                wanted[id(row)] = len(done)  # a failure is not repeated
            elif row.check_only:
                wanted[id(row)] = 1
            elif len(done) == 1 and result.seconds > SLOW_RUN_SECONDS:
                wanted[id(row)] = slow_runs
    return [report.RowStats(row, results[id(row)]) for row in rows]


def bench_speed(args, workdir, out, password):
    links = {}
    home = os.path.join(workdir, "home")
    try:
        for site in args.sites.split(","):
            root, truth = make_site(workdir, site, not args.plain_names)
            listings = truth["folders"] + 1  # the start folder is listed too
            for rtt in (int(value) for value in args.rtt.split(",")):
                if rtt not in links:
                    links[rtt] = network.DelayedLink(rtt) if rtt else network.Loopback()
                link = links[rtt]
                defaults = {}  # each server's median of orvanta-scan's defaults
                for server_name in args.servers.split(","):
                    with SERVERS[server_name](root, link, workdir, password) as server:
                        rows = clients.make_rows(args.scan_binary, server, home,
                                                 second=args.second_binary)
                        if args.rows:
                            wanted = args.rows.split(",")
                            rows = [r for r in rows if r.reference or r.second_binary
                                    or any(w in r.label for w in wanted)]
                        stats = measure(rows, link, truth, args.runs, args.slow_runs)
                    where = ("loopback, RTT 0" if not rtt else "RTT %d ms (TCP connect %.1f ms)"
                             % (rtt, server.connect_ms))
                    title = "%s site (%d folders, %d files, %d bytes) | %s | %s" % (
                        site, truth["folders"], truth["files"], truth["bytes"], server_name,
                        where)
                    lines = [report.depth_bound_line(truth["depth"], rtt)] if rtt else []
                    if rtt and server.scheme not in ("sftp", "dav"):  # in FTP's round trips
                        lines.insert(0, report.lower_bound_line(listings, rtt))
                    lines += report.goal_lines(stats, server, listings, truth["depth"], rtt)
                    depth_bound = report.depth_bound_seconds(truth["depth"], rtt)
                    out(report.format_table(title, stats, lines, depth_bound))
                    defaults[server_name] = report.defaults_median(stats)
                for line in report.ftps_goal_lines(
                        "%s site | %s" % (site, "RTT %d ms" % rtt if rtt else "loopback, RTT 0"),
                        [SERVERS[name] for name in args.servers.split(",")], defaults, rtt):
                    out(line)
    finally:
        for link in links.values():
            link.close()


def bench_memory(args, workdir, out, password):
    """Peak memory of orvanta-scan over the number of entries of a large site."""
    link = network.Loopback()
    try:
        memory_table(args, workdir, out, password, link)
    finally:
        link.close()


def memory_table(args, workdir, out, password, link):
    home = os.path.join(workdir, "home")
    empty = os.path.join(workdir, "site-empty")
    os.makedirs(empty)
    with PureFtpd(empty, link, workdir, password) as server:
        rows = clients.make_rows(args.scan_binary, server, home, connections=(4,))
        base = clients.run_once(rows[0], link, {"bytes": 0, "files": 0}, RUN_TIMEOUT_SECONDS)
    root, truth = make_site(workdir, "memory")
    entries = truth["files"] + truth["folders"]
    with PureFtpd(root, link, workdir, password) as server:
        rows = clients.make_rows(args.scan_binary, server, home, connections=(4,))
        ours = [row for row in rows if row.ours]
        stats = measure(ours, link, truth, args.slow_runs, args.slow_runs)
    out("")
    out("== memory: %d entries (%d files, %d folders), pure-ftpd on loopback ==" % (
        entries, truth["files"], truth["folders"]))
    out("baseline: orvanta-scan of an empty site peaks at %.1f MB%s" % (
        base.peak_kb / 1024.0, "" if base.status == "ok" else " (%s: %s)" % (base.status,
                                                                               base.detail)))
    out("%-44s %9s %8s %8s %15s  %s" % ("row", "median s", "peak MB", "B/entry",
                                         "B/entry - base", "totals"))
    for s in stats:
        if s.status == "unsupported" or s.peak_mb is None:
            out("%-44s %s" % (s.row.label, s.status))
            continue
        per_entry = s.peak_mb * 2**20 / entries
        net = (s.peak_mb * 1024 - base.peak_kb) * 1024 / entries
        check = "ok" if s.status == "ok" else "%s: %s" % (s.status.upper(), s.detail)
        out("%-44s %9.2f %8.1f %8.0f %15.0f  %s" % (s.row.label, s.median, s.peak_mb,
                                                     per_entry, net, check))
    out("goal: at most 150 bytes per entry (peak memory / entries)")


def main():
    args = parse_arguments()
    needs_link = not args.memory and any(int(v) for v in args.rtt.split(","))
    problem = network.check_support(needs_link)
    if problem:
        sys.exit("bench.py cannot run here: " + problem)
    lock = open(LOCK_FILE, "a")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("another benchmark run is under way (it holds %s): two at once would time "
                 "each other's load; try again when it is done" % LOCK_FILE)
    # SIGTERM and SIGHUP unwind like Ctrl-C, so that every server and namespace is removed.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.default_int_handler)

    out = Output(args.out)
    workdir = tempfile.mkdtemp(prefix="orvanta-bench-")
    os.chmod(workdir, 0o755)  # the servers read the sites as an unprivileged user
    password = secrets.token_urlsafe(18)
    started = time.monotonic()
    try:
        for line in machine_lines(args):
            out(line)
        if needs_link:
            out("latency: server and clients in two network namespaces of this run, linked "
                "%s <-> %s by tun_relay.py" % (network.SERVER_ADDR, network.CLIENT_ADDR))
        if args.memory:
            bench_memory(args, workdir, out, password)
        else:
            bench_speed(args, workdir, out, password)
        out("")
        out("benchmark took %.0f s" % (time.monotonic() - started))
    except KeyboardInterrupt:
        out("interrupted; servers and namespaces removed")
        return 130
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
        out.save()
    return 0


if __name__ == "__main__":
    sys.exit(main())
