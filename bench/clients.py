"""The tools the benchmark times, each as a row: its command line, how it gets the password,
and how to read the byte and file totals from its output. `run_once` times one run.
"""
import os
import re
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass

# orvanta-scan ends with this status when it does not know an option given to it.
EXIT_USAGE = 2


@dataclass
class Row:
    label: str
    argv: list
    env: dict
    parse: object  # stdout -> (bytes, files), None for a total it does not give; or None
    connections: int = 0
    ours: bool = False
    reference: bool = False  # the row the others are compared with: orvanta-scan's defaults
    per_folder: bool = False  # orvanta-scan listing one folder per command
    option_row: bool = False  # exits with EXIT_USAGE while its options are not built yet
    check_only: bool = False  # run once to check a total the timed row cannot give
    mode: str = "per folder"  # how the row's tool lists the site


@dataclass
class Result:
    status: str  # "ok", "wrong totals", "failed", "timed out" or "unsupported"
    seconds: float = 0.0
    peak_kb: int = 0
    totals: tuple = None
    detail: str = ""


def parse_orvanta(stdout):
    match = re.search(r"^Total: (\d+) bytes, (\d+) files, (\d+) folders$", stdout, re.M)
    return (int(match[1]), int(match[2])) if match else None


def parse_lftp_bytes(stdout):
    match = re.search(r"^(\d+)\t/$", stdout, re.M)
    return (int(match[1]), None) if match else None


def parse_lftp_files(stdout):
    match = re.search(r"^(\d+)\t/$", stdout, re.M)
    return (None, int(match[1])) if match else None


def parse_rclone(stdout):
    match = re.search(r'"count":(\d+),"bytes":(\d+)', stdout)
    return (int(match[2]), int(match[1])) if match else None


def make_rows(scan_binary, server, home, connections=(1, 4, 8)):
    """Every row timed against one server. `home` is a private HOME for the tools' own files."""
    user, password = server.user, server.login_password

    def mode(recursive=True, stat=True):
        """How orvanta-scan lists this server with these options, as its answers decide."""
        if recursive and server.recursive:
            return "LIST -R"
        return "STAT, pipelined" if stat and server.stat else "LIST per folder"

    site = "%s:%d" % (server.host, server.port)
    base_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_DATA_HOME=os.path.join(home, ".local/share"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"), LC_ALL="C.UTF-8")
    ours_env = dict(base_env, ORVANTA_PASSWORD=password)
    scan = [scan_binary, "--user", user]
    rows = [Row("orvanta-scan (defaults)", scan + [site], ours_env, parse_orvanta, ours=True,
                reference=True, mode=mode())]
    for n in connections:
        rows.append(Row("orvanta-scan --connections %d" % n,
                        scan + ["--connections", str(n), site], ours_env, parse_orvanta, n,
                        ours=True, per_folder=not server.recursive, option_row=True,
                        mode=mode()))
    if server.recursive:
        for n in connections:
            rows.append(Row("orvanta-scan --connections %d --no-recursive" % n,
                            scan + ["--connections", str(n), "--no-recursive", site], ours_env,
                            parse_orvanta, n, ours=True, per_folder=True, option_row=True,
                            mode=mode(recursive=False)))
    # Folder by folder with LIST and a data connection each time, as on a server whose STAT
    # does not list: shown beside the rest, not judged by the goals.
    n = max(connections)
    no_stat = ["--connections", str(n)] + (["--no-recursive"] if server.recursive else [])
    rows.append(Row("orvanta-scan %s --no-stat" % " ".join(no_stat),
                    scan + no_stat + ["--no-stat", site], ours_env, parse_orvanta, n, ours=True,
                    option_row=True, mode=mode(recursive=False, stat=False)))
    # The retry settings bound lftp's own retrying of a failed connection, which is endless by
    # default; they change nothing while the server answers. "du -sb" gives no file count, and a
    # second "du -sF" in the same session costs a round trip per folder, so the count is
    # checked by a run of its own that is reported but not compared.
    lftp = ["lftp", "--norc", "-u", user, "--env-password", "-e"]
    lftp_env = dict(base_env, LFTP_PASSWORD=password)
    retries = "set net:max-retries 2; set net:timeout 60; "
    rows.append(Row("lftp du -sb", lftp + [retries + "du -sb /; quit", "ftp://" + site],
                    lftp_env, parse_lftp_bytes, 1))
    rows.append(Row("lftp du -sF (file count check only)",
                    lftp + [retries + "du -sF /; quit", "ftp://" + site], lftp_env,
                    parse_lftp_files, 1, check_only=True))
    obscured = subprocess.run(["rclone", "obscure", "-"], input=password, capture_output=True,
                              text=True, check=True).stdout.strip()
    rclone_env = dict(base_env, RCLONE_CONFIG=os.path.join(home, "rclone.conf"),
                      RCLONE_FTP_HOST=server.host, RCLONE_FTP_PORT=str(server.port),
                      RCLONE_FTP_USER=user, RCLONE_FTP_PASS=obscured)
    for checkers in (8, 1):
        rows.append(Row("rclone size --checkers %d" % checkers,
                        ["rclone", "size", ":ftp:", "--json", "-q", "--checkers", str(checkers)],
                        rclone_env, parse_rclone, checkers))
    return rows


def end_group(process):
    """Kills the process group of a run, which may have ended on its own just now."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def run_once(row, network, truth, timeout):
    """Runs the row's command once in the client's network and checks its totals."""
    with tempfile.NamedTemporaryFile("r", prefix="peak-", suffix=".txt") as peak:
        argv = network.client_argv(["/usr/bin/time", "-f", "%M", "-o", peak.name, *row.argv])
        start = time.monotonic()
        process = subprocess.Popen(argv, env=row.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True)
        try:
            stdout, stderr = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            end_group(process)
            process.communicate()
            return Result("timed out", timeout, detail="more than %d s" % timeout)
        except BaseException:
            end_group(process)
            process.wait()
            raise
        seconds = time.monotonic() - start
        peak_text = peak.read().strip().splitlines()
    peak_kb = int(peak_text[-1]) if peak_text and peak_text[-1].isdigit() else 0
    if row.option_row and process.returncode == EXIT_USAGE and stderr.startswith("usage:"):
        return Result("unsupported")
    last_error = (stderr.strip().splitlines() or [""])[-1]
    if process.returncode != 0:
        return Result("failed", seconds, peak_kb,
                      detail="exit %d: %s" % (process.returncode, last_error))
    totals = row.parse(stdout)
    expected = (truth["bytes"], truth["files"])
    if not totals or any(got is not None and got != want for got, want in zip(totals, expected)):
        return Result("wrong totals", seconds, peak_kb, totals,
                      "got %s, expected %s" % (totals, expected))
    return Result("ok", seconds, peak_kb, totals)
