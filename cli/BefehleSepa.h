#pragma once
// ola-cli commands around SEPA batches: "sepa einzug", "sepa sonder",
// "sepa zeige", "sepa pruefe", "sepa xml".
void RegistriereSepaBefehle();
