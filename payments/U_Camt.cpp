#include "payments/U_Camt.h"

#include "base/U_Datum.h"

#include <QDate>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// What one transaction (TxDtls) of an entry says.
struct TTransaktion {
  qint64 Cent = -1;  // -1: not given
  QString Waehrung;
  QString CdtDbt;
  QString EndToEndId, Mandatsreferenz, Bankreferenz;
  QString DbtrName, DbtrIBAN, CdtrName, CdtrIBAN, GlaeubigerId;
  QStringList Zweck;
  QString Grund;
  qint64 Entgelt = 0;
};

// What one entry (Ntry) says; its transactions follow.
struct TEintrag {
  qint64 Cent = -1;
  QString Waehrung;
  QString CdtDbt;
  bool Storno = false;
  qint32 Buchungstag = 0, Valuta = 0;
  QString Bankreferenz;
  QString Domaene, Familie, Unterfamilie, Eigener;
  std::vector<TTransaktion> Transaktionen;
  qint64 Zeile = 0;
};

constexpr std::size_t kHoechstensPosten = 1000000;

qint32 Tag(const QString& text) {
  const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? TagNachDatum(d) : 0;
}

class TCamtLeser {
 public:
  TCamtLeser(const QByteArray& daten, TKontoauszug& auszug) : FXml(daten), FAuszug(auszug) {}

  bool Lies(QString& fehler) {
    while (!FXml.atEnd() && FFehler.isEmpty()) {
      switch (FXml.readNext()) {
        case QXmlStreamReader::StartElement: Beginn(); break;
        case QXmlStreamReader::Characters: FText += FXml.text(); break;
        case QXmlStreamReader::EndElement: Ende(); break;
        default: break;
      }
    }
    if (FFehler.isEmpty() && FXml.hasError())
      FFehler = QStringLiteral("Die Datei ist kein gültiges XML (Zeile %1, Spalte %2): %3")
                    .arg(FXml.lineNumber())
                    .arg(FXml.columnNumber())
                    .arg(FXml.errorString());
    if (FFehler.isEmpty() && FAuszug.Format.isEmpty())
      FFehler = QStringLiteral("Die Datei ist kein Kontoauszug im Format camt.053 oder camt.054.");
    fehler = FFehler;
    return FFehler.isEmpty();
  }

 private:
  // The path below the entry ("Amt", "NtryDtls/TxDtls/Refs/EndToEndId").
  QString PfadAb(qsizetype ab) const { return QStringList(FPfad.mid(ab)).join(QLatin1Char('/')); }

  void Beginn() {
    const QString name = FXml.name().toString();
    FPfad << name;
    FText.clear();
    if (FPfad.size() == 2 && FPfad[0] == QLatin1String("Document")) {
      const QString ns = FXml.namespaceUri().toString();
      const QString art = ns.mid(ns.lastIndexOf(QLatin1Char(':')) + 1);
      if (name == QLatin1String("BkToCstmrStmt") || name == QLatin1String("BkToCstmrDbtCdtNtfctn") ||
          name == QLatin1String("BkToCstmrAcctRpt"))
        FAuszug.Format = art.startsWith(QLatin1String("camt.")) ? art : name;
      else
        FFehler = QStringLiteral("Das XML-Dokument ist kein Kontoauszug (Element „%1“ in Zeile %2).")
                      .arg(name)
                      .arg(FXml.lineNumber());
    }
    if (name == QLatin1String("Ntry") && FPfad.size() == 4) {
      FEintrag = TEintrag{};
      FEintrag.Zeile = FXml.lineNumber();
      FImEintrag = true;
      FEintragTiefe = FPfad.size();
    } else if (FImEintrag && name == QLatin1String("TxDtls")) {
      FEintrag.Transaktionen.emplace_back();
      FTransaktionTiefe = FPfad.size();
    }
    if (name == QLatin1String("Amt")) FWaehrung = FXml.attributes().value(QStringLiteral("Ccy")).toString();
  }

  void Ende() {
    const QString text = FText.trimmed();
    if (!FImEintrag && FPfad.size() >= 4 && PfadAb(3) == QLatin1String("Acct/Id/IBAN") && FAuszug.KontoIBAN.isEmpty())
      FAuszug.KontoIBAN = text;
    if (FImEintrag) {
      if (FTransaktionTiefe > 0 && FPfad.size() > FTransaktionTiefe)
        Transaktionsfeld(PfadAb(FTransaktionTiefe), text);
      else if (FPfad.size() > FEintragTiefe)
        Eintragsfeld(PfadAb(FEintragTiefe), text);
      if (FPfad.size() == FTransaktionTiefe) FTransaktionTiefe = 0;
      if (FPfad.size() == FEintragTiefe) {
        FImEintrag = false;
        EintragFertig();
      }
    }
    FPfad.removeLast();
    FText.clear();
  }

