#pragma once
// ola-cli commands of the FTP synchronisation: "ftp status", "ftp ausspeichern",
// "ftp einspeichern", "ftp hochladen", "ftp herunterladen".
void RegistriereFtpBefehle();
