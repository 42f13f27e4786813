"""The FTP servers the benchmark measures against, each run as a foreground process of the
benchmark's own: pure-ftpd (answers a recursive listing, LIST -R) and pyftpdlib (does not).

Both accept one login, BENCH_USER with a password made for the run; it reaches the servers and
the clients through files and environment variables only, never a command line.
"""
import os
import signal
import subprocess

from network import HERE, PYTHON

BENCH_USER = "bench"
# The site is served as this unprivileged user; pure-ftpd refuses to serve as root.
SERVE_UID = SERVE_GID = 65534
# pure-ftpd cuts a recursive listing short at 2,000 files and depth 5 by default; the sites
# here are larger, and a cut-short listing would not be the server's real answer.
PURE_RECURSION_LIMIT = "10000000:64"


class Server:
    """One server process serving `root` on the network's server address."""

    name = ""
    recursive = False  # answers LIST -R with the whole tree

    def __init__(self, root, network, workdir, password):
        self.root, self.network, self.workdir, self.password = root, network, workdir, password
        self.process = None
        self.log = None
        self.port = None
        self.connect_ms = None

    @property
    def host(self):
        return self.network.server_host

    def start(self):
        self.port = self.network.server_port
        self.log = open(os.path.join(self.workdir, self.name + ".log"), "ab")
        self.process = self.launch()
        try:
            self.connect_ms = self.network.wait_for_port(self.port)
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        if self.log:
            self.log.close()
            self.log = None
        if not self.process:
            return
        for number in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, number)
                self.process.wait(timeout=10)
                break
            except ProcessLookupError:  # the whole group has already gone
                self.process.wait()
                break
            except subprocess.TimeoutExpired:
                continue
        self.process = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


class PureFtpd(Server):
    name = "pure-ftpd"
    recursive = True

    def launch(self):
        passwd = os.path.join(self.workdir, "pureftpd.passwd")
        database = os.path.join(self.workdir, "pureftpd.pdb")
        # A SHA-512 crypt hash: pure-pw's own default (argon2, made deliberately slow) would
        # cost seconds of CPU for every login and swamp what is measured.
        digest = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=self.password,
                                capture_output=True, text=True, check=True).stdout.strip()
        fd = os.open(passwd, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as out:
            out.write("%s:%s:%d:%d::%s/./::::::::::::\n"
                      % (BENCH_USER, digest, SERVE_UID, SERVE_GID, self.root))
        subprocess.run(["pure-pw", "mkdb", database, "-f", passwd], check=True)
        return subprocess.Popen(
            self.network.server_argv(
                ["pure-ftpd", "--bind", "%s,%d" % (self.host, self.port),
                 "--pidfile", os.path.join(self.workdir, "pure-ftpd.pid"),
                 "--login", "puredb:" + database, "--noanonymous", "--chrooteveryone",
                 "--dontresolve", "--syslogfacility", "none",
                 "--limitrecursion", PURE_RECURSION_LIMIT, "--maxclientsnumber", "64"]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class PyFtpd(Server):
    name = "pyftpdlib"

    def launch(self):
        env = dict(os.environ, BENCH_FTP_USER=BENCH_USER, BENCH_FTP_PASSWORD=self.password)
        return subprocess.Popen(
            self.network.server_argv([PYTHON, os.path.join(HERE, "pyftpd_bench.py"), self.root,
                                      self.host, str(self.port)]),
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            start_new_session=True)


SERVERS = {cls.name: cls for cls in (PureFtpd, PyFtpd)}