  bool Betrag(const QString& text, qint64& cent) {
    if (BetragAlsCent(text, cent)) return true;
    FFehler = QStringLiteral("Ungültiger Betrag „%1“ in Zeile %2.").arg(text.left(40)).arg(FXml.lineNumber());
    return false;
  }

  void Eintragsfeld(const QString& pfad, const QString& text) {
    if (pfad == QLatin1String("Amt")) {
      if (Betrag(text, FEintrag.Cent)) FEintrag.Waehrung = FWaehrung;
    } else if (pfad == QLatin1String("CdtDbtInd")) {
      FEintrag.CdtDbt = text;
    } else if (pfad == QLatin1String("RvslInd")) {
      FEintrag.Storno = text == QLatin1String("true") || text == QLatin1String("1");
    } else if (pfad == QLatin1String("BookgDt/Dt") || pfad == QLatin1String("BookgDt/DtTm")) {
      FEintrag.Buchungstag = Tag(text);
    } else if (pfad == QLatin1String("ValDt/Dt") || pfad == QLatin1String("ValDt/DtTm")) {
      FEintrag.Valuta = Tag(text);
    } else if (pfad == QLatin1String("AcctSvcrRef")) {
      FEintrag.Bankreferenz = text;
    } else if (pfad == QLatin1String("BkTxCd/Domn/Cd")) {
      FEintrag.Domaene = text;
    } else if (pfad == QLatin1String("BkTxCd/Domn/Fmly/Cd")) {
      FEintrag.Familie = text;
    } else if (pfad == QLatin1String("BkTxCd/Domn/Fmly/SubFmlyCd")) {
      FEintrag.Unterfamilie = text;
    } else if (pfad == QLatin1String("BkTxCd/Prtry/Cd")) {
      FEintrag.Eigener = text;
    }
  }

  void Transaktionsfeld(const QString& pfad, const QString& text) {
    TTransaktion& t = FEintrag.Transaktionen.back();
    static const QStringList glaeubigerPfade{QStringLiteral("RltdPties/Cdtr/Id/PrvtId/Othr/Id"),
                                             QStringLiteral("RltdPties/Cdtr/Pty/Id/PrvtId/Othr/Id")};
    if (pfad == QLatin1String("Amt") || pfad == QLatin1String("AmtDtls/TxAmt/Amt")) {
      if (Betrag(text, t.Cent)) t.Waehrung = FWaehrung;
    } else if (pfad == QLatin1String("CdtDbtInd")) {
      t.CdtDbt = text;
    } else if (pfad == QLatin1String("Refs/EndToEndId")) {
      t.EndToEndId = text;
    } else if (pfad == QLatin1String("Refs/MndtId")) {
      t.Mandatsreferenz = text;
    } else if (pfad == QLatin1String("Refs/AcctSvcrRef")) {
      t.Bankreferenz = text;
    } else if (pfad == QLatin1String("RltdPties/Dbtr/Nm") || pfad == QLatin1String("RltdPties/Dbtr/Pty/Nm")) {
      t.DbtrName = text;
    } else if (pfad == QLatin1String("RltdPties/DbtrAcct/Id/IBAN")) {
      t.DbtrIBAN = text;
    } else if (pfad == QLatin1String("RltdPties/Cdtr/Nm") || pfad == QLatin1String("RltdPties/Cdtr/Pty/Nm")) {
      t.CdtrName = text;
    } else if (pfad == QLatin1String("RltdPties/CdtrAcct/Id/IBAN")) {
      t.CdtrIBAN = text;
    } else if (glaeubigerPfade.contains(pfad)) {
      t.GlaeubigerId = text;
    } else if (pfad == QLatin1String("RmtInf/Ustrd")) {
      t.Zweck << text;
    } else if (pfad == QLatin1String("RtrInf/Rsn/Cd")) {
      t.Grund = text;
    } else if (pfad == QLatin1String("Chrgs/Amt") || pfad == QLatin1String("Chrgs/Rcrd/Amt")) {
      qint64 entgelt = 0;
      if (Betrag(text, entgelt)) t.Entgelt += entgelt;
    }
  }

