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

from servers import S3_BUCKET

# orvanta-scan ends with this status when it does not know an option given to it.
EXIT_USAGE = 2
# ... and with this one when some folder could not be read whole; a folder whose listing the
# server cut short is named on standard error in a line of its own.
EXIT_UNREADABLE = 3
CUT_LINE = re.compile(r"^The server cut the listing of (.*) short: ", re.M)


@dataclass
class Row:
    label: str
    argv: list
    env: dict
    parse: object  # stdout -> (bytes, files), None for a total it does not give; or None
    connections: int = 0
    ours: bool = False
    reference: bool = False  # the row the others are compared with: orvanta-scan's defaults
    second_binary: bool = False  # the defaults of the binary compared with (--second-binary)
    per_folder: bool = False  # orvanta-scan listing one folder per command
    option_row: bool = False  # exits with EXIT_USAGE while its options are not built yet
    check_only: bool = False  # run once to check a total the timed row cannot give
    mode: str = "per folder"  # how the row's tool lists the site


@dataclass
class Result:
    # "ok", "cut, marked" (short of the truth, with every cut folder named), "wrong totals",
    # "failed", "timed out" or "unsupported"
    status: str
    seconds: float = 0.0
    peak_kb: int = 0
    totals: tuple = None
    detail: str = ""


def parse_orvanta(stdout):
    match = re.search(r"^Total: (\d+) bytes, (\d+) files, (\d+) folders$", stdout, re.M)
    return (int(match[1]), int(match[2])) if match else None


def parse_lftp(folder, counts_files=False):
    """Reads the number of lftp's "du -sb FOLDER" (bytes) or "du -sF FOLDER" (files), printed
    as "<number>\tFOLDER"."""
    line = re.compile(r"^(\d+)\t%s$" % re.escape(folder), re.M)

    def parse(stdout):
        match = line.search(stdout)
        if not match:
            return None
        return (None, int(match[1])) if counts_files else (int(match[1]), None)
    return parse


def parse_rclone(stdout):
    match = re.search(r'"count":(\d+),"bytes":(\d+)', stdout)
    return (int(match[2]), int(match[1])) if match else None


