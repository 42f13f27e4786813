"""The benchmark's table: medians of each row's runs, each time as a ratio to orvanta-scan's
defaults, peak memory, the totals check, the round-trip lower bound and the goals.
"""
import math
import statistics

# What one folder listing with LIST costs on a connection that is already logged in: CWD,
# EPSV, and LIST with its 150 and 226 replies (the listing travels between those two). A
# listing with "STAT ." on the control connection takes one.
ROUND_TRIPS_PER_LISTING = 3

# The goals, as (our time / their time) at most; the lower-bound goal as (our time / bound).
# They are set for a link with a round-trip time (20 ms): on loopback the same ratios are
# printed for information only, since there the servers' own speed decides most of them.
GOAL_PER_FOLDER_VS_RCLONE = 0.8
GOAL_VS_LFTP = 0.1
GOAL_VS_LOWER_BOUND = 1.3
# Listing with STAT (or LIST -R) takes as many round trips as the tree is deep: the defaults are
# judged by the depth bound, (deepest level + 1) x RTT, and by rclone where STAT lists nothing.
GOAL_STAT_VS_RCLONE8 = 0.05
GOAL_NEITHER_VS_RCLONE8 = 0.5
GOAL_VS_DEPTH_BOUND = 3.0
# Over SFTP: the defaults (the tree from one find on the server) and SFTP listing alone
# (--no-recursive), each against rclone with 8 checkers.
GOAL_SFTP_FIND_VS_RCLONE8 = 0.1
GOAL_SFTP_LISTING_VS_RCLONE8 = 0.5
# Over WebDAV, against rclone with 8 checkers: one PROPFIND of Depth: infinity where the server
# answers it, and Depth: 1 alone (many folders in flight) where it does not.
GOAL_DAV_INFINITY_VS_RCLONE8 = 0.05
GOAL_DAV_LISTING_VS_RCLONE8 = 0.2
# The same scan (defaults) over FTPS against plain FTP on the same server.
GOAL_FTPS_VS_FTP = 1.2
# Over S3: the defaults (a stream of pages per top-level prefix, many at once) against rclone's
# pages of the whole bucket one after the other.
GOAL_S3_VS_RCLONE_FAST_LIST = 0.5


def depth_bound_seconds(depth, rtt_ms):
    return (depth + 1) * rtt_ms / 1000.0


def lower_bound_seconds(listings, connections, rtt_ms):
    return math.ceil(listings / connections) * ROUND_TRIPS_PER_LISTING * rtt_ms / 1000.0


# The results whose time counts: a listing cut short by the server and marked by the scan is
# its answer to that server, as right as the server lets it be.
TIMED = ("ok", "cut, marked", "wrong totals")
ACCEPTED = ("ok", "cut, marked")


class RowStats:
    def __init__(self, row, results):
        self.row = row
        self.results = results
        good = [r for r in results if r.status == "ok"]
        self.status = "ok" if results and len(good) == len(results) else (
            next((r.status for r in results if r.status != "ok"), "not run"))
        self.detail = next((r.detail for r in results if r.status != "ok"), "")
        timed = [r for r in results if r.status in TIMED]
        self.median = statistics.median(r.seconds for r in timed) if timed else None
        self.low = min((r.seconds for r in timed), default=None)
        self.high = max((r.seconds for r in timed), default=None)
        self.peak_mb = (statistics.median(r.peak_kb for r in timed) / 1024.0) if timed else None


def _seconds(value):
    return "%.2f" % value if value is not None else "-"


