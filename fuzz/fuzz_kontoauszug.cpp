// Fuzz target: any byte string taken as a bank statement (camt.053,
// camt.054 or MT940) must be read or refused with a message, without a
// crash, a hang or a wild allocation; a refused file yields no entries.
//   build-fuzz/fuzz/fuzz_kontoauszug -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "payments/U_Kontoauszug.h"

#include <cstdlib>

std::vector<TFuzzSaat> FuzzSaaten() {
  const QByteArray camt =
      "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.08\">"
      "<BkToCstmrDbtCdtNtfctn><Ntfctn><Acct><Id><IBAN>DE89370400440532013000</IBAN></Id></Acct>"
      "<Ntry><Amt Ccy=\"EUR\">45.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2026-12-15</Dt></BookgDt>"
      "<AcctSvcrRef>R-2</AcctSvcrRef><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RDDT</Cd><SubFmlyCd>UPDD</SubFmlyCd>"
      "</Fmly></Domn></BkTxCd><NtryDtls><TxDtls><Refs><EndToEndId>E1</EndToEndId><MndtId>M-42</MndtId></Refs>"
      "<Amt Ccy=\"EUR\">45.50</Amt><Chrgs><Rcrd><Amt Ccy=\"EUR\">3.00</Amt></Rcrd></Chrgs><RltdPties><Dbtr><Pty>"
      "<Nm>Eva</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>DE12500105170648489890</IBAN></Id></DbtrAcct></RltdPties>"
      "<RmtInf><Ustrd>Beitrag</Ustrd></RmtInf><RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf></TxDtls></NtryDtls>"
      "</Ntry></Ntfctn></BkToCstmrDbtCdtNtfctn></Document>";
  const QByteArray mt940 =
      ":20:STARTUMS\r\n:25:37040044/0532013000\r\n:60F:C261214EUR1000,00\r\n"
      ":61:2612151215D45,50NTRFNONREF//R-2\r\n:86:109?00LASTSCHRIFT?20EREF+E1MREF+M-42SVWZ+Beitr\r\n"
      "?21ag ENTG.3,00?31DE12500105170648489890?32Eva?34912\r\n:62F:C261215EUR954,50\r\n-\r\n";
  return {{QStringLiteral("ruecklastschrift.xml"), camt}, {QStringLiteral("auszug.sta"), mt940}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  TKontoauszug auszug;
  QString fehler;
  const bool gelesen = LiesKontoauszug(FuzzBytes(daten, groesse), auszug, fehler);
  if (!gelesen && fehler.isEmpty()) std::abort();
  if (!gelesen && !auszug.Posten.empty()) std::abort();
  for (const TAuszugsposten& p : auszug.Posten)
    if (p.Cent < 0 || p.EntgeltCent < 0) std::abort();
  return 0;
}
