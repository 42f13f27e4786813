"""The servers the benchmark measures against, each run as a foreground process of the
benchmark's own: pure-ftpd (with its listing limits raised, and as shipped) and proftpd
(answer a recursive listing, LIST -R), vsftpd and pyftpdlib (do not; both answer "STAT ."
with the folder's listing), pyftpdlib without STAT (a server that offers neither), pure-ftpd
and vsftpd again with TLS required on the control and data connections (FTPS), OpenSSH's
sshd (SFTP, and a shell that can run find), over WebDAV Apache's mod_dav (Depth: infinity
refused), lighttpd's mod_webdav (allowed, its answer cut after some 1,600 resources) and
rclone's "serve webdav" (allowed, whole), and s3rver (the site as an S3 bucket).

pure-ftpd and pyftpdlib accept one login, BENCH_USER with a password made for the run; it
reaches the servers and the clients through files and environment variables only, never a
command line. vsftpd and proftpd run with their stock options from their unpacked packages
(scripts/unpack-packages.sh) and serve the site to anonymous users: a login of the machine's
own would need an account and PAM set up for them. sshd lets an account made for the run in
with a key made for the run; the FTPS servers show a self-signed certificate made for the run.
"""
import base64
import hashlib
import os
import pwd
import signal
import ssl
import subprocess
import sys
import time

from network import HERE, PYTHON

BENCH_USER = "bench"
# The account sshd lets in: one of the run's own (see Sshd).
SSH_USER = "orvanta-bench"
UNPACKED = "/opt/orvanta-test-servers"
# The site is served as this unprivileged user; pure-ftpd refuses to serve as root.
SERVE_UID = SERVE_GID = 65534
# pure-ftpd cuts a listing short at a number of lines and a recursive one at depth 5 by
# default; pure-ftpd and its TLS twin raise both so that they send the whole tree, and
# pure-ftpd-stock keeps the limits as shipped.
PURE_RECURSION_LIMIT = "10000000:64"
# sshd drops some of the logins that are still being negotiated once 10 are (MaxStartups
# 10:30:100), a guard against floods; a client opening 8 or 16 connections at once over a link
# with a round-trip time would meet it by chance, so that a run would time sshd's dice.
SSHD_MAX_STARTUPS = 64
S3_BUCKET = "bench"


def make_certificate(folder, host):
    """A self-signed certificate for the address `host`, with its key in one PEM file as both
    FTP servers read it. Returns the file and the certificate's SHA-256 fingerprint in the form
    orvanta-scan's --trust takes (base64 without padding)."""
    os.makedirs(folder, mode=0o700, exist_ok=True)
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=orvanta-bench", "-addext", "subjectAltName=IP:" + host,
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    with open(cert) as text:
        der = ssl.PEM_cert_to_DER_cert(text.read())
    pem = os.path.join(folder, "server.pem")
    fd = os.open(pem, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as out, open(key) as key_text, open(cert) as cert_text:
        out.write(key_text.read() + cert_text.read())
    digest = base64.b64encode(hashlib.sha256(der).digest()).decode().rstrip("=")
    return pem, "SHA256:" + digest


def make_ssh_key(path):
    """An ed25519 key pair without a passphrase; returns the public key's "type base64"."""
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "", "-f", path],
                   check=True, stdout=subprocess.DEVNULL)
    with open(path + ".pub") as public:
        return " ".join(public.read().split()[:2])


