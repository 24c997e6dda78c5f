#include "payments/U_Auszugsuebernahme.h"

#include "base/U_Datum.h"
#include "core/U_Beitrag.h"
#include "core/U_Mitglied.h"
#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString Euro(qint64 cent) {
  return QStringLiteral("%1,%2 €").arg(cent / 100).arg(cent % 100, 2, 10, QLatin1Char('0'));
}

qint64 AlsCent(float betrag) { return std::llround(double(betrag) * 100.0); }

QString Tag(qint32 tag) { return tag > 0 ? DatumText(tag) : QStringLiteral("(ohne Datum)"); }

// The payer and the members it pays for, the payer first.
std::vector<TMitglied*> Zahlergruppe(TOLA& db, TMitglied& mitglied) {
  TMitglied* zahler = mitglied.HatZahler() && mitglied.ZahlerZiel() ? mitglied.ZahlerZiel() : &mitglied;
  const TZahlerIndex index(db);
  const int position = db.Position(zahler);
  index.BildeGruppe(*zahler, position > 0 ? size_t(position - 1) : 0, false);
  std::vector<TMitglied*> gruppe = zahler->MitfinanzierteListe();
  if (gruppe.empty()) gruppe.push_back(zahler);
  std::stable_partition(gruppe.begin(), gruppe.end(), [zahler](const TMitglied* m) { return m == zahler; });
  return gruppe;
}

QString Aenderung(const TMitglied& m, qint32 vorher, const QString& wie) {
  return m.NummerText() + QLatin1Char(' ') + m.NameVorname() + QStringLiteral(": bezahlt bis ") +
         DatumText(m.GezahltBis) + QStringLiteral(" (vorher ") + DatumText(vorher) + QStringLiteral(")") + wie;
}

// A returned debit takes back what its run gave: a provisional date not yet
// taken over is dropped; a paid-until date the run set goes back to the one
// before, but only while nobody has moved it since.
QStringList NimmLaufZurueck(TMitglied& m) {
  QStringList zeilen;
  if (m.VorlZahldatum > 0) {
    zeilen << m.NummerText() + QLatin1Char(' ') + m.NameVorname() + QStringLiteral(": vorläufiges Zahldatum ") +
                  DatumText(m.VorlZahldatum) + QStringLiteral(" verworfen, bezahlt bis bleibt ") +
                  DatumText(m.GezahltBis);
    m.VorlZahldatum = 0;
    m.LaufZahldatum = m.GezahltBisVorLauf = 0;
  } else if (m.LaufZahldatum > 0 && m.GezahltBis == m.LaufZahldatum && m.GezahltBisVorLauf > 0 &&
             m.GezahltBisVorLauf < m.LaufZahldatum) {
    const qint32 vorher = m.GezahltBis;
    m.GezahltBis = m.GezahltBisVorLauf;
    m.LaufZahldatum = m.GezahltBisVorLauf = 0;
    zeilen << Aenderung(m, vorher, QString());
  } else {
    zeilen << m.NummerText() + QLatin1Char(' ') + m.NameVorname() + QStringLiteral(": bezahlt bis bleibt ") +
                  DatumText(m.GezahltBis) + QStringLiteral(" (nicht durch diesen Einzug gesetzt)");
  }
  return zeilen;
}

void Notiz(TOLA& db, TMitglied& m, const QString& betreff, const QStringList& zeilen) {
  TNotiz& notiz = m.Notizen.Neu();
  notiz.Datenbank = &db;
  notiz.Betreff = betreff;
  notiz.Text = NotiztextAusKlartext(zeilen.join(u'\n'));
  notiz.Verfasser.SetzeBenutzer(db.AktBenutzer(), true);
}

class TUebernahme {
 public:
  TUebernahme(TOLA& db, const TKontoauszug& auszug) : FDb(db), FAuszug(auszug) {
    for (const QString& s : db.Stammdaten.UebernommenePosten) FBekannt.insert(s);
  }

  TUebernahmeZeile Wende(const TAbgleichVorschlag& v) {
    TUebernahmeZeile z;
    z.Posten = v.Posten;
    z.Mitgliedsnummer = v.Mitgliedsnummer;
    if (v.Posten >= FAuszug.Posten.size()) return z;
    const TAuszugsposten& p = FAuszug.Posten[v.Posten];
    const QString schluessel = Postenschluessel(p);
    if (FBekannt.contains(schluessel)) {
      z.Text = QStringLiteral("bereits übernommen");
      z.Stand = TUebernahmeStand::SchonUebernommen;
      return z;
    }
    TMitglied* m = v.Mitgliedsnummer ? FDb.MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
    if (!m) {
      z.Text = QStringLiteral("kein Mitglied zugeordnet");
      return z;
    }
    switch (v.Art) {
      case TAbgleichArt::Ruecklastschrift:
        if (!p.IstRuecklastschrift()) break;
        z.Text = Ruecklastschrift(p, *m, v.Einzugsdatum);
        z.Stand = TUebernahmeStand::Uebernommen;
        break;
      case TAbgleichArt::Ueberweisung:
        if (!p.Gutschrift || p.Storno || p.Waehrung != QLatin1String("EUR")) break;
        z.Text = Ueberweisung(p, *m);
        z.Stand = TUebernahmeStand::Uebernommen;
        break;
      case TAbgleichArt::NichtZugeordnet: break;
    }
    if (z.Stand != TUebernahmeStand::Uebernommen) {
      z.Text = QStringLiteral("nichts zu übernehmen");
      return z;
    }
    FBekannt.insert(schluessel);
    FDb.Stammdaten.UebernommenePosten << schluessel;
    return z;
  }

