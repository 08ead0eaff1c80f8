#!/usr/bin/env python3
"""timestamp_server.py CONFIG: an RFC 3161 time-stamp server on 127.0.0.1
for the signing test. Prints the port it listens on, then answers each POSTed
time-stamp request with `openssl ts -reply -config CONFIG` until killed."""
import http.server
import subprocess
import sys


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        request = self.rfile.read(int(self.headers["Content-Length"]))
        reply = subprocess.run(
            ["openssl", "ts", "-reply", "-config", sys.argv[1],
             "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
            input=request, capture_output=True, check=True).stdout
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
print(server.server_address[1], flush=True)
server.serve_forever()
