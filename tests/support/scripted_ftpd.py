#!/usr/bin/python3
"""A scripted FTP server for tests: sends exactly the replies and listing bytes a case needs.

Usage: scripted_ftpd.py SCRIPT.json [COMMAND_LOG]
Prints "PORT <n>" once it listens on 127.0.0.1. Every command received is appended to
COMMAND_LOG, one per line, as the client sent it.

The script (all keys optional):
  greeting      first reply, default "220 Scripted server ready"; null for a server that
                accepts connections and never says a word; false for one that closes each
                connection at once, before any word
  greeting_times  the scripted greeting goes to this many connections, the later ones get
                the default greeting
  user, password  the login accepted (default: any user, any password)
  user_reply    a reply to USER that logs in without a password ("230 ..."); PASS is then
                answered "503 Already logged in"
  login_folder  the folder a login starts in, default "/"
  pwd           a reply refusing PWD (the client then does not know the login folder)
  epsv          false to refuse EPSV (the client then uses PASV)
  pasv_host     the address named in a PASV reply, default "127,0,0,1"
  max_connections  connections beyond this many get "421 Too many connections"
  drop_after_lists close the control connection after this many listings
  stray_after_list a reply sent unasked after the first listing, just before the answer to
                the next command
  stat          the answer to "STAT .": "same" for the folder's listing lines inside a 213
                reply (a refused listing refuses it too, a folder's own "stat" overrides it),
                "status" for the server's status whatever the folder, "dots" for the listing
                with "." and ".." added and every line indented by a blank, in a 212 reply;
                without it STAT is not implemented
  stat_drops    {"name": n, "after": k}: after k STAT answers, each leaves out the entry named
                n, in the same reply form as a whole one
  site_quota    the reply lines to "SITE QUOTA", each sent as it stands; without it, refused
  avbl          the reply to "AVBL"; without it, refused
  pipelined_stat  how STATs that arrive in one packet are mishandled: "reverse" answers the
                CWD/STAT pairs of the packet last first, "drop" ignores every command after
                the packet's first STAT
  recursive     the answer to "LIST -R" in any folder: a list of lines, or "plain" to answer
                "LIST" with any option by the folder's own listing (a server that ignores
                options); without it, or for any other option, "LIST" with an option is
                refused with "501 Options not supported"; "recursive_done" closes it
                with another reply than "226 Listing sent"
  every_folder  {"lines": [...], "depth": N}: the listing of every folder the script does not
                name above N levels below "/" (at any depth without "depth"); folders N levels
                down are empty: for sites that repeat, or loop without end
  folders: { "/path/": {
      "lines":  [text, ...]      listing lines, each sent with "eol" (default CRLF) after it
      "raw":    text             listing bytes sent exactly (latin-1)
      "cwd":    "550 ..."        refuse the change to this folder with that reply
      "list":   "450 ..."        refuse the listing with that reply
      "done":   "226 ..."        close the listing with that reply
      "data":   "425 ..."        refuse the data connection with that reply
      "stall":  true             open the listing and then send nothing
      "drip":   seconds          send the listing one byte at a time, this long apart
      "stat":   "status"         answer "STAT ." in this folder with the server's status
      "hold_until": path         send the listing only once this file exists
      "reset":  "data"           reset the listing's data connection (close it at once, with
                                 a TCP reset) once it is open, or with "control" the control
                                 connection once LIST's data connection is open or STAT's
                                 first reply line is out
      "reset_after": n           the listing's first n lines go out before the reset
      "times":  n                the folder misbehaves as above in its first n listings (LIST
                                 or STAT, over all connections), and is listed plainly after
      "endless": text            after the listing, send text again and again until the client
                                 hangs up: an endless line, or with a line end an endless listing
  } }
The folders above a scripted one and the login folder exist, empty; any other folder is
refused with "550 No such folder".
"""
import json
import os
import socket
import socketserver
import struct
import sys
import threading
import time

script = {}
log_path = None
log_lock = threading.Lock()
connections = 0
connections_lock = threading.Lock()
served = {}  # how many times each greeting or folder listing went out, for "times"
served_lock = threading.Lock()


def count_served(key):
    with served_lock:
        served[key] = served.get(key, 0) + 1
        return served[key]


def as_served(key, folder_script):
    """The folder's script for this listing: plain lines once its "times" are used up."""
    if "times" in folder_script and count_served(key) > folder_script["times"]:
        return {k: v for k, v in folder_script.items() if k in ("lines", "raw", "eol")}
    return folder_script


def reset(connection):
    """Closes Connection at once with a TCP reset, as a crashed server or a broken link does."""
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    connection.close()


def folder_key(path):
    while len(path) > 1 and path.endswith("/"):
        path = path[:-1]
    return path or "/"


