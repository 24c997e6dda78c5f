/*
 * Turns a list of TTestposten into statement text that the import tests can parse, keeping no
 * state between calls. Camt writes camt.053 or camt.054 XML in the old (.02) or new (.08) layout,
 * with either one Ntry per entry or a single batch Ntry that holds every entry. MT940 writes the
 * same entries as :61:/:86: pairs and keeps a running balance in cents, so the :62F: line matches
 * the fixed opening balance plus the bookings.
 */
#pragma once
// A small generator of bank statements for the tests: the same entries as
// camt.053 or camt.054 of version .001.02 or .001.08, or as MT940.

#include <QString>
#include <QStringList>

#include <vector>

// One statement entry in text form; Camt copies most fields into the XML unchanged, and MT940
// reformats amounts and dates.
struct TTestposten {
  QString Betrag;            // "12.50"
  bool Gutschrift = true;
  // ISO date; Camt uses it as both booking and value date, and MT940 turns "2026-12-15" into
  // "20261215", then "261215".
  QString Buchungstag = QStringLiteral("2026-12-15");
  QString Name;              // the other party
  QString IBAN;
  QString Zweck;
  QString EndToEndId;
  QString Mandat;
  // A non-empty reason makes Camt name the other party Dbtr even on a debit and adds RtrInf; in
  // MT940 it picks the return code and a ?34 subfield.
  QString Grund;             // return reason code
  // Always written with currency EUR in Camt, whatever Waehrung says.
  QString Entgelt;           // "3.00"
  QString Referenz;          // the bank's reference
  bool Storno = false;
  QString Waehrung = QStringLiteral("EUR");
  // Split at '-' into domain, family and sub-family; a missing part becomes an empty code through
  // QStringList::value.
  QString Code = QStringLiteral("PMNT-RCDT-ESCT");  // domain-family-sub-family
};