def make_rows(scan_binary, server, home, connections=(1, 4, 8), second=None):
    """Every row timed against one server. `home` is a private HOME for the tools' own files;
    `second`, a (label, binary) pair, adds a row of that binary's defaults."""
    # No ssh agent: every SSH client logs in with the run's key alone.
    base_env = {name: value for name, value in os.environ.items() if name != "SSH_AUTH_SOCK"}
    base_env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_DATA_HOME=os.path.join(home, ".local/share"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"), LC_ALL="C.UTF-8")
    if server.scheme == "sftp":
        rows = sftp_rows(scan_binary, server, home, base_env, connections)
    elif server.scheme == "dav":
        rows = dav_rows(scan_binary, server, home, base_env, connections)
    elif server.scheme == "s3":
        rows = s3_rows(scan_binary, server, home, base_env)
    else:
        rows = ftp_rows(scan_binary, server, home, base_env, connections)
    if second:
        label, binary = second
        defaults = rows[0]
        rows.insert(1, Row("orvanta-scan %s (defaults)" % label,
                           [binary] + defaults.argv[1:], defaults.env, parse_orvanta, ours=True,
                           second_binary=True, mode=defaults.mode))
    return rows


def ftp_rows(scan_binary, server, home, base_env, connections):
    """Rows over FTP, or over FTPS when the server requires TLS: the same options each time."""
    user, password = server.user, server.login_password

    def mode(recursive=True, stat=True):
        """How orvanta-scan lists this server with these options, as its answers decide."""
        if recursive and server.recursive:
            return "LIST -R"
        return "STAT, pipelined" if stat and server.stat else "LIST per folder"

    address = "%s:%d" % (server.host, server.port)
    site = "%s://%s/" % (server.scheme, address) if server.tls else address
    ours_env = dict(base_env, ORVANTA_PASSWORD=password)
    scan = [scan_binary, "--user", user] + (["--trust", server.trust] if server.trust else [])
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
    # checked by a run of its own that is reported but not compared. Over FTPS lftp takes the
    # self-signed certificate without a check, as rclone does below.
    lftp = ["lftp", "--norc", "-u", user, "--env-password", "-e"]
    lftp_env = dict(base_env, LFTP_PASSWORD=password)
    settings = "set net:max-retries 2; set net:timeout 60; "
    if server.hides_dot_files:
        settings += "set ftp:list-options -a; "
    if server.tls:
        settings += ("set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                     "set ssl:verify-certificate no; ")
    url = ("ftps://" if server.scheme == "ftps" else "ftp://") + address
    rows.append(Row("lftp du -sb", lftp + [settings + "du -sb /; quit", url],
                    lftp_env, parse_lftp("/"), 1))
    rows.append(Row("lftp du -sF (file count check only)",
                    lftp + [settings + "du -sF /; quit", url], lftp_env,
                    parse_lftp("/", counts_files=True), 1, check_only=True))
    obscured = subprocess.run(["rclone", "obscure", "-"], input=password, capture_output=True,
                              text=True, check=True).stdout.strip()
    rclone_env = dict(base_env, RCLONE_CONFIG=os.path.join(home, "rclone.conf"),
                      RCLONE_FTP_HOST=server.host, RCLONE_FTP_PORT=str(server.port),
                      RCLONE_FTP_USER=user, RCLONE_FTP_PASS=obscured)
    if server.hides_dot_files:
        rclone_env.update(RCLONE_FTP_FORCE_LIST_HIDDEN="true")
    if server.tls:
        rclone_env.update(RCLONE_FTP_NO_CHECK_CERTIFICATE="true", **{
            "RCLONE_FTP_TLS" if server.scheme == "ftps" else "RCLONE_FTP_EXPLICIT_TLS": "true"})
        if not server.rclone_tls13:
            rclone_env.update(RCLONE_FTP_DISABLE_TLS13="true")
    for checkers in (8, 1):
        rows.append(Row("rclone size --checkers %d" % checkers,
                        ["rclone", "size", ":ftp:", "--json", "-q", "--checkers", str(checkers)],
                        rclone_env, parse_rclone, checkers))
    return rows


def sftp_rows(scan_binary, server, home, base_env, connections):
    """Rows over SFTP, logged in as root with the run's key, from the site's folder down."""
    folder = server.root
    site = "sftp://%s@%s:%d%s" % (server.user, server.host, server.port, folder)
    scan = [scan_binary, "--key", server.key_file, "--trust", server.trust]
    rows = [Row("orvanta-scan (defaults)", scan + [site], base_env, parse_orvanta, ours=True,
                reference=True, mode="find"),
            Row("orvanta-scan --no-recursive", scan + ["--no-recursive", site], base_env,
                parse_orvanta, ours=True, mode="SFTP per folder")]
    for n in connections:
        rows.append(Row("orvanta-scan --connections %d --no-recursive" % n,
                        scan + ["--connections", str(n), "--no-recursive", site], base_env,
                        parse_orvanta, n, ours=True, mode="SFTP per folder"))
    # lftp runs ssh itself; it checks the server's key against the run's known_hosts.
    ssh = ("ssh -a -x -i %s -o IdentitiesOnly=yes -o BatchMode=yes -o UserKnownHostsFile=%s "
           "-o StrictHostKeyChecking=yes" % (server.key_file, server.known_hosts))
    lftp = ["lftp", "--norc", "-u", server.user + ",", "-e"]
    settings = 'set net:max-retries 2; set net:timeout 60; set sftp:connect-program "%s"; ' % ssh
    url = "sftp://%s:%d" % (server.host, server.port)
    rows.append(Row("lftp du -sb", lftp + [settings + "du -sb %s; quit" % folder, url],
                    base_env, parse_lftp(folder), 1))
    rows.append(Row("lftp du -sF (file count check only)",
                    lftp + [settings + "du -sF %s; quit" % folder, url], base_env,
                    parse_lftp(folder, counts_files=True), 1, check_only=True))
    rclone_env = dict(base_env, RCLONE_CONFIG=os.path.join(home, "rclone.conf"),
                      RCLONE_SFTP_HOST=server.host, RCLONE_SFTP_PORT=str(server.port),
                      RCLONE_SFTP_USER=server.user, RCLONE_SFTP_KEY_FILE=server.key_file,
                      RCLONE_SFTP_KNOWN_HOSTS_FILE=server.known_hosts)
    for checkers in (8, 1):
        rows.append(Row("rclone size --checkers %d" % checkers,
                        ["rclone", "size", ":sftp:" + folder, "--json", "-q", "--checkers",
                         str(checkers)], rclone_env, parse_rclone, checkers))
    return rows


def dav_rows(scan_binary, server, home, base_env, connections):
    """Rows over WebDAV: one PROPFIND per folder, or one of Depth: infinity where the server
    answers it; lftp is left out, as it lists WebDAV folders one at a time."""
    login = server.user + "@" if server.user else ""
    site = "dav://%s%s:%d%s" % (login, server.host, server.port, server.dav_path)
    ours_env = dict(base_env, ORVANTA_PASSWORD=server.login_password)
    mode = "Depth: infinity" if server.recursive else "PROPFIND per folder"
    rows = [Row("orvanta-scan (defaults)", [scan_binary, site], ours_env, parse_orvanta,
                ours=True, reference=True, mode=mode)]
    for n in connections:
        rows.append(Row("orvanta-scan --connections %d --no-recursive" % n,
                        [scan_binary, "--connections", str(n), "--no-recursive", site], ours_env,
                        parse_orvanta, n, ours=True, per_folder=True, mode="PROPFIND per folder"))
    rclone_env = dict(base_env, RCLONE_CONFIG=os.path.join(home, "rclone.conf"),
                      RCLONE_WEBDAV_URL="http://%s:%d%s" % (server.host, server.port,
                                                            server.dav_path),
                      RCLONE_WEBDAV_VENDOR="other")
    if server.user:
        obscured = subprocess.run(["rclone", "obscure", "-"], input=server.login_password,
                                  capture_output=True, text=True, check=True).stdout.strip()
        rclone_env.update(RCLONE_WEBDAV_USER=server.user, RCLONE_WEBDAV_PASS=obscured)
    for checkers in (8, 1):
        rows.append(Row("rclone size --checkers %d" % checkers,
                        ["rclone", "size", ":webdav:", "--json", "-q", "--checkers",
                         str(checkers)], rclone_env, parse_rclone, checkers))
    return rows


def s3_rows(scan_binary, server, home, base_env):
    """Rows over S3: the keys and the endpoint in the AWS variables for orvanta-scan, in
    rclone's own for rclone; rclone with --fast-list (pages of the whole bucket) and without
    (a listing per folder)."""
    endpoint = "http://%s:%d" % (server.host, server.port)
    site = "s3://%s/" % S3_BUCKET
    ours_env = dict(base_env, AWS_ENDPOINT_URL=endpoint, AWS_ACCESS_KEY_ID=server.key,
                    AWS_SECRET_ACCESS_KEY=server.key)
    rows = [Row("orvanta-scan (defaults)", [scan_binary, site], ours_env, parse_orvanta,
                ours=True, reference=True, mode="streams per prefix"),
            Row("orvanta-scan --no-recursive", [scan_binary, "--no-recursive", site], ours_env,
                parse_orvanta, ours=True, mode="S3 per folder")]
    # rclone 1.60's AWS library fails at start with AWS_CA_BUNDLE set ("unsupported
    # transport"), which some machines set for every tool; the endpoint is plain HTTP anyway.
    rclone_env = dict({k: v for k, v in base_env.items() if k != "AWS_CA_BUNDLE"},
                      RCLONE_CONFIG=os.path.join(home, "rclone.conf"), RCLONE_S3_PROVIDER="Other",
                      RCLONE_S3_ENDPOINT=endpoint, RCLONE_S3_ACCESS_KEY_ID=server.key,
                      RCLONE_S3_SECRET_ACCESS_KEY=server.key)
    rclone = ["rclone", "size", ":s3:" + S3_BUCKET, "--json", "-q"]
    rows.append(Row("rclone size --fast-list", rclone + ["--fast-list"], rclone_env,
                    parse_rclone, 1, mode="whole bucket"))
    rows.append(Row("rclone size --checkers 8", rclone + ["--checkers", "8"], rclone_env,
                    parse_rclone, 8))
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
    cut = (CUT_LINE.findall(stderr) if process.returncode == EXIT_UNREADABLE and row.ours
           and "could not be read" not in stderr else [])
    if process.returncode != 0 and not cut:
        return Result("failed", seconds, peak_kb,
                      detail="exit %d: %s" % (process.returncode, last_error))
    totals = row.parse(stdout)
    expected = (truth["bytes"], truth["files"])
    if cut and totals and all(got <= want for got, want in zip(totals, expected)):
        return Result("cut, marked", seconds, peak_kb, totals, "%d folder%s named, first %s" % (
            len(cut), "" if len(cut) == 1 else "s", cut[0]))
    if not totals or any(got is not None and got != want for got, want in zip(totals, expected)):
        return Result("wrong totals", seconds, peak_kb, totals,
                      "got %s, expected %s%s" % (totals, expected,
                                                ", exit %d" % process.returncode if cut else ""))
    return Result("ok", seconds, peak_kb, totals)