 private:
  // einzug: the collection day the return names (its EndToEndId), 0 unknown.
  QString Ruecklastschrift(const TAuszugsposten& p, TMitglied& m, qint32 einzug) {
    QStringList zeilen;
    zeilen << QStringLiteral("Rücklastschrift vom ") + Tag(p.Buchungstag) + QStringLiteral(" über ") + Euro(p.Cent);
    if (!p.Rueckgabegrund.isEmpty())
      zeilen << QStringLiteral("Rückgabegrund: ") + p.Rueckgabegrund + QLatin1Char(' ') +
                    RueckgabegrundText(p.Rueckgabegrund);
    if (p.EntgeltCent > 0) zeilen << QStringLiteral("Entgelt der Bank: ") + Euro(p.EntgeltCent);
    if (!p.Mandatsreferenz.isEmpty()) zeilen << QStringLiteral("Mandatsreferenz: ") + p.Mandatsreferenz;
    if (!p.EndToEndId.isEmpty()) zeilen << QStringLiteral("Ende-zu-Ende-Referenz: ") + p.EndToEndId;
    const qint32 letzter = m.Konto ? m.Konto->EingezogenAm : 0;
    if (einzug > 0 && letzter > 0 && einzug != letzter)
      zeilen << QStringLiteral("bezahlt bis unverändert: die Rücklastschrift gehört zum Einzug vom ") + DatumText(einzug) +
                    QStringLiteral(", nicht zum letzten vom ") + DatumText(letzter) + QStringLiteral("; bitte prüfen");
    else
      for (TMitglied* g : Zahlergruppe(FDb, m)) zeilen << NimmLaufZurueck(*g);
    if (const int gruppe = FDb.Stammdaten.GruppeFuerRuecklastschriften(); gruppe > 0) {
      m.Gruppen |= 1u << (gruppe - 1);
      zeilen << QStringLiteral("Gruppe \"") + FDb.Stammdaten.GruppenName(gruppe) + QStringLiteral("\" gesetzt");
    }
    Notiz(FDb, m, QStringLiteral("Rücklastschrift ") + Tag(p.Buchungstag), zeilen);
    return zeilen.mid(1).join(QStringLiteral("; "));
  }

  QString Ueberweisung(const TAuszugsposten& p, TMitglied& m) {
    QStringList zeilen;
    zeilen << QStringLiteral("Überweisung vom ") + Tag(p.Buchungstag) + QStringLiteral(" über ") + Euro(p.Cent);
    if (!p.Name.isEmpty()) zeilen << QStringLiteral("Auftraggeber: ") + p.Name;
    if (!p.Verwendungszweck.isEmpty()) zeilen << QStringLiteral("Verwendungszweck: ") + p.Verwendungszweck;
    zeilen << BezahltBisNachBetrag(Zahlergruppe(FDb, m), p.Cent);
    Notiz(FDb, m, QStringLiteral("Überweisung ") + Tag(p.Buchungstag), zeilen);
    return zeilen.mid(1).join(QStringLiteral("; "));
  }