class Server:
    """One server process serving `root` on the network's server address."""

    name = ""
    scheme = "ftp"  # how orvanta-scan names the site: ftp, ftpes (explicit TLS), ftps, sftp, dav
    recursive = False  # answers LIST -R with the whole tree
    stat = True  # answers "STAT ." with the folder's listing
    anonymous = False  # logs in as "anonymous" instead of BENCH_USER
    plain_twin = None  # for an FTPS server: the name of the same server without TLS
    rclone_tls13 = True  # rclone may offer TLS 1.3 (see Vsftpd)
    hides_dot_files = False  # lists names beginning with a dot only to "LIST -a" (see Vsftpd)
    trust = None  # the fingerprint orvanta-scan is told to accept (--trust), once started

    def __init__(self, root, network, workdir, password):
        self.root, self.network, self.workdir, self.password = root, network, workdir, password
        self.process = None
        self.log = None
        self.port = None
        self.connect_ms = None
        self.certificate = None  # FTPS: the PEM file with the key and the certificate

    @property
    def host(self):
        return self.network.server_host

    @property
    def user(self):
        return "anonymous" if self.anonymous else BENCH_USER

    @property
    def login_password(self):
        return "bench@" if self.anonymous else self.password

    @property
    def tls(self):
        return self.scheme in ("ftpes", "ftps")

    def start(self):
        self.port = self.network.server_port
        self.log = open(os.path.join(self.workdir, self.name + ".log"), "ab")
        if self.tls:  # made for the address the server listens on: it differs per link
            self.certificate, self.trust = make_certificate(
                os.path.join(self.workdir, self.name + "-tls"), self.host)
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
    limits = ["--limitrecursion", PURE_RECURSION_LIMIT]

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
                 "--maxclientsnumber", "64"] + self.limits
                + (["--tls", "3", "--certfile", self.certificate] if self.tls else [])),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class PureFtpdStock(PureFtpd):
    """pure-ftpd with the listing limits it is shipped with: a listing cut short after its
    number of lines, LIST -R after five levels."""

    name = "pure-ftpd-stock"
    limits = []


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
    # Its stock force_dot_files=NO hides them from LIST and STAT without -a, and it has no MLSD:
    # lftp and rclone are told to ask with -a, as a user who wants the whole size would.
    hides_dot_files = True
    # Over TLS 1.3, vsftpd refuses rclone 1.60's data connections ("remote error: tls: illegal
    # parameter") and rclone gives up; rclone's own --ftp-disable-tls13 is its answer for such
    # servers.
    rclone_tls13 = False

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
                "syslog_enable=NO", "xferlog_enable=NO", "max_clients=64", "max_per_ip=64"]
                + self.tls_lines() + [""]))
        return subprocess.Popen(
            self.network.server_argv([os.path.join(UNPACKED, "vsftpd/usr/sbin/vsftpd"), config]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)

    def tls_lines(self):
        if not self.tls:
            return []
        # Its stock require_ssl_reuse=YES stays: a data connection must resume the control
        # connection's TLS session.
        return ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                "force_anon_data_ssl=YES", "rsa_cert_file=" + self.certificate] + (
                    ["implicit_ssl=YES"] if self.scheme == "ftps" else [])


class PureFtpdTls(PureFtpd):
    """pure-ftpd requiring explicit TLS (AUTH TLS) on the control and the data connections."""

    name = "pure-ftpd-tls"
    scheme = "ftpes"
    plain_twin = PureFtpd.name


class VsftpdTls(Vsftpd):
    """vsftpd requiring explicit TLS for the anonymous login and every data connection."""

    name = "vsftpd-tls"
    scheme = "ftpes"
    plain_twin = Vsftpd.name


class VsftpdImplicitTls(Vsftpd):
    """vsftpd speaking TLS from the first byte (implicit FTPS)."""

    name = "vsftpd-ftps"
    scheme = "ftps"
    plain_twin = Vsftpd.name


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


