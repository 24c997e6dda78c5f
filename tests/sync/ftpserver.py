#!/usr/bin/python3
"""FTP server of the synchronisation tests, bound to loopback.

Prints "PORT <n>" once it listens. With --zertifikat/--schluessel it offers
explicit TLS (AUTH TLS). With --stoerung DATEI it cuts the control
connection when a command matches the first line of that file
("BEFEHL namensteil", e.g. "RNTO verein.oli"); the file is removed so the
cut happens once.

With --verhalten DATEI the server misbehaves as the lines of that file say
(read at every command, so a test may change it while the server runs):
  RNTO-PAUSE <sekunden>       every rename takes that long (a slow server;
                              connections then run in threads of their own)
  SIZE-LUEGE <name> <zahl>    SIZE of a name containing <name> answers <zahl>
  SIZE-STILL <name>           SIZE of such a name is never answered
"""
import argparse
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer, ThreadedFTPServer


def regeln(datei):
    if not datei or not os.path.exists(datei):
        return []
    with open(datei) as f:
        return [z.split() for z in f.read().splitlines() if z.strip()]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--wurzel", required=True)
    p.add_argument("--benutzer", default="verein")
    p.add_argument("--kennwort", default="geheim")
    p.add_argument("--zertifikat")
    p.add_argument("--schluessel")
    p.add_argument("--stoerung")
    p.add_argument("--verhalten")
    p.add_argument("--threads", action="store_true")
    a = p.parse_args()
    verhalten = a.verhalten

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

        def ftp_RNTO(self, path):
            for r in regeln(verhalten):
                if r[0] == "RNTO-PAUSE":
                    time.sleep(float(r[1]))
            return super().ftp_RNTO(path)

        def ftp_SIZE(self, path):
            for r in regeln(verhalten):
                if r[0] == "SIZE-LUEGE" and r[1] in path:
                    self.respond("213 %s" % r[2])
                    return
                if r[0] == "SIZE-STILL" and r[1] in path:
                    return
            return super().ftp_SIZE(path)

    Handler.authorizer = authorizer
    Handler.banner = "Testserver bereit."
    if a.zertifikat:
        Handler.certfile = a.zertifikat
        Handler.keyfile = a.schluessel
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    server = (ThreadedFTPServer if a.threads else FTPServer)(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    sys.exit(main())