namespace Kontoauszugtest {

// Replaces '&' before '<' so that the '&' inside a produced "&lt;" is not escaped a second time;
// applied to names and purpose texts.
inline QString Xml(const QString& text) {
  QString t = text;
  return t.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

// art "053" or "054", version "02" or "08"; a batch of several transactions
// is one entry when sammel is given (their amounts add up).
inline QString Camt(const QString& art, const QString& version, const std::vector<TTestposten>& posten,
                    bool sammel = false) {
  // Version "08" wraps the party name in Pty, puts the amount straight into Amt, nests charges in
  // Rcrd and puts the status in Cd; any other version gets the older shapes.
  const bool neu = version == QLatin1String("08");
  const QString wurzel = art == QLatin1String("053") ? QStringLiteral("BkToCstmrStmt") : QStringLiteral("BkToCstmrDbtCdtNtfctn");
  const QString block = art == QLatin1String("053") ? QStringLiteral("Stmt") : QStringLiteral("Ntfctn");
  const auto partei = [neu](const QString& rolle, const QString& name) {
    return neu ? QStringLiteral("<%1><Pty><Nm>%2</Nm></Pty></%1>").arg(rolle, Xml(name))
               : QStringLiteral("<%1><Nm>%2</Nm></%1>").arg(rolle, Xml(name));
  };
  const auto transaktion = [&](const TTestposten& p) {
    // Credits and returns name the other party as Dbtr; plain debits name it as Cdtr, and the same
    // role also prefixes the Acct element.
    const QString rolle = p.Gutschrift || !p.Grund.isEmpty() ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
    QString t = QStringLiteral("<TxDtls><Refs>");
    // A per-transaction bank reference is written only in batch mode; a single entry already
    // carries it at the Ntry level.
    if (!p.Referenz.isEmpty() && sammel) t += QStringLiteral("<AcctSvcrRef>%1</AcctSvcrRef>").arg(p.Referenz);
    t += QStringLiteral("<EndToEndId>%1</EndToEndId>").arg(p.EndToEndId.isEmpty() ? QStringLiteral("NOTPROVIDED") : p.EndToEndId);
    if (!p.Mandat.isEmpty()) t += QStringLiteral("<MndtId>%1</MndtId>").arg(p.Mandat);
    t += QStringLiteral("</Refs>");
    t += neu ? QStringLiteral("<Amt Ccy=\"%1\">%2</Amt>").arg(p.Waehrung, p.Betrag)
             : QStringLiteral("<AmtDtls><TxAmt><Amt Ccy=\"%1\">%2</Amt></TxAmt></AmtDtls>").arg(p.Waehrung, p.Betrag);
    if (!p.Entgelt.isEmpty())
      t += neu ? QStringLiteral("<Chrgs><Rcrd><Amt Ccy=\"EUR\">%1</Amt></Rcrd></Chrgs>").arg(p.Entgelt)
               : QStringLiteral("<Chrgs><Amt Ccy=\"EUR\">%1</Amt></Chrgs>").arg(p.Entgelt);
    t += QStringLiteral("<RltdPties>") + partei(rolle, p.Name) +
         QStringLiteral("<%1Acct><Id><IBAN>%2</IBAN></Id></%1Acct></RltdPties>").arg(rolle, p.IBAN);
    if (!p.Zweck.isEmpty()) t += QStringLiteral("<RmtInf><Ustrd>%1</Ustrd></RmtInf>").arg(Xml(p.Zweck));
    if (!p.Grund.isEmpty()) t += QStringLiteral("<RtrInf><Rsn><Cd>%1</Cd></Rsn></RtrInf>").arg(p.Grund);
    return t + QStringLiteral("</TxDtls>");
  };
  // %6 appears twice (booking and value date), and both get the same date; the nine-argument arg
  // fills %1 to %9, and the second arg call fills %10 and %11 with the sub-family and the details.
  const auto eintrag = [&](const TTestposten& p, const QString& betrag, const QString& details) {
    const QStringList code = p.Code.split(u'-');
    return QStringLiteral("<Ntry><Amt Ccy=\"%1\">%2</Amt><CdtDbtInd>%3</CdtDbtInd>%4<Sts>%5</Sts>"
                          "<BookgDt><Dt>%6</Dt></BookgDt><ValDt><Dt>%6</Dt></ValDt><AcctSvcrRef>%7</AcctSvcrRef>"
                          "<BkTxCd><Domn><Cd>%8</Cd><Fmly><Cd>%9</Cd><SubFmlyCd>%10</SubFmlyCd></Fmly></Domn></BkTxCd>"
                          "<NtryDtls>%11</NtryDtls></Ntry>")
        .arg(p.Waehrung, betrag, p.Gutschrift ? QStringLiteral("CRDT") : QStringLiteral("DBIT"),
             p.Storno ? QStringLiteral("<RvslInd>true</RvslInd>") : QString(),
             neu ? QStringLiteral("<Cd>BOOK</Cd>") : QStringLiteral("BOOK"), p.Buchungstag, p.Referenz,
             code.value(0), code.value(1))
        .arg(code.value(2), details);
  };
  QString eintraege;
  // The batch Ntry takes currency, direction, date, reference and code from posten.front(), so
  // batch mode needs at least one entry.
  if (sammel) {
    QString details = QStringLiteral("<Btch><NbOfTxs>%1</NbOfTxs></Btch>").arg(posten.size());
    qint64 summe = 0;
    for (const TTestposten& p : posten) {
      details += transaktion(p);
      summe += qRound64(p.Betrag.toDouble() * 100);
    }
    // The cent sum is printed as euros and zero-padded cents: 1250 + 325 = 1575 gives "15.75", and
    // 1505 gives "15.05".
    eintraege = eintrag(posten.front(), QStringLiteral("%1.%2").arg(summe / 100).arg(summe % 100, 2, 10, QLatin1Char('0')),
                        details);
  } else {
    for (const TTestposten& p : posten) eintraege += eintrag(p, p.Betrag, transaktion(p));
  }
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.%1.001.%2\">\n"
                        "<%3><GrpHdr><MsgId>M1</MsgId><CreDtTm>2026-12-16T08:00:00</CreDtTm></GrpHdr>\n"
                        "<%4><Id>A1</Id><CreDtTm>2026-12-16T08:00:00</CreDtTm>"
                        "<Acct><Id><IBAN>DE89370400440532013000</IBAN></Id></Acct>\n%5\n</%4></%3></Document>\n")
      .arg(art, version, wurzel, block, eintraege);
}

// MT940 with the German structured ":86:" field.
inline QString MT940(const std::vector<TTestposten>& posten) {
  // The opening balance is a credit of 1000,00 EUR, which is why saldo starts at 100000 cents.
  QString text = QStringLiteral(":20:STARTUMS\r\n:25:37040044/0532013000\r\n:28C:00001/001\r\n:60F:C261214EUR1000,00\r\n");
  qint64 saldo = 100000;  // the closing balance adds up, as banks and other readers check
  for (const TTestposten& p : posten) {
    const qint64 cent = qRound64(p.Betrag.toDouble() * 100);
    saldo += p.Gutschrift ? cent : -cent;
    const QString datum = QString(p.Buchungstag).remove(u'-').mid(2);  // JJMMTT
    const QString betrag = QString(p.Betrag).replace(u'.', u',');
    const QString art = p.Storno ? (p.Gutschrift ? QStringLiteral("RD") : QStringLiteral("RC"))
                                 : (p.Gutschrift ? QStringLiteral("C") : QStringLiteral("D"));
    // Value date followed by the four-digit entry date: "261215" gives
    // ":61:2612151215C12,50NTRFNONREF//" plus the reference.
    text += QStringLiteral(":61:%1%2%3%4NTRFNONREF//%5\r\n").arg(datum, datum.mid(2), art, betrag, p.Referenz);
    QString zweck;
    if (!p.EndToEndId.isEmpty()) zweck += QStringLiteral("EREF+") + p.EndToEndId;
    if (!p.Mandat.isEmpty()) zweck += QStringLiteral("MREF+") + p.Mandat;
    // The keyword blocks are joined without separators; SVWZ+ is written even when Zweck is empty.
    zweck += QStringLiteral("SVWZ+") + p.Zweck;
    if (!p.Entgelt.isEmpty()) zweck += QStringLiteral(" ENTG.") + QString(p.Entgelt).replace(u'.', u',');
    // The three-digit code depends on whether Grund is set and on the direction; ?00 carries the
    // posting text.
    QString feld = QStringLiteral("%1?00%2").arg(p.Grund.isEmpty() ? (p.Gutschrift ? QStringLiteral("166") : QStringLiteral("105"))
                                                                      : QStringLiteral("109"),
                                                  p.Gutschrift ? QStringLiteral("GUTSCHRIFT") : QStringLiteral("LASTSCHRIFT"));
    // Cuts the purpose into 27-character pieces as ?20 to ?29: a 60-character text gives ?20
    // (0–26), ?21 (27–53) and ?22 (54–59); anything after 270 characters is dropped.
    for (int i = 0; i * 27 < zweck.size() && i < 10; ++i) feld += QStringLiteral("?2%1").arg(i) + zweck.mid(i * 27, 27);
    // The name fills ?32 and ?33 with 27 characters each, so text after 54 characters is not
    // written.
    feld += QStringLiteral("?30COBADEFFXXX?31") + p.IBAN + QStringLiteral("?32") + p.Name.left(27);
    if (p.Name.size() > 27) feld += QStringLiteral("?33") + p.Name.mid(27, 27);
    if (!p.Grund.isEmpty()) feld += QStringLiteral("?34") + p.Grund;
    // Lines of at most 65 characters, as the banks break them.
    text += QStringLiteral(":86:") + feld.left(61) + QStringLiteral("\r\n");
    for (qsizetype i = 61; i < feld.size(); i += 65) text += feld.mid(i, 65) + QStringLiteral("\r\n");
  }
  // The sign letter comes from saldo and the digits from its absolute value, so a balance of -1250
  // cents prints "D…EUR12,50"; "-" ends the statement.
  return text + QStringLiteral(":62F:") + (saldo < 0 ? QStringLiteral("D") : QStringLiteral("C")) +
         QStringLiteral("261215EUR%1,%2\r\n-\r\n").arg(qAbs(saldo) / 100).arg(qAbs(saldo) % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace Kontoauszugtest
