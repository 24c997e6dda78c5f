#pragma once
// The open member database and its file: identification, text block, mask
// and key scrambling, the body of tagged fields and the CRC-32 of the plain body.

#include "core/U_Benutzer.h"
#include "core/U_DateiEA.h"
#include "core/U_Mitglied.h"
#include "core/U_Notiz.h"
#include "core/U_Stammdaten.h"
#include "sync/U_FtpDaten.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Layout of the file.
namespace OLADatei {
inline constexpr char Kennung[] = "OLA32**700";
inline constexpr int KennungLaenge = 10;
inline constexpr int TextblockLaenge = 200;
inline constexpr int MaskeLaenge = 50;
inline constexpr qint64 PosSchluesselFlag = 210;
inline constexpr qint64 PosPruefwert = 211;
inline constexpr qint64 PosMaskenFlag = 215;
inline constexpr qint64 PosMaske = 216;
inline constexpr qint64 PosRumpf = 266;
inline constexpr qint64 MindestGroesse = PosRumpf + 4;
inline constexpr qint32 FormatVersion = 704;
inline constexpr qint64 Stueckgroesse = 16384;
// Largest file the program loads into memory.
inline constexpr qint64 HoechstGroesse = qint64(1) << 31;
QByteArray Textblock();
}  // namespace OLADatei

class TOLA : public TDateiEA {
 public:
  TOLA();
  ~TOLA() override;

  // ---- fields of the body, in write order ----
  qint32 DateiVersion = OLADatei::FormatVersion;
  double Erstellungszeit = 0;
  double Aenderungszeit = 0;
  quint16 Speicherzaehler = 0;
  quint16 Reserve = 0;
  bool ArchivFuehren = true;
  bool FremdfelderSpeichern = true;
  TVerweisBen Bearbeiter;
  QString Dateibeschreibung;
  QString MGNFormat = QStringLiteral("000");
  bool NullbetraegeMelden = true;
  QString Hauptanwender;
  TStammdaten Stammdaten;
  TFtpDaten FtpDaten;
  TBenutzerListe Benutzer;
  TBenutzerListe Fremdbenutzer;
  TNotizListe Notizen;
  std::vector<std::unique_ptr<TMitglied>> Mitglieder;
  std::vector<std::unique_ptr<TMitglied>> Archiv;

  // ---- state outside the body ----
  QString Dateiname;
  bool Modifiziert = false;
  bool Verschleiert = true;
  bool KennwortBestaetigt = false;
  // Totals of the last read.
  qint64 GroesseBeimOeffnen = 0;
  qint64 GroesseStammdaten = 0;
  qint64 GroesseMitglieder = 0;
  qint64 GroesseArchiv = 0;
  qint32 AnzahlFremdfelder = 0;

  // ---- files ----
  void Erzeuge(bool mitErstemMitglied, bool mitAdmin);
  // Opens a file; null on failure (the messages have been shown).
  static std::unique_ptr<TOLA> Oeffne(const QString& name);
  bool Speichere();
  bool SpeichereUnter(const QString& name, bool nurKopie);
  bool SchreibeDatei(const QString& name, const QString& text, quint8 flags);
  bool SchreibeStream(TOLAStream& stream, quint8 flags);
  bool LeseStream(TOLAStream& stream);
  bool Sicherungskopie();
  bool IstGeoeffnet(const QString& name) const;
  void MarkiereGeaendert();

  // ---- users and rights ----
  // Login after opening: the automatic login from the settings when allowed,
  // else the login prompt; false when the user cancels or fails.
  bool BenutzerAnmelden(bool automatisch);
  // The logged-in user (null before a login); resolved by name and id, so it
  // never points to a user object that has gone away.
  TBenutzer* AktBenutzer() const;
  void SetzeAktBenutzer(const TBenutzer* benutzer);
  // The last user of Benutzer with this name (trimmed) and, unless id is 0,
  // this id; with an id and no such user, the same search in Fremdbenutzer.
  TBenutzer* BenutzerNach(const QString& name, quint16 id) const;
  TBenutzer* Administrator() const { return BenutzerNach(QStringLiteral("Admin"), 0); }
  // Rights check before an action: any one of the non-zero masks suffices;
  // asks for the password again when the masks touch protected actions.
  bool PruefeRecht(quint32 r1, quint32 r2 = 0, quint32 r3 = 0, quint32 r4 = 0);
  // Takes over the edited users of the user window; removed users that are
  // still named somewhere become orphaned users.
  void UebernehmeBenutzer(const TBenutzerListe& liste);
  // True when the member names the user as creator, editor, remover or in
  // one of its notes.
  bool BenutzerKommtVor(const TMitglied& mitglied, const TBenutzer& benutzer) const;
  // True when some member of the list or the archive names the user.
  bool BenutzerWirdGenannt(const TBenutzer& benutzer) const;

  // ---- windows that hold this database ----
  using TUmbinden = std::function<void(TOLA*)>;
  using TTitel = std::function<QString()>;
  void Anmelden(const void* fenster, TTitel titel, TUmbinden umbinden);
  // Removes the registration; the database deletes itself when none is
  // left (it must then have been created with new).
  void Abmelden(const void* fenster);
  void UebertrageFenster(TOLA* neu);
  int AnzahlFenster() const { return static_cast<int>(FFenster.size()); }
  QString FensterTitel(int index) const;

  // ---- record frame ----
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  QString Klassenname() const override { return QStringLiteral("TOLA"); }
  void StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
  void LeseFortschritt(qint64 gelesen, qint64 laenge) override;
  bool LesenAbgebrochen() const override;

 private:
  enum class TLesen { Ok, Fehler, Still };
  TLesen LeseStreamGenau(TOLAStream& stream);
  static std::unique_ptr<TOLA> OeffneAktuell(const QString& name);
  static std::unique_ptr<TOLA> OeffneAlt(const QString& name);
  void SetzeZurueck();
  bool AutomatischAnmelden();
  bool InteraktivAnmelden();

  // The logged-in user: identity, and the object found for it while the
  // user generation has not moved.
  QString FAktName;
  quint16 FAktID = 0;
  mutable TBenutzer* FAktZeiger = nullptr;
  mutable quint64 FAktGeneration = 0;

  struct TFensterEintrag {
    const void* fenster;
    TTitel titel;
    TUmbinden umbinden;
  };
  std::vector<TFensterEintrag> FFenster;
};