def join(cwd, arg):
    if arg.startswith("/"):
        return folder_key(arg)
    return folder_key(cwd.rstrip("/") + "/" + arg)


def depth(path):
    return len([part for part in path.split("/") if part])


def encode(text):
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError:
        return text.encode("utf-8")


class Session(socketserver.StreamRequestHandler):
    # A reply goes out in several writes: without this, each waits for the client's delayed
    # acknowledgement of the one before (40 ms a folder).
    disable_nagle_algorithm = True

    def reply(self, text):
        self.wfile.write(encode(text) + b"\r\n")
        self.wfile.flush()

    def log(self, line):
        if log_path:
            with log_lock, open(log_path, "ab") as f:
                f.write(line + b"\n")

    def handle(self):
        global connections
        with connections_lock:
            connections += 1
            over = "max_connections" in script and connections > script["max_connections"]
        try:
            if over:
                self.reply("421 Too many connections")
                return
            self.serve()
        except (ConnectionError, OSError):
            pass
        finally:
            with connections_lock:
                connections -= 1

    def serve(self):
        folders = {folder_key(k): v for k, v in script.get("folders", {}).items()}
        if script.get("greeting", "") is None:
            self.rfile.read()  # silent until the client goes
            return
        if script.get("greeting", "") is False:
            return  # the connection closes unanswered
        greeting = script.get("greeting", "220 Scripted server ready")
        if "greeting_times" in script and count_served("greeting") > script["greeting_times"]:
            greeting = "220 Scripted server ready"
        self.reply(greeting)
        cwd = folder_key(script.get("login_folder", "/"))
        # The folders above a scripted one, and the login folder, exist too (empty).
        implied = set()
        for key in list(folders) + [cwd]:
            implied.add(key)
            while key != "/":
                key = folder_key(key.rsplit("/", 1)[0] or "/")
                implied.add(key)
        every = script.get("every_folder")

        def lookup(path):
            if path in folders:
                return folders[path]
            if every is not None:
                bottom = every.get("depth", depth(path) + 1)
                if depth(path) < bottom:
                    return every
                if depth(path) == bottom:
                    return {}
            return {} if path in implied else None

        user = None
        logged_in = False
        passive = None
        listings = 0
        stray = None
        for raw in self.commands():
            self.log(raw.rstrip(b"\r\n"))
            if stray:
                self.reply(stray)
                stray = None
            line = raw.rstrip(b"\r\n").decode("latin-1")
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if verb == "USER":
                user = arg
                logged_in = "user_reply" in script
                self.reply(script.get("user_reply", "331 Password required"))
            elif verb == "PASS" and logged_in:
                self.reply("503 Already logged in")
            elif verb == "PASS":
                if script.get("user", user) == user and script.get("password", arg) == arg:
                    logged_in = True
                    self.reply("230 Logged in")
                else:
                    self.reply("530 Login incorrect.")
            elif verb == "QUIT":
                self.reply("221 Goodbye")
                return
            elif not logged_in:
                self.reply("530 Please login with USER and PASS.")
            elif verb == "PWD" and "pwd" in script:
                self.reply(script["pwd"])
            elif verb == "PWD":
                self.reply('257 "%s" is the current folder' % cwd)
            elif verb == "CWD":
                target = join(cwd, arg)
                folder_script = lookup(target)
                if folder_script is None:
                    self.reply("550 No such folder")
                elif "cwd" in folder_script:
                    self.reply(folder_script["cwd"])
                else:
                    cwd = target
                    self.reply('250 "%s" is the current folder' % cwd)
            elif verb == "TYPE":
                self.reply("200 Type set")
            elif verb in ("EPSV", "PASV"):
                if verb == "EPSV" and script.get("epsv", True) is False:
                    self.reply("500 EPSV not understood")
                    continue
                passive = socket.socket()
                passive.bind(("127.0.0.1", 0))
                passive.listen(1)
                port = passive.getsockname()[1]
                if verb == "EPSV":
                    self.reply("229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    host = script.get("pasv_host", "127,0,0,1")
                    self.reply("227 Entering Passive Mode (%s,%d,%d)" % (host, port // 256, port % 256))
            elif verb == "LIST" and arg and script.get("recursive") != "plain":
                if arg == "-R" and "recursive" in script:
                    self.list_folder({"lines": script["recursive"],
                                      "done": script.get("recursive_done", "226 Listing sent")},
                                     passive)
                else:
                    self.reply("501 Options not supported")
            elif verb == "LIST":
                self.list_folder(as_served(cwd, lookup(cwd) or {}), passive)
                passive = None
                listings += 1
                if listings == 1:
                    stray = script.get("stray_after_list")
                if listings == script.get("drop_after_lists"):
                    return
            elif verb == "SITE" and arg.upper() == "QUOTA" and "site_quota" in script:
                for line in script["site_quota"]:
                    self.wfile.write(encode(line) + b"\r\n")
            elif verb == "AVBL" and "avbl" in script:
                self.reply(script["avbl"])
            elif (verb == "STAT" and script.get("stat") in ("same", "dots") and arg == "."
                  and (lookup(cwd) or {}).get("stat") != "status"):
                self.stat_folder(as_served(cwd, lookup(cwd) or {}), cwd)
            elif verb == "STAT" and "stat" in script:
                self.wfile.write(b"211-Scripted server status\r\n Logged in\r\n")
                self.reply("211 End of status")
            else:
                self.reply("502 Command not implemented")

    def commands(self):
        """The command lines as they arrive, each packet's as "pipelined_stat" says."""
        mode = script.get("pipelined_stat")
        pending = b""
        while True:
            chunk = self.request.recv(65536)
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            lines = [l + b"\n" for l in lines]
            stats = [i for i, l in enumerate(lines) if l.upper().startswith(b"STAT")]
            if mode == "drop" and len(stats) > 1:
                lines = lines[:stats[0] + 1]
            elif mode == "reverse" and len(stats) > 1:
                groups, start = [], 0
                for i in stats:
                    groups.append(lines[start:i + 1])
                    start = i + 1
                lines = [l for g in reversed(groups) for l in g] + lines[start:]
            yield from lines

    def stat_folder(self, folder_script, cwd):
        if "list" in folder_script:
            self.reply(folder_script["list"])
            return
        lines = folder_script.get("lines", [])
        code, indent = "213", ""
        if script.get("stat") == "dots":
            code, indent = "212", " "
            lines = ["drwxr-xr-x 2 o g 0 Jan 1 2000 .", "drwxr-xr-x 9 o g 0 Jan 1 2000 .."] + lines
        drops = script.get("stat_drops")
        if drops and count_served("stat answers") > drops["after"]:
            lines = [l for l in lines if l.split(" ")[-1] != drops["name"]]
        resets = folder_script.get("reset") == "control"
        if resets:
            lines = lines[:folder_script.get("reset_after", 0)]
        listing = b"".join(encode(indent + l) + b"\r\n" for l in lines)
        self.wfile.write(encode('%s-Status of "%s":' % (code, cwd)) + b"\r\n" + listing)
        if resets:
            self.reset_control()
        self.reply("%s End of status." % code)

    def reset_control(self):
        self.wfile.flush()
        reset(self.request)
        raise ConnectionResetError("reset as scripted")

    def list_folder(self, folder_script, passive):
        for refusal in ("list", "data"):
            if refusal in folder_script:
                self.reply(folder_script[refusal])
                return
        if passive is None:
            self.reply("425 Use PASV or EPSV first")
            return
        self.reply("150 Here comes the listing")
        passive.settimeout(30)
        data, _ = passive.accept()
        passive.close()
        with data:
            if folder_script.get("stall"):
                # Keep the data connection open and silent until the client gives up.
                data.settimeout(120)
                try:
                    data.recv(1)
                except OSError:
                    pass
                return
            hold = folder_script.get("hold_until")
            while hold and not os.path.exists(hold):
                time.sleep(0.02)
            if "reset" in folder_script:
                eol = folder_script.get("eol", "\r\n")
                lines = folder_script.get("lines", [])[:folder_script.get("reset_after", 0)]
                data.sendall(b"".join(encode(l + eol) for l in lines))
                if lines:
                    time.sleep(0.2)  # the client has them before the reset, which may drop them
                if folder_script["reset"] == "data":
                    reset(data)
                    return
                self.reset_control()
            if "raw" in folder_script:
                listing = folder_script["raw"].encode("latin-1")
            else:
                eol = folder_script.get("eol", "\r\n")
                listing = b"".join(encode(l + eol) for l in folder_script.get("lines", []))
            if "drip" in folder_script:
                for i in range(len(listing)):
                    data.sendall(listing[i:i + 1])
                    time.sleep(folder_script["drip"])
            else:
                data.sendall(listing)
            if "endless" in folder_script:
                chunk = encode(folder_script["endless"])
                chunk *= max(1, (1 << 20) // len(chunk))
                while True:
                    data.sendall(chunk)
        self.reply(folder_script.get("done", "226 Listing sent"))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64  # a scan may open sixteen connections at once


def main():
    global script, log_path
    with open(sys.argv[1], encoding="utf-8") as f:
        script = json.load(f)
    log_path = sys.argv[2] if len(sys.argv) > 2 else None
    server = Server(("127.0.0.1", 0), Session)
    print("PORT", server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
