#pragma once
// ola-cli commands around the bank directory: "bank verzeichnis",
// "bank blz", "bank pruefe", "bank iban".
void RegistriereBankBefehle();
