#!/usr/bin/env python3
"""A local HTTP server for the network tests, on 127.0.0.1 and a free port.

Prints the port on its first line of output, then serves until its standard
input closes (the test that started it ends) or it is terminated.

usage: geocoder_server.py [REPLY_FOLDER]

The first path segment picks the behaviour; the rest of the path and the
query are ignored, so a test can put any base address in front of the
service's own path ("http://127.0.0.1:PORT/file/good.xml" + "/v3/...").

  /file/NAME/...    200 with the bytes of REPLY_FOLDER/NAME (XML, UTF-8)
  /hex/HEX/...      200 with the bytes written in HEX
  /slow/MS/...      waits MS milliseconds, then 200 with "<slow/>"
  /status/CODE/...  status CODE with a short body
  /echo/...         200 with the request line and the headers as received
  /drop/...         closes the connection without answering
  /short/...        announces 100 bytes, sends 10, closes the connection
  /big/N/...        200 with N bytes of XML text (its length announced)
  /endless/...      200 with no length, sending text fast until the client hangs up
"""

import http.server
import os
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder = "."

    def log_message(self, format, *args):  # keep the test output clean
        pass

    def send_body(self, status, body, content_type="application/xml; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        parts = [p for p in path.split("/") if p]
        kind = parts[0] if parts else ""
        arg = urllib.parse.unquote(parts[1]) if len(parts) > 1 else ""
        if kind == "file":
            name = os.path.basename(arg)
            try:
                with open(os.path.join(self.folder, name), "rb") as f:
                    body = f.read()
            except OSError:
                self.send_body(404, b"no such reply")
                return
            self.send_body(200, body)
        elif kind == "hex":
            self.send_body(200, bytes.fromhex(arg), "text/plain; charset=utf-8")
        elif kind == "slow":
            time.sleep(int(arg) / 1000.0)
            self.send_body(200, b"<slow/>")
        elif kind == "status":
            self.send_body(int(arg), ("error " + arg).encode())
        elif kind == "echo":
            lines = [self.requestline] + [
                name + ": " + value for name, value in self.headers.items()]
            self.send_body(200, "\n".join(lines).encode(), "text/plain; charset=utf-8")
        elif kind == "drop":
            self.close_connection = True
            self.connection.shutdown(2)
        elif kind == "short":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
        elif kind == "big":
            n = int(arg)
            body = b"<r>" + b"x" * max(0, n - 7) + b"</r>"
            self.send_body(200, body[:n])
        elif kind == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/xml; charset=utf-8")
            self.end_headers()
            self.close_connection = True
            chunk = b"<a>" * 21845
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass  # the client stopped reading
        else:
            self.send_body(404, b"unknown behaviour")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that gave up on a slow answer closed its end first


def main():
    Handler.folder = sys.argv[1] if len(sys.argv) > 1 else "."
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