class Sshd(Server):
    """OpenSSH's sshd with Debian's SFTP server, letting SSH_USER in with a key made for the
    run: the site is served over SFTP, and the account's shell can run find on it. Makes the
    key (`key_file`), a known_hosts that names the server's key (`known_hosts`) and that key's
    fingerprint (`trust`).

    sshd starts the SFTP server and every command through the account's login shell, and bash
    run by sshd reads the account's ~/.bashrc: root's on this machine takes most of a second
    (pyenv), which every connection would pay. So the login is an account of the run's own,
    with a plain bash, an empty home and no password (key only), removed again at stop."""

    name = "sshd"
    scheme = "sftp"
    recursive = True  # one find on the server lists the whole tree

    @property
    def user(self):
        return SSH_USER

    @property
    def login_password(self):
        return ""

    def launch(self):
        folder = os.path.join(self.workdir, "sshd")
        os.makedirs(folder, exist_ok=True)
        os.chmod(folder, 0o755)  # sshd reads authorized_keys as the user
        home = os.path.join(folder, "home")
        add_account(home)
        host_key, self.key_file = os.path.join(folder, "host_key"), os.path.join(folder, "key")
        for path in (host_key, host_key + ".pub", self.key_file, self.key_file + ".pub"):
            if os.path.exists(path):  # a second link in the same run makes them anew
                os.remove(path)
        host_public = make_ssh_key(host_key)
        authorized = os.path.join(folder, "authorized_keys")
        with open(authorized, "w") as out:
            out.write(make_ssh_key(self.key_file) + "\n")
        self.known_hosts = os.path.join(folder, "known_hosts")
        with open(self.known_hosts, "w") as out:
            out.write("[%s]:%d %s\n" % (self.host, self.port, host_public))
        self.trust = subprocess.run(["ssh-keygen", "-l", "-E", "sha256", "-f", host_key + ".pub"],
                                    check=True, capture_output=True, text=True).stdout.split()[1]
        config = os.path.join(folder, "sshd_config")
        with open(config, "w") as out:
            out.write("\n".join([
                "ListenAddress " + self.host, "Port %d" % self.port, "HostKey " + host_key,
                "PidFile none", "AuthorizedKeysFile " + authorized, "AllowUsers " + SSH_USER,
                "PasswordAuthentication no", "KbdInteractiveAuthentication no", "UsePAM no",
                # The run's files sit in a temporary folder that sshd would call too open.
                "StrictModes no",
                "MaxStartups %d" % SSHD_MAX_STARTUPS,
                "Subsystem sftp /usr/lib/openssh/sftp-server", "LogLevel ERROR", ""]))
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # its privilege separation
        return subprocess.Popen(
            self.network.server_argv(["/usr/sbin/sshd", "-D", "-e", "-f", config]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)

    def stop(self):
        super().stop()
        remove_account()


class ApacheDav(Server):
    """Debian's Apache (apache2-bin) with mod_dav and mod_dav_fs, BENCH_USER let in with Basic
    over plain HTTP, and Depth: infinity refused as shipped: the site is listed folder by
    folder."""

    name = "apache-dav"
    scheme = "dav"
    stat = False
    dav_path = "/dav/"

    def launch(self):
        folder = os.path.join(self.workdir, "apache")
        os.makedirs(folder, exist_ok=True)
        os.chmod(folder, 0o777)  # its lock database, written by the unprivileged user
        users = os.path.join(folder, "users")
        with open(users, "w") as out:
            sha = base64.b64encode(hashlib.sha1(self.password.encode()).digest()).decode()
            out.write("%s:{SHA}%s\n" % (BENCH_USER, sha))
        os.chmod(users, 0o644)
        modules = "/usr/lib/apache2/modules"
        lines = ["LoadModule %s_module %s/mod_%s.so" % (name, modules, name) for name in (
            "mpm_event", "authz_core", "authz_user", "authn_core", "authn_file", "auth_basic",
            "dav", "dav_fs", "alias")]
        lines += [
            "ServerName bench", "Listen %s:%d" % (self.host, self.port),
            "PidFile %s/httpd.pid" % folder, "ErrorLog %s/error.log" % folder,
            "Mutex file:%s default" % folder, "DefaultRuntimeDir " + folder,
            "User #%d" % SERVE_UID, "Group #%d" % SERVE_GID, "DAVLockDB %s/lockdb" % folder,
            "MaxKeepAliveRequests 0", "KeepAliveTimeout 60",
            "Alias /dav " + self.root, "<Directory %s>" % self.root, "Dav On",
            "Options None", "AuthType Basic", 'AuthName "bench"', "AuthUserFile " + users,
            "Require valid-user", "</Directory>", ""]
        config = os.path.join(folder, "apache2.conf")
        with open(config, "w") as out:
            out.write("\n".join(lines))
        return subprocess.Popen(
            self.network.server_argv(["/usr/sbin/apache2", "-f", config, "-DFOREGROUND"]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class OpenDav(Server):
    """A WebDAV server that lets anyone in at its root and allows Depth: infinity."""

    scheme = "dav"
    stat = False
    recursive = True
    dav_path = "/"

    @property
    def user(self):
        return ""


class LighttpdDav(OpenDav):
    """lighttpd with mod_webdav from their unpacked packages, its webdav.opts allowing
    Depth: infinity, the site served without a login. It ends a Depth: infinity answer after
    some 1,600 resources, well formed: on a larger site the start folder's own entries are
    cut, the scan sees it and lists folder by folder."""

    name = "lighttpd-dav"

    def launch(self):
        folder = os.path.join(self.workdir, "lighttpd")
        modules = os.path.join(folder, "modules")
        os.makedirs(modules, exist_ok=True)
        os.chmod(folder, 0o777)  # its error log, written by the unprivileged user
        for package in ("lighttpd", "lighttpd-mod-webdav"):
            packaged = os.path.join(UNPACKED, package, "usr/lib/lighttpd")
            for name in os.listdir(packaged):
                if not os.path.exists(os.path.join(modules, name)):
                    os.symlink(os.path.join(packaged, name), os.path.join(modules, name))
        config = os.path.join(folder, "lighttpd.conf")
        with open(config, "w") as out:
            out.write("\n".join([
                'server.modules = ("mod_webdav")', 'server.document-root = "%s"' % self.root,
                'server.bind = "%s"' % self.host, "server.port = %d" % self.port,
                'server.errorlog = "%s/error.log"' % folder,
                'server.username = "nobody"', 'server.groupname = "nogroup"',
                "server.max-keep-alive-requests = 100000", "server.max-keep-alive-idle = 60",
                "server.max-connections = 1024",
                'webdav.activate = "enable"', 'webdav.is-readonly = "enable"',
                'webdav.opts = ("propfind-depth-infinity" => "enable")', ""]))
        return subprocess.Popen(
            self.network.server_argv([os.path.join(UNPACKED, "lighttpd/usr/sbin/lighttpd"),
                                      "-D", "-m", modules, "-f", config]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class RcloneDav(OpenDav):
    """rclone's "serve webdav", without a login: it answers Depth: infinity with the whole
    tree, where lighttpd ends its answer after some 1,600 resources (and the scan lists folder
    by folder)."""

    name = "rclone-dav"

    def launch(self):
        return subprocess.Popen(
            self.network.server_argv(["rclone", "serve", "webdav", "--config", "/dev/null",
                                      "--addr", "%s:%d" % (self.host, self.port), self.root]),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)


class S3rver(Server):
    """s3rver (installed by the build under build/s3rver, or where ORVANTA_S3RVER says) serving
    the site as the bucket S3_BUCKET: each file an object, each empty folder a marker. It takes
    the keys S3RVER / S3RVER."""

    name = "s3rver"
    scheme = "s3"
    recursive = True  # the whole tree from pages of 1,000 keys
    key = "S3RVER"

    def launch(self):
        sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
        import s3rver_server  # the tests' way of laying a folder out as a bucket
        data = os.path.join(self.workdir, "s3rver-data")
        subprocess.run(["rm", "-rf", data], check=True)
        s3rver_server.fill(self.root, os.path.join(data, S3_BUCKET), every_marker=False)
        installed = os.environ.get("ORVANTA_S3RVER", os.path.join(HERE, "..", "build", "s3rver"))
        return subprocess.Popen(
            self.network.server_argv(["node", "--openssl-legacy-provider"] + self.command(
                os.path.join(installed, "node_modules", "s3rver"), data)),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)

    def command(self, package, data):
        return [os.path.join(package, "bin", "s3rver.js"), "-d", data, "-a", self.host,
                "-p", str(self.port), "--silent", "--no-vhost-buckets"]


class S3rverParallel(S3rver):
    """The same bucket served by S3RVER_WORKERS s3rver processes sharing one port: requests
    answered side by side, as a provider answers them, where one s3rver answers one at a time."""

    name = "s3rver-parallel"
    workers = 8

    def command(self, package, data):
        return [os.path.join(HERE, "s3rver_cluster.js"), package, data, self.host,
                str(self.port), str(self.workers)]


def add_account(home):
    """Adds SSH_USER with `home`; an account left by a run that was killed is replaced."""
    remove_account()
    os.makedirs(home, exist_ok=True)
    # "*" rather than useradd's locked "!": sshd without PAM lets no key into a locked account.
    subprocess.run(["useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                    home, "--shell", "/bin/bash", "--password", "*", SSH_USER], check=True)
    os.chown(home, pwd.getpwnam(SSH_USER).pw_uid, pwd.getpwnam(SSH_USER).pw_gid)


def remove_account():
    """Removes SSH_USER once the processes of its sessions are gone: sshd ends a session a
    moment after its client has left, and ending the server does not end its sessions."""
    try:
        uid = pwd.getpwnam(SSH_USER).pw_uid
    except KeyError:
        return
    for number in (None, signal.SIGTERM, signal.SIGKILL):  # first a moment to end on their own
        left = account_processes(uid)
        if not left:
            break
        for pid in left if number else []:
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass
        time.sleep(0.5)
    subprocess.run(["userdel", "--force", SSH_USER], check=True)


def account_processes(uid):
    """The ids of the processes that run as `uid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/status" % entry) as status:
                real = next(line for line in status if line.startswith("Uid:")).split()[1]
        except (OSError, StopIteration):
            continue
        if int(real) == uid:
            found.append(int(entry))
    return found


SERVERS = {cls.name: cls for cls in (PureFtpd, PureFtpdStock, PyFtpd, Vsftpd, Proftpd, PyFtpdWithoutStat,
                                     PureFtpdTls, VsftpdTls, VsftpdImplicitTls, Sshd,
                                     ApacheDav, LighttpdDav, RcloneDav, S3rver,
                                     S3rverParallel)}