def format_table(title, stats, lines=(), depth_bound=None):
    """One row per tool: its listing mode, times, ratio to ours, and at RTT > 0 the ratio to
    the depth bound."""
    reference = next((s for s in stats if s.row.reference and s.median), None)
    out = ["", "== " + title + " ==",
           "%-44s %-16s %4s %9s %7s %7s %7s %7s %8s  %s" % (
               "tool", "listing", "runs", "median s", "min s", "max s", "x ours", "x depth",
               "peak MB", "totals")]
    for s in stats:
        if s.status == "unsupported":
            out.append("%-44s %4s  unsupported (orvanta-scan does not take these options yet)"
                       % (s.row.label, "-"))
            continue
        compared = reference and s.median and not s.row.check_only
        ratio = "%.2f" % (s.median / reference.median) if compared else "-"
        depth = "%.1f" % (s.median / depth_bound) if depth_bound and s.median else "-"
        check = ("ok" if s.status == "ok" else "%s: %s" % (
            s.status if s.status in ACCEPTED else s.status.upper(), s.detail))
        peak = "%.1f" % s.peak_mb if s.peak_mb is not None else "-"
        out.append("%-44s %-16s %4d %9s %7s %7s %7s %7s %8s  %s" % (
            s.row.label, s.row.mode, len(s.results), _seconds(s.median), _seconds(s.low),
            _seconds(s.high), ratio, depth, peak, check))
    out.extend(lines)
    return "\n".join(out)


def _find(stats, predicate):
    return next((s for s in stats if predicate(s.row) and s.status in ACCEPTED), None)


def _median(stats):
    return stats.median if stats else None


def _goal(name, ours, theirs, limit, judged=True):
    """One goal line: `ours` / `theirs` (seconds, None when not measured) against `limit`."""
    if not ours or not theirs:
        return "  %-58s n/a (a row is unsupported or failed)" % name
    ratio = ours / theirs
    if not judged:
        return "  %-58s %6.3f  (goal at RTT > 0: <= %.2f)" % (name, ratio, limit)
    return "  %-58s %6.3f  (goal <= %.2f: %s)" % (name, ratio, limit,
                                                   "met" if ratio <= limit else "NOT met")


def _totals_line(stats):
    wrong = [s.row.label for s in stats if s.status not in ACCEPTED + ("unsupported",)]
    cut = [s.row.label for s in stats if s.status == "cut, marked"]
    return "  %-58s %s%s" % ("totals identical to the truth in every run",
                             "yes" if not wrong else "NO: " + ", ".join(wrong),
                             "; cut short and marked: " + ", ".join(cut) if cut else "")


