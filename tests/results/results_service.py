#!/usr/bin/env python3
"""A stand-in for the operator's results service, serving the files of a folder.

GET /api/<path> answers the file <folder>/<path> (the lottery name alone is the file
<folder>/<lottery>/latest) with HTTP/1.1 keep-alive. Files beside it change the answer:
<file>.status holds another HTTP status, <file>.stall makes the server send nothing,
<file>.big answers that many megabytes, <file>.redirect redirects to the address it holds,
<file>.cut sends half of the file's answer and closes the connection.
Prints the port it listens on (given 0, the system's choice) on its first line.
"""
import http.server
import os
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go in separate writes: with Nagle's algorithm each answer would wait
    # for the client's delayed acknowledgement.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = [p for p in self.path.split("?")[0].split("/") if p]
        if len(parts) < 2 or parts[0] != "api" or ".." in parts:
            self.answer(404, b"")
            return
        parts = parts[1:]
        if len(parts) == 1:
            parts.append("latest")
        path = os.path.join(FOLDER, *parts)
        if os.path.exists(path + ".stall"):
            time.sleep(3600)
            return
        if os.path.exists(path + ".big"):
            size = int(open(path + ".big").read()) << 20
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b" " * (1 << 16)
            for _ in range(size >> 16):
                self.wfile.write(chunk)
            return
        if os.path.exists(path + ".cut"):
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.close_connection = True
            return
        if os.path.exists(path + ".redirect"):
            self.answer(302, b"", [("Location", open(path + ".redirect").read().strip())])
            return
        status = 200
        if os.path.exists(path + ".status"):
            status = int(open(path + ".status").read())
        if not os.path.exists(path):
            self.answer(status if status != 200 else 404, b"")
            return
        with open(path, "rb") as f:
            self.answer(status, f.read())


FOLDER = sys.argv[1]
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
