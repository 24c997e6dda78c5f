#!/usr/bin/python3
"""HTTPS server of the update tests, bound to loopback.

Serves one folder over TLS with the given certificate and key on a free
port and prints "PORT <n>" once it listens.
"""
import argparse
import functools
import http.server
import ssl
import sys


class StillerHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ordner", required=True)
    p.add_argument("--zertifikat", required=True)
    p.add_argument("--schluessel", required=True)
    a = p.parse_args()

    handler = functools.partial(StillerHandler, directory=a.ordner)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    kontext = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontext.load_cert_chain(a.zertifikat, a.schluessel)
    server.socket = kontext.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    sys.exit(main())