  void EintragFertig() {
    if (!FFehler.isEmpty()) return;
    const TEintrag& e = FEintrag;
    const auto fehlt = [this, &e](const char* was) {
      FFehler = QStringLiteral("Der Posten in Zeile %1 hat kein Element %2.").arg(e.Zeile).arg(QLatin1String(was));
    };
    if (e.Cent < 0) return fehlt("Amt");
    if (e.CdtDbt != QLatin1String("CRDT") && e.CdtDbt != QLatin1String("DBIT")) return fehlt("CdtDbtInd (CRDT oder DBIT)");
    std::vector<TTransaktion> transaktionen = e.Transaktionen;
    if (transaktionen.empty()) transaktionen.emplace_back();
    if (transaktionen.size() == 1 && transaktionen[0].Cent < 0) transaktionen[0].Cent = e.Cent;
    for (std::size_t i = 0; i < transaktionen.size(); ++i) {
      const TTransaktion& t = transaktionen[i];
      if (t.Cent < 0) {
        FFehler = QStringLiteral("Im Sammelposten in Zeile %1 hat eine Einzelbuchung keinen Betrag.").arg(e.Zeile);
        return;
      }
      if (FAuszug.Posten.size() >= kHoechstensPosten) {
        FFehler = QStringLiteral("Die Datei hat mehr als %1 Posten.").arg(kHoechstensPosten);
        return;
      }
      TAuszugsposten p;
      p.Buchungstag = e.Buchungstag;
      p.Valuta = e.Valuta;
      p.Cent = t.Cent;
      p.Waehrung = t.Waehrung.isEmpty() ? e.Waehrung : t.Waehrung;
      p.Gutschrift = (t.CdtDbt.isEmpty() ? e.CdtDbt : t.CdtDbt) == QLatin1String("CRDT");
      p.Storno = e.Storno;
      p.EndToEndId = t.EndToEndId == QLatin1String("NOTPROVIDED") ? QString() : t.EndToEndId;
      p.Mandatsreferenz = t.Mandatsreferenz;
      p.GlaeubigerId = t.GlaeubigerId;
      p.Rueckgabegrund = t.Grund;
      p.EntgeltCent = t.Entgelt;
      p.Verwendungszweck = t.Zweck.join(QLatin1Char(' '));
      p.Buchungscode = !e.Domaene.isEmpty() ? QStringList{e.Domaene, e.Familie, e.Unterfamilie}.join(QLatin1Char('-'))
                                            : e.Eigener;
      p.Bankreferenz = !t.Bankreferenz.isEmpty() ? t.Bankreferenz
                       : transaktionen.size() > 1 && !e.Bankreferenz.isEmpty()
                           ? e.Bankreferenz + QStringLiteral("/") + QString::number(i + 1)
                           : e.Bankreferenz;
      // The other party: the payer of a credit and of a returned debit of
      // the club (the member), the payee of any other debit.
      const bool zahler = p.Gutschrift || !t.Grund.isEmpty() || p.IstRuecklastschrift();
      p.Name = zahler ? t.DbtrName : t.CdtrName;
      p.IBAN = zahler ? t.DbtrIBAN : t.CdtrIBAN;
      if (p.Name.isEmpty() && p.IBAN.isEmpty()) {
        p.Name = zahler ? t.CdtrName : t.DbtrName;
        p.IBAN = zahler ? t.CdtrIBAN : t.DbtrIBAN;
      }
      FAuszug.Posten.push_back(p);
    }
  }

  QXmlStreamReader FXml;
  TKontoauszug& FAuszug;
  QStringList FPfad;
  QString FText;
  QString FWaehrung;
  QString FFehler;
  TEintrag FEintrag;
  bool FImEintrag = false;
  qsizetype FEintragTiefe = 0;
  qsizetype FTransaktionTiefe = 0;
};

}  // namespace

bool IstCamt(const QByteArray& daten) {
  QXmlStreamReader xml(daten);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement) return xml.name() == QLatin1String("Document");
  }
  return false;
}

bool LiesCamt(const QByteArray& daten, TKontoauszug& auszug, QString& fehler) {
  auszug = {};
  TCamtLeser leser(daten, auszug);
  if (leser.Lies(fehler)) return true;
  auszug = {};
  return false;
}
