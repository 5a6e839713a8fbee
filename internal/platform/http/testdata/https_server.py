#!/usr/bin/env python3
"""HTTPS and plain HTTP test server on 127.0.0.1.

Usage: https_server.py ROOT CERT KEY
Prints "PORTS <https> <http>" once both listeners are up. Routes:
  /files/NAME            ROOT/NAME with Content-Length
  /nolength/files/NAME   ROOT/NAME without Content-Length (ends at close)
  /status/CODE           that status, empty body
  /redirect/N/REST       302 to /redirect/N-1/REST, at N=0 serves /REST
  /to-http/REST          302 to the plain listener's /REST
  /stall                 a head that promises 10 bytes, then no body for 60 s
Every request is logged to ROOT/requests.log as "PATH<TAB>USER-AGENT".
"""
import http.server
import os
import ssl
import sys
import threading
import time

root, cert, key = sys.argv[1:4]
ports = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write("%s\t%s\n" % (self.path, self.headers.get("User-Agent", "")))
        try:
            self.route(self.path)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def route(self, path):
        parts = path.lstrip("/").split("/")
        if parts[0] == "files" and len(parts) == 2:
            self.send_file(parts[1], declare_length=True)
        elif parts[:2] == ["nolength", "files"] and len(parts) == 3:
            self.send_file(parts[2], declare_length=False)
        elif parts[0] == "status" and len(parts) == 2:
            self.send_response(int(parts[1]))
            if parts[1] not in ("204", "304"):
                self.send_header("Content-Length", "0")
            self.end_headers()
        elif parts[0] == "redirect" and len(parts) >= 3:
            n = int(parts[1])
            rest = "/".join(parts[2:])
            if n > 0:
                self.redirect("/redirect/%d/%s" % (n - 1, rest))
            else:
                self.route("/" + rest)
        elif parts[0] == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.flush()
            time.sleep(60)
        elif parts[0] == "to-http":
            self.redirect("http://127.0.0.1:%d/%s" % (ports["http"], "/".join(parts[1:])))
        else:
            self.send_error(404)

    def send_file(self, name, declare_length):
        try:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if declare_length:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


tls = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
tls.socket = context.wrap_socket(tls.socket, server_side=True)
plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
ports["https"] = tls.server_address[1]
ports["http"] = plain.server_address[1]
serve(tls)
serve(plain)
print("PORTS %d %d" % (ports["https"], ports["http"]), flush=True)
# Runs until the test ends it (or closes our standard input).
sys.stdin.read()
