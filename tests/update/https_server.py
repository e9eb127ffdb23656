#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the update tests, with a certificate it makes itself.

Usage: https_server.py ROOT WORK
Serves the files under ROOT. WORK receives cert.pem (the certificate a client must trust),
key.pem and requests.log (one line per request: the path and its Range header). The first
line written to standard output is the port. The query of a request changes the answer:
  ?norange    ignores a Range header and sends the whole file with 200
  ?nolength   sends no Content-Length; the body ends when the connection closes
  ?short      announces the whole length but sends only half of the body
  ?status=N   answers with status N and a short text body
  ?to=URL     redirects (302) to URL
  ?trickle    announces the whole length but sends the body two bytes a second
"""

import http.server
import os
import ssl
import subprocess
import sys
import time
import urllib.parse


def make_certificate(work):
    cert = os.path.join(work, "cert.pem")
    key = os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    log_path = "requests.log"

    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(f"{url.path} range={self.headers.get('Range', '')}\n")
        if "to" in query:
            self.send_response(302)
            self.send_header("Location", query["to"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "status" in query:
            body = b"no such thing"
            self.send_response(int(query["status"][0]))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        path = os.path.join(self.root, url.path.lstrip("/"))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        start = 0
        rng = self.headers.get("Range", "")
        if rng.startswith("bytes=") and rng.endswith("-") and "norange" not in query:
            start = int(rng[len("bytes="):-1])
        body = data[start:]
        self.send_response(206 if start else 200)
        if start:
            self.send_header("Content-Range", f"bytes {start}-{len(data) - 1}/{len(data)}")
        if "nolength" not in query:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if "trickle" in query:
            self.trickle(body)
            return
        self.wfile.write(body[:len(body) // 2] if "short" in query else body)

    def trickle(self, body):
        """Two bytes a second, as a server that holds a connection open without serving it."""
        try:
            for at in range(0, len(body), 2):
                self.wfile.write(body[at:at + 2])
                self.wfile.flush()
                time.sleep(1)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass  # the client gave up


def main():
    root, work = sys.argv[1], sys.argv[2]
    cert, key = make_certificate(work)
    Handler.root = root
    Handler.log_path = os.path.join(work, "requests.log")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
