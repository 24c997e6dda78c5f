#!/usr/bin/python3
"""FTP server of the synchronisation tests, bound to loopback.

Prints "PORT <n>" once it listens. With --zertifikat/--schluessel it offers
explicit TLS (AUTH TLS). With --stoerung DATEI it cuts the control
connection when a command matches the first line of that file
("BEFEHL namensteil", e.g. "RNTO verein.oli"); the file is removed so the
cut happens once.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--wurzel", required=True)
    p.add_argument("--benutzer", default="verein")
    p.add_argument("--kennwort", default="geheim")
    p.add_argument("--zertifikat")
    p.add_argument("--schluessel")
    p.add_argument("--stoerung")
    a = p.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(a.benutzer, a.kennwort, a.wurzel, perm="elradfmwMT")
    basis = TLS_FTPHandler if a.zertifikat else FTPHandler
    stoerung = a.stoerung

    class Handler(basis):
        def pre_process_command(self, line, cmd, arg):
            if stoerung and os.path.exists(stoerung):
                with open(stoerung) as f:
                    regel = f.readline().split()
                if len(regel) == 2 and cmd.upper() == regel[0].upper() and regel[1] in (arg or ""):
                    os.remove(stoerung)
                    self.close()
                    return
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.banner = "Testserver bereit."
    if a.zertifikat:
        Handler.certfile = a.zertifikat
        Handler.keyfile = a.schluessel
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    sys.exit(main())
