#pragma once
// The choices of "Mitglieder importieren": which members of another
// database are copied. The window shows and edits this list; the rules
// (one entry per member, sorted by the entry text, the number search and
// its messages) live here.

#include <QString>
#include <QStringList>

#include <vector>

class TMitglied;
class TOLA;

// The text of an entry: number ; name ; place of residence.
QString AuswahlText(const TMitglied& mitglied);

class TMitgliederauswahl {
 public:
  // Adds the member; false (and unchanged) when it is listed already.
  bool Fuege(const TMitglied* mitglied);
  bool Enthaelt(const TMitglied* mitglied) const;
  // Removes entry i; nothing outside the list.
  void Entferne(int index);
  // Every member of the source's member list (not its archive).
  void Alle(const TOLA& quelle);
  void Leeren() { Eintraege.clear(); }

  int Anzahl() const { return static_cast<int>(Eintraege.size()); }
  // The members in list order.
  std::vector<const TMitglied*> Mitglieder() const;
  QStringList Texte() const;

 private:
  struct TEintrag {
    QString Text;
    const TMitglied* Mitglied;
  };
  std::vector<TEintrag> Eintraege;  // sorted by Text
};

// The number search of the window: the text of "Mitgliedsnummer:" looked up
// in the source's member list. Refused texts and numbers not found are
// reported; null then.
const TMitglied* SucheNummer(const TOLA& quelle, const QString& text);
