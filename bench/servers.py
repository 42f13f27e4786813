"""The FTP servers the benchmark measures against, each run as a foreground process of the
benchmark's own: pure-ftpd and proftpd (answer a recursive listing, LIST -R), vsftpd and
pyftpdlib (do not; both answer "STAT ." with the folder's listing), and pyftpdlib without STAT
(a server that offers neither).

pure-ftpd and pyftpdlib accept one login, BENCH_USER with a password made for the run; it
reaches the servers and the clients through files and environment variables only, never a
command line. vsftpd and proftpd run with their stock options from their unpacked packages
(scripts/unpack-packages.sh) and serve the site to anonymous users: a login of the machine's
own would need an account and PAM set up for them.
"""
import os
import signal
import subprocess

from network import HERE, PYTHON

BENCH_USER = "bench"
UNPACKED = "/opt/orvanta-test-servers"
# The site is served as this unprivileged user; pure-ftpd refuses to serve as root.
SERVE_UID = SERVE_GID = 65534
# pure-ftpd cuts a recursive listing short at 2,000 files and depth 5 by default; the sites
# here are larger, and a cut-short listing would not be the server's real answer.
PURE_RECURSION_LIMIT = "10000000:64"


class Server:
    """One server process serving `root` on the network's server address."""

    name = ""
    recursive = False  # answers LIST -R with the whole tree
    stat = True  # answers "STAT ." with the folder's listing
    anonymous = False  # logs in as "anonymous" instead of BENCH_USER

    def __init__(self, root, network, workdir, password):
        self.root, self.network, self.workdir, self.password = root, network, workdir, password
        self.process = None
        self.log = None
        self.port = None
        self.connect_ms = None

    @property
    def host(self):
        return self.network.server_host

    @property
    def user(self):
        return "anonymous" if self.anonymous else BENCH_USER

    @property
    def login_password(self):
        return "bench@" if self.anonymous else self.password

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
    options = []

    def launch(self):
        env = dict(os.environ, BENCH_FTP_USER=BENCH_USER, BENCH_FTP_PASSWORD=self.password)
        return subprocess.Popen(
            self.network.server_argv([PYTHON, os.path.join(HERE, "pyftpd_bench.py"), self.root,
                                      self.host, str(self.port), *self.options]),
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            start_new_session=True)


class PyFtpdWithoutStat(PyFtpd):
    name = "pyftpdlib-no-stat"
    stat = False
    options = ["--no-stat"]


class Vsftpd(Server):
    """Debian's vsftpd with its stock listing behaviour: "STAT ." answers with the listing and
    "." and "..", and "LIST -R" is the plain listing."""

    name = "vsftpd"
    anonymous = True

    def launch(self):
        empty = os.path.join(self.workdir, "vsftpd-empty")
        os.makedirs(empty, mode=0o755, exist_ok=True)
        config = os.path.join(self.workdir, "vsftpd.conf")
        with open(config, "w") as out:
            out.write("\n".join([
                "listen=YES", "listen_ipv6=NO", "listen_address=" + self.host,
                "listen_port=%d" % self.port, "background=NO",
                "anonymous_enable=YES", "anon_root=" + self.root, "no_anon_password=YES",
                "ftp_username=daemon", "local_enable=NO", "write_enable=NO",
                "secure_chroot_dir=" + empty, "nopriv_user=nobody", "seccomp_sandbox=NO",
                "syslog_enable=NO", "xferlog_enable=NO", "max_clients=64", "max_per_ip=64",
                ""]))
        return subprocess.Popen(
            self.network.server_argv([os.path.join(UNPACKED, "vsftpd/usr/sbin/vsftpd"), config]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class Proftpd(Server):
    """proftpd 1.3.8 with its stock options (LIST -R answered; STAT answered with indented
    lines in a 212 reply; closely following logins delayed by mod_delay)."""

    name = "proftpd"
    recursive = True
    anonymous = True

    def launch(self):
        config = os.path.join(self.workdir, "proftpd.conf")
        with open(config, "w") as out:
            out.write("\n".join([
                "ServerType standalone", 'ServerName "bench"', "Port %d" % self.port,
                "DefaultAddress " + self.host, "SocketBindTight on", "UseIPv6 off",
                "User nobody", "Group nogroup", "MaxInstances 64", "WtmpLog off",
                "UseReverseDNS off", "UseFtpUsers off",
                "ScoreboardFile " + os.path.join(self.workdir, "proftpd.scoreboard"),
                "PidFile " + os.path.join(self.workdir, "proftpd.pid"),
                "DelayTable " + os.path.join(self.workdir, "proftpd.delay"),
                "SystemLog " + os.path.join(self.workdir, "proftpd.system.log"),
                "TransferLog none",
                "<Anonymous %s>" % self.root, "User nobody", "Group nogroup",
                "UserAlias anonymous nobody", "RequireValidShell off", "MaxClients 64",
                "<Limit WRITE>", "DenyAll", "</Limit>", "</Anonymous>", ""]))
        return subprocess.Popen(
            self.network.server_argv([os.path.join(UNPACKED, "proftpd-core/usr/sbin/proftpd"),
                                      "-n", "-q", "-c", config]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


SERVERS = {cls.name: cls for cls in (PureFtpd, PyFtpd, Vsftpd, Proftpd, PyFtpdWithoutStat)}