def goal_lines(stats, server, listings, depth, rtt_ms):
    """The goals that apply to this server and latency, each with its measured ratio."""
    judged = rtt_ms > 0
    lines = ["goals (ratios of median times):" if judged
             else "ratios of median times (the goals are judged over a link with a round-trip time):"]
    ours = _median(_find(stats, lambda r: r.reference))
    rclone = {n: _median(_find(stats, lambda r, n=n: r.label == "rclone size --checkers %d" % n))
              for n in (1, 8)}
    second = next((s for s in stats if s.row.second_binary), None)
    if second:
        limit = (GOAL_SFTP_FIND_VS_RCLONE8 if server.scheme == "sftp" else
                 GOAL_STAT_VS_RCLONE8 if server.stat or server.recursive else
                 GOAL_NEITHER_VS_RCLONE8)
        lines.append(_goal("%s / rclone 8 checkers" % second.row.label.replace("orvanta-scan ",
                                                                                "ours "),
                           _median(second if second.status in ACCEPTED else None), rclone[8],
                           limit, judged))
    if server.scheme == "dav":
        per_folder = _median(_find(stats, lambda r: r.per_folder and r.connections == 8))
        if server.recursive:
            lines.append(_goal("ours (defaults, Depth: infinity) / rclone 8 checkers", ours,
                               rclone[8], GOAL_DAV_INFINITY_VS_RCLONE8, judged))
        lines.append(_goal("ours --no-recursive (Depth: 1), 8 conn. / rclone 8 checkers",
                           ours if not server.recursive else per_folder, rclone[8],
                           GOAL_DAV_LISTING_VS_RCLONE8, judged))
    if server.scheme == "s3":
        fast_list = _median(_find(stats, lambda r: r.label == "rclone size --fast-list"))
        lines.append(_goal("ours (defaults) / rclone --fast-list", ours, fast_list,
                           GOAL_S3_VS_RCLONE_FAST_LIST, judged))
        return lines + [_totals_line(stats)]
    if server.scheme == "sftp":
        listing = _median(_find(stats, lambda r: r.label == "orvanta-scan --no-recursive"))
        lines.append(_goal("ours (defaults, find) / rclone 8 checkers", ours, rclone[8],
                           GOAL_SFTP_FIND_VS_RCLONE8, judged))
        lines.append(_goal("ours --no-recursive (SFTP listing) / rclone 8 checkers", listing,
                           rclone[8], GOAL_SFTP_LISTING_VS_RCLONE8, judged))
        return lines + [_totals_line(stats)]
    if server.stat or server.recursive:
        lines.append(_goal("ours (defaults) / rclone 8 checkers", ours, rclone[8],
                           GOAL_STAT_VS_RCLONE8, judged))
    else:
        lines.append(_goal("ours (defaults, neither STAT nor LIST -R) / rclone 8 checkers", ours,
                           rclone[8], GOAL_NEITHER_VS_RCLONE8, judged))
    if rtt_ms and (server.stat or server.recursive):
        bound = depth_bound_seconds(depth, rtt_ms)
        lines.append(_goal("ours (defaults) / depth bound %.2f s" % bound, ours, bound,
                           GOAL_VS_DEPTH_BOUND))
    per_folder = {n: _median(_find(stats, lambda r, n=n: r.per_folder and r.connections == n))
                  for n in (1, 4, 8)}
    for n in (8, 1):
        lines.append(_goal("ours per folder, %d conn. / rclone %d checker%s"
                           % (n, n, "s" if n > 1 else ""), per_folder[n], rclone[n],
                           GOAL_PER_FOLDER_VS_RCLONE, judged))
    lftp = _median(_find(stats, lambda r: r.label == "lftp du -sb"))
    lines.append(_goal("ours (defaults) / lftp", ours, lftp, GOAL_VS_LFTP, judged))
    if rtt_ms:
        for n in (1, 4, 8):
            bound = lower_bound_seconds(listings, n, rtt_ms)
            lines.append(_goal("ours per folder, %d conn. / round-trip bound %.2f s" % (n, bound),
                               per_folder[n], bound, GOAL_VS_LOWER_BOUND))
    return lines + [_totals_line(stats)]


def defaults_median(stats):
    """The median of orvanta-scan's defaults row when all its runs were right, else None."""
    return _median(_find(stats, lambda r: r.reference))


def ftps_goal_lines(title, servers, defaults, rtt_ms):
    """Each FTPS server's defaults against its plain twin's in the same run: `servers` are the
    server classes measured, `defaults` their defaults medians by name. No lines when no pair
    was measured."""
    pairs = [s for s in servers if s.plain_twin and s.plain_twin in defaults]
    if not pairs:
        return []
    judged = rtt_ms > 0
    lines = ["", "== %s | FTPS against plain FTP on the same server, orvanta-scan (defaults) =="
             % title]
    for server in pairs:
        lines.append(_goal("%s / %s" % (server.name, server.plain_twin), defaults[server.name],
                           defaults[server.plain_twin], GOAL_FTPS_VS_FTP, judged))
    return lines


def lower_bound_line(listings, rtt_ms):
    bounds = ", ".join("%d conn. %.2f s" % (n, lower_bound_seconds(listings, n, rtt_ms))
                       for n in (1, 4, 8))
    return ("round-trip lower bound per folder (%d listings x %d round trips x %g ms / conn.): %s"
            % (listings, ROUND_TRIPS_PER_LISTING, rtt_ms, bounds))


def depth_bound_line(depth, rtt_ms):
    return ("depth bound (deepest level %d + 1) x %g ms: %.2f s"
            % (depth, rtt_ms, depth_bound_seconds(depth, rtt_ms)))
