#!/usr/bin/python3
"""HTTPS server of the update tests, bound to loopback.

Serves one folder over TLS with the given certificate and key on a free
port and prints "PORT <n>" once it listens.

With --verhalten DATEI the server lies about sizes as the lines of that file
say (read at every request, so a test may change it while it runs):
  LAENGE-LUEGE <name> <zahl>  a path containing <name> announces
                              Content-Length <zahl> and sends the real file
  ENDLOS <name>               a path containing <name> is answered without a
                              length by data that never ends
"""
import argparse
import functools
import http.server
import os
import ssl
import sys


def regeln(datei):
    if not datei or not os.path.exists(datei):
        return []
    with open(datei) as f:
        return [z.split() for z in f.read().splitlines() if z.strip()]


class StillerHandler(http.server.SimpleHTTPRequestHandler):
    verhalten = None

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        for r in regeln(self.verhalten):
            if r[0] == "LAENGE-LUEGE" and r[1] in self.path:
                pfad = self.translate_path(self.path)
                with open(pfad, "rb") as f:
                    inhalt = f.read()
                self.send_response(200)
                self.send_header("Content-Length", r[2])
                self.end_headers()
                self.wfile.write(inhalt)
                self.close_connection = True
                return
            if r[0] == "ENDLOS" and r[1] in self.path:
                self.send_response(200)
                self.end_headers()
                block = b"x" * 65536
                try:
                    while True:
                        self.wfile.write(block)
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                    pass
                self.close_connection = True
                return
        return super().do_GET()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ordner", required=True)
    p.add_argument("--zertifikat", required=True)
    p.add_argument("--schluessel", required=True)
    p.add_argument("--verhalten")
    a = p.parse_args()
    StillerHandler.verhalten = a.verhalten

    handler = functools.partial(StillerHandler, directory=a.ordner)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    kontext = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontext.load_cert_chain(a.zertifikat, a.schluessel)
    server.socket = kontext.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    sys.exit(main())
