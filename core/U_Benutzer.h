#pragma once
// Users of a database, their rights and passwords, and references to users.

#include "core/U_DateiEA.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TOLA;

// Bits of TBenutzer::Rechte and TBenutzer::Kennwortschutz.
namespace Recht {
inline constexpr quint32 OnlineVerfahren = 0x1;
inline constexpr quint32 PersoenlicheEinstellungen = 0x2;  // own password and picture
inline constexpr quint32 NotizenAnzeigen = 0x4;
inline constexpr quint32 FremdeAufgabenAnzeigen = 0x8;
inline constexpr quint32 NotizenBearbeiten = 0x10;
inline constexpr quint32 FormulareAnzeigen = 0x20;
inline constexpr quint32 FormulareBearbeiten = 0x40;
inline constexpr quint32 PersoenlicheDaten = 0x80;
inline constexpr quint32 Gruppen = 0x100;
inline constexpr quint32 BeitragAnzeigen = 0x200;
inline constexpr quint32 BeitragBearbeiten = 0x400;
inline constexpr quint32 MitgliederHinzufuegen = 0x800;
inline constexpr quint32 Massenaenderungen = 0x1000;
inline constexpr quint32 Archiv = 0x2000;
inline constexpr quint32 Beitragseinzug = 0x4000;
inline constexpr quint32 Stammdaten = 0x8000;
inline constexpr quint32 Dateieinstellungen = 0x10000;
inline constexpr quint32 Importieren = 0x20000;
inline constexpr quint32 FtpEinstellungen = 0x40000;
inline constexpr quint32 Ausspeichern = 0x80000;  // every user has it; exists to be protected
inline constexpr quint32 OhneAusspeichern = 0x100000;
inline constexpr quint32 Alle = 0x1FFFFF;
inline constexpr quint32 StandardKennwortschutz = 0x39D80;
}  // namespace Recht

// One entry of the rights list or of the list of password-protected actions:
// the bits it stands for and its text.
struct TRechtEintrag {
  quint32 Bits;
  QString Text;
};
// The rights in the order of the user window's list.
const std::vector<TRechtEintrag>& Rechteliste();
// The actions that can demand the password again.
const std::vector<TRechtEintrag>& Kennwortschutzliste();
// Texts of the entries that a mask touches (an entry counts when it shares
// a bit with the mask).
QStringList RechteTexte(const std::vector<TRechtEintrag>& liste, quint32 maske);

class TBenutzer : public TDateiEA {
 public:
  // Number of pictures in the program's list of login pictures.
  static constexpr int Listenbilder = 16;
  // Bildindex of a user who has his own picture in Bild.
  static constexpr quint8 EigenesBild = 255;

  // A new user: random ID 1..65535, valid for two years from today, all
  // rights, the default password protection and an empty password.
  TBenutzer();
  ~TBenutzer() override;

  // ---- fields in write order ----
  QString Name;            // 10 login name
  QByteArray KennwortHash;  // 20 MD5 of password + login name, always 16 bytes
  quint16 ID = 0;          // 30
  QString VollerName;      // 200
  QString Funktion;        // 210
  quint8 Bildindex = 0;    // 220
  QByteArray Bild;         // 230 own login picture, JPEG bytes
  qint32 GueltigBis = 0;   // 400 day number
  quint32 Rechte = Recht::Alle;                             // 410
  quint32 Kennwortschutz = Recht::StandardKennwortschutz;  // 420

  void SetzeKennwort(const QString& kennwort);
  bool PruefeKennwort(const QString& kennwort) const;
  bool HatKennwort() const;
  // The login name "Admin" in any letter case.
  bool IstAdmin() const;
  // The administrator always; otherwise not expired today and, with a date
  // given (the database's last change), not expired before it either.
  bool IstGueltig(qint32 datum = 0) const;
  // The rights that count: all for the administrator, else Rechte plus
  // the check-out right every user has.
  quint32 WirksameRechte() const;
  // True when one of the non-zero masks lies completely in the rights.
  bool HatRecht(quint32 r1, quint32 r2 = 0, quint32 r3 = 0, quint32 r4 = 0) const;
  // True when the mask shares a bit with the password-protected actions.
  bool IstGeschuetzt(quint32 maske) const;
  // Chooses a picture of the program's list and drops the own picture; an
  // index outside the list sets 0 and gives false.
  bool SetzeBildindex(int index);
  // Full name, followed by ", " and the club function when there is one.
  QString Anzeigename() const;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TBenutzer"); }

  // Counts every change that can leave a remembered user pointer stale: a
  // user object destroyed or overwritten, users moved between lists. A
  // pointer remembered together with the count is safe to use while the
  // count has not moved.
  static quint64 Generation();
  static void NeueGeneration();

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

class TBenutzerListe : public TTypListe<TBenutzer> {
 public:
  QString Klassenname() const override { return QStringLiteral("TBenutzerListe"); }
};

// Base of the references: the time of the referenced event.
class TVerweis : public TDateiEA {
 public:
  double Zeit = 0;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVerweis"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// Reference to a user by login name and id. The target is resolved on
// demand; the remembered target is used only while no user object has gone
// away since it was found.
class TVerweisBen : public TVerweis {
 public:
  QString Name;
  quint16 ID = 0;

  // Name and ID of the user (and the time now, whole seconds, with mitZeit);
  // without a user: empty name, ID 0 and time 0.
  void SetzeBenutzer(const TBenutzer* benutzer, bool mitZeit);
  // The referenced user of the database, or null (always null for ID 0).
  TBenutzer* GetZiel(const TOLA& datenbank) const;
  bool IstBenutzer(const TBenutzer* benutzer) const;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVerweisBen"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  mutable TBenutzer* FZiel = nullptr;
  mutable quint64 FZielGeneration = 0;
};
