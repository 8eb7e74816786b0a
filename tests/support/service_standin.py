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

  service_standin.py start DIR [--tls]   serve in the background; returns when ready
  service_standin.py stop DIR            stop it
With --tls it serves HTTPS with a certificate of a test authority made in DIR
(ca.pem); trusting that authority is the test's business, never the product's.
"""
import http.server
import json
import os
import signal
import socketserver
import ssl
import subprocess
import sys
import threading
import time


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


def make_certificates(folder):
    ca_key, ca, key, cert = (os.path.join(folder, n) for n in ("ca.key", "ca.pem", "server.key", "server.pem"))
    if os.path.exists(cert):
        return cert, key
    run = lambda *a: subprocess.run(a, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
        "-days", "30", "-subj", "/CN=Vrelok test authority")
    csr = os.path.join(folder, "server.csr")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
        "-out", cert, "-days", "30", "-extfile", ext)
    return cert, key


def listen(folder):
    server = Server(("127.0.0.1", 0), Handler)
    server.folder = folder
    return server


def write_port(folder, name, server):
    with open(os.path.join(folder, name + ".tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(folder, name + ".tmp"), os.path.join(folder, name))


def serve(folder, tls):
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


def start(folder, tls):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    for name in ("port", "plain_port", "requests.log"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    if tls:
        make_certificates(folder)
    pid = os.fork()
    if pid == 0:
        # Detached, with nothing of the caller's open: a test runner waiting on
        # its pipes would otherwise wait for the server too.
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        os.closerange(3, 1024)
        serve(folder, tls)
        os._exit(0)
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(pid))
    for _ in range(200):
        if os.path.exists(os.path.join(folder, "port")):
            print("service stand-in listening on 127.0.0.1:" + open(os.path.join(folder, "port")).read())
            return 0
        time.sleep(0.05)
    print("service stand-in did not start", file=sys.stderr)
    return 1


def stop(folder):
    pidfile = os.path.join(folder, "pid")
    if os.path.exists(pidfile):
        try:
            os.kill(int(open(pidfile).read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        os.remove(pidfile)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("start", "stop"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    folder = os.path.abspath(sys.argv[2])
    sys.exit(start(folder, "--tls" in sys.argv) if sys.argv[1] == "start" else stop(folder))
