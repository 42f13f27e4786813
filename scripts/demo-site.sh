# Sourced by the demo and the screenshot script: serves a generated sample site on 127.0.0.1
# and writes settings for Orvanta that open it. Needs $work (a scratch folder); sets $server
# (the server's process) and $port, and leaves the settings under "$work/config".
/usr/bin/python3 bench/make_site.py "$work/site" --folders 60 --files 900 --seed 3 >/dev/null
/usr/bin/python3 tests/support/pyftpd_server.py "$work/site" >"$work/port" 2>/dev/null &
server=$!
until [ -s "$work/port" ]; do sleep 0.1; done
port=$(awk '{print $2}' "$work/port")
mkdir -p "$work/config/Keldor"
cat >"$work/config/Keldor/orvanta.json" <<JSON
{"Host": "127.0.0.1:$port", "User": "anonymous", "Root": "/", "Units": 2}
JSON
