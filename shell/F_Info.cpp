// Placeholder until the information windows exist.
#include "shell/F_Info.h"

void ZeigeDateiinfo(QWidget*) {}
void ZeigeDatensatzinfo(QWidget*, const TMitglied&) {}
void ZeigeVersionsinfo(QWidget*) {}