  // The amount of the last invoice run takes its provisional dates over;
  // any other amount pays as many whole months as the annual fees give.
  static QStringList BezahltBisNachBetrag(const std::vector<TMitglied*>& gruppe, qint64 cent) {
    QStringList zeilen;
    qint64 rechnung = 0, jahr = 0;
    bool vorlaeufig = false;
    for (const TMitglied* g : gruppe) {
      if (g->VorlZahldatum > 0) {
        vorlaeufig = true;
        rechnung += std::max<qint64>(0, AlsCent(BeitragWert(*g, g->VorlZahldatum, false)));
      }
      jahr += std::max<qint64>(0, AlsCent(BeitragWert(*g, 0, true)));
    }
    if (vorlaeufig && rechnung == cent) {
      for (TMitglied* g : gruppe) {
        if (g->VorlZahldatum <= 0) continue;
        const qint32 vorher = g->GezahltBis;
        g->GezahltBis = std::max(g->GezahltBis, g->VorlZahldatum);
        g->VorlZahldatum = 0;
        zeilen << Aenderung(*g, vorher, QStringLiteral(", Betrag der Rechnung"));
      }
      return zeilen;
    }
    if (jahr <= 0) {
      zeilen << QStringLiteral("bezahlt bis unverändert: kein Jahresbeitrag berechenbar");
      return zeilen;
    }
    // More than a hundred annual fees is no fee payment; the division first
    // keeps the product within range.
    if (cent / jahr >= 100) {
      zeilen << QStringLiteral("bezahlt bis unverändert: der Betrag ist höher als 100 Jahresbeiträge von ") +
                    Euro(jahr) + QStringLiteral("; bitte von Hand eintragen");
      return zeilen;
    }
    const qint64 monate = cent * 12 / jahr;
    if (monate <= 0) {
      zeilen << QStringLiteral("bezahlt bis unverändert: der Betrag deckt keinen ganzen Monat des Jahresbeitrags von ") +
                    Euro(jahr);
      return zeilen;
    }
    for (TMitglied* g : gruppe) {
      const qint32 vorher = g->GezahltBis;
      const qint32 bis = TagNachDatum(DatumNachTag(ErsterOffenerTag(*g)).addMonths(int(monate))) - 1;
      g->GezahltBis = std::max(g->GezahltBis, bis);
      if (g->VorlZahldatum > 0 && g->VorlZahldatum <= g->GezahltBis) g->VorlZahldatum = 0;
      zeilen << Aenderung(*g, vorher,
                          QStringLiteral(", %1 Monat%2 nach dem Jahresbeitrag von ")
                                  .arg(monate)
                                  .arg(monate == 1 ? QString() : QStringLiteral("e")) +
                              Euro(jahr));
    }
    return zeilen;
  }

  TOLA& FDb;
  const TKontoauszug& FAuszug;
  QSet<QString> FBekannt;
};

}  // namespace

QString Postenschluessel(const TAuszugsposten& p) {
  // What stays the same when the bank reports an entry twice (statement and
  // notification, or another format): direction, amount, day, references.
  // Only without any reference the entry's texts tell it apart.
  const auto kennung = [](const QString& text) {
    const QString k = text.trimmed();
    return k.compare(QLatin1String("NONREF"), Qt::CaseInsensitive) == 0 ||
                   k.compare(QLatin1String("NOTPROVIDED"), Qt::CaseInsensitive) == 0
               ? QString()
               : k;
  };
  const QString referenz = kennung(p.Bankreferenz), endeZuEnde = kennung(p.EndToEndId);
  QStringList teile{p.Gutschrift ? QStringLiteral("H") : QStringLiteral("S"), QString::number(p.Cent), p.Waehrung,
                    QString::number(p.Buchungstag), referenz, endeZuEnde};
  if (referenz.isEmpty() && endeZuEnde.isEmpty()) {
    const auto ohneLeer = [](const QString& text) { return QString(text).remove(u' ').toUpper(); };
    teile << ohneLeer(p.IBAN) << ohneLeer(p.Name) << ohneLeer(p.Verwendungszweck) << p.Mandatsreferenz
          << p.Rueckgabegrund;
  }
  // Short and plain, whatever characters the bank used.
  return QString::fromLatin1(
      QCryptographicHash::hash(teile.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

bool PostenSchonUebernommen(const TOLA& datenbank, const TAuszugsposten& posten) {
  return datenbank.Stammdaten.UebernommenePosten.contains(Postenschluessel(posten));
}

TUebernahmebericht UebernimmAuszug(TOLA& datenbank, const TKontoauszug& auszug,
                                   const std::vector<TAbgleichVorschlag>& bestaetigt) {
  TUebernahmebericht bericht;
  TUebernahme uebernahme(datenbank, auszug);
  for (const TAbgleichVorschlag& v : bestaetigt) {
    TUebernahmeZeile z = uebernahme.Wende(v);
    switch (z.Stand) {
      case TUebernahmeStand::Uebernommen: ++bericht.Uebernommen; break;
      case TUebernahmeStand::SchonUebernommen: ++bericht.SchonUebernommen; break;
      case TUebernahmeStand::Nicht: ++bericht.Nicht; break;
    }
    bericht.Zeilen.push_back(std::move(z));
  }
  if (bericht.Uebernommen > 0) datenbank.MarkiereGeaendert();
  return bericht;
}

QString TUebernahmebericht::Text(const TKontoauszug& auszug) const {
  QString text;
  for (const TUebernahmeZeile& z : Zeilen) {
    if (z.Posten >= auszug.Posten.size()) continue;
    const TAuszugsposten& p = auszug.Posten[z.Posten];
    text += Tag(p.Buchungstag) + QLatin1Char('\t') + p.BetragText() + QLatin1Char('\t') + p.Name + QLatin1Char('\t') +
            z.Text + QLatin1Char('\n');
  }
  text += QStringLiteral("Übernommen: %1, bereits übernommen: %2, nicht übernommen: %3\n")
              .arg(Uebernommen)
              .arg(SchonUebernommen)
              .arg(Nicht);
  return text;
}
