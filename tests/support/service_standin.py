#!/usr/bin/env python3
"""A local stand-in of the maker's web services, for the tests and the demo.

It answers every path from the table in DIR/responses.json, which the tests
rewrite before each request:
  {"/path": {"status": 200, "body": "...", "redirect": "/other",
             "stall": false, "cut_after": null}}
With both "stall" and "cut_after" it sends that much of the body and then
nothing more, keeping the line open. Unknown paths get 404. Every request line is appended to DIR/requests.log.
The port it listens on (loopback only) is written to DIR/port. With --tls a
second listener serves the same table over plain HTTP on DIR/plain_port, the
target of redirects that leave HTTPS.

  service_standin.py start DIR [--tls] [--openssl PATH]
                                         serve in the background; returns when ready
  service_standin.py stop DIR            stop it
  service_standin.py serve DIR [--tls]   serve in the foreground (what start runs)
With --tls it serves HTTPS with a certificate of a test authority made in DIR
(ca.pem) by the openssl program (PATH, else the one on the search path);
trusting that authority is the test's business, never the product's. The same
on Linux and on Windows.
"""
import http.server
import json
import os
import shutil
import signal
import socketserver
import ssl
import subprocess
import sys
import threading
import time

if os.name == "nt":
    import msvcrt
else:
    import fcntl


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        folder = self.server.folder
        with open(os.path.join(folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        try:
            with open(os.path.join(folder, "responses.json"), encoding="utf-8") as f:
                table = json.load(f)
        except (OSError, ValueError):
            table = {}
        answer = table.get(self.path.split("?", 1)[0])
        if answer is None:
            return self.reply(404, b"not here\n")
        if answer.get("stall") and answer.get("cut_after") is None:
            time.sleep(answer.get("stall_seconds", 60))
            return
        if "redirect" in answer:
            self.send_response(302)
            self.send_header("Location", answer["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = answer.get("body", "")
        data = body.encode("latin-1") if answer.get("latin1") else body.encode("utf-8")
        if answer.get("repeat"):
            data = data * int(answer["repeat"])
        stall = answer.get("stall_seconds", 60) if answer.get("stall") else None
        self.reply(answer.get("status", 200), data, answer.get("cut_after"), stall)

    def reply(self, status, data, cut_after=None, stall=None):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if cut_after is not None:
            # A broken transfer: part of the body, then the connection drops.
            self.wfile.write(data[: int(cut_after)])
            self.wfile.flush()
            if stall:
                # Or it stops sending and keeps the line open.
                time.sleep(stall)
            self.close_connection = True
            return
        self.wfile.write(data)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


# Settings of our own, so nothing depends on the openssl installation's
# defaults (Git for Windows' are not Debian's): the authority says it is one,
# and the server's certificate names the address it answers on.
CERTIFICATE_SETTINGS = """[req]
distinguished_name = name
prompt = no
[name]
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
"""
# Made for 30 days, made again after 20: a build folder may outlive them.
DAYS_VALID, DAYS_KEPT = 30, 20


def make_certificates(folder, openssl="openssl"):
    ca_key, ca, key, cert = (os.path.join(folder, n) for n in ("ca.key", "ca.pem", "server.key", "server.pem"))
    if os.path.exists(cert) and time.time() - os.path.getmtime(cert) < DAYS_KEPT * 86400:
        return cert, key
    settings = os.path.join(folder, "openssl.cnf")
    with open(settings, "w") as f:
        f.write(CERTIFICATE_SETTINGS)
    run = lambda *a: subprocess.run((openssl,) + a, check=True, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    days = str(DAYS_VALID)
    run("req", "-x509", "-config", settings, "-extensions", "authority", "-newkey", "rsa:2048", "-nodes",
        "-keyout", ca_key, "-out", ca, "-days", days, "-subj", "/CN=Vrelok test authority")
    csr = os.path.join(folder, "server.csr")
    run("req", "-config", settings, "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
        "-subj", "/CN=127.0.0.1")
    run("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
        "-days", days, "-extfile", settings, "-extensions", "server")
    return cert, key


def listen(folder):
    server = Server(("127.0.0.1", 0), Handler)
    server.folder = folder
    return server


def write_port(folder, name, server):
    with open(os.path.join(folder, name + ".tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(folder, name + ".tmp"), os.path.join(folder, name))


def lock(handle):
    """Takes the lock on an open file without waiting; False when another process holds it."""
    try:
        if os.name == "nt":
            handle.seek(0)
            msvcrt.locking(handle.fileno(), msvcrt.LK_NBLCK, 1)
        else:
            fcntl.flock(handle.fileno(), fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except OSError:
        return False


def serve(folder, tls):
    # The lock on DIR/alive lives as long as this process: stop() kills the
    # process in DIR/pid only while it is held, never a later process that
    # happens to get the same number.
    alive = open(os.path.join(folder, "alive"), "a+")
    if not lock(alive):
        return 1
    server = listen(folder)
    if tls:
        cert, key = make_certificates(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        plain = listen(folder)
        threading.Thread(target=plain.serve_forever, daemon=True).start()
        write_port(folder, "plain_port", plain)
    # Last: its presence tells start() that everything is listening.
    write_port(folder, "port", server)
    server.serve_forever()
    return 0


def start(folder, tls, openssl):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    for name in ("port", "plain_port", "requests.log"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    if tls:
        if not openssl:
            print("service stand-in: no openssl program to make its certificates", file=sys.stderr)
            return 1
        make_certificates(folder, openssl)
    # Detached, with nothing of the caller's open: a test runner waiting on its
    # pipes would otherwise wait for the server too. Windows has no fork, so
    # the server is this script again, in a process of its own either way.
    command = [sys.executable, os.path.abspath(__file__), "serve", folder] + (["--tls"] if tls else [])
    if os.name == "nt":
        detach = {"creationflags": subprocess.DETACHED_PROCESS | subprocess.CREATE_NEW_PROCESS_GROUP}
    else:
        detach = {"start_new_session": True}
    server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, close_fds=True, **detach)
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(server.pid))
    for _ in range(200):
        if os.path.exists(os.path.join(folder, "port")):
            print("service stand-in listening on 127.0.0.1:" + open(os.path.join(folder, "port")).read())
            return 0
        if server.poll() is not None:
            break
        time.sleep(0.05)
    print("service stand-in did not start", file=sys.stderr)
    return 1


def unlock(handle):
    # Before the file is closed: Windows frees a lock left to the close only in its own time.
    if os.name == "nt":
        handle.seek(0)
        msvcrt.locking(handle.fileno(), msvcrt.LK_UNLCK, 1)
    else:
        fcntl.flock(handle.fileno(), fcntl.LOCK_UN)


def running(folder):
    with open(os.path.join(folder, "alive"), "a+") as alive:
        if not lock(alive):
            return True
        unlock(alive)
        return False


def stop(folder):
    pidfile = os.path.join(folder, "pid")
    if not os.path.exists(pidfile):
        return 0
    try:
        if running(folder):
            # On Windows this is TerminateProcess.
            os.kill(int(open(pidfile).read()), signal.SIGTERM)
            # Returns when it is gone, so a new server can start at once.
            for _ in range(100):
                if not running(folder):
                    break
                time.sleep(0.05)
    except (OSError, ValueError):
        pass
    os.remove(pidfile)
    return 0


def option(name):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv[:-1] else None


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("start", "stop", "serve"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    folder = os.path.abspath(sys.argv[2])
    tls = "--tls" in sys.argv
    if sys.argv[1] == "start":
        sys.exit(start(folder, tls, option("--openssl") or shutil.which("openssl")))
    sys.exit(serve(folder, tls) if sys.argv[1] == "serve" else stop(folder))
