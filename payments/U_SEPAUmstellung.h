#pragma once
// The two bulk actions that bring domestic bank connections over to SEPA:
// compute missing IBANs from bank code and account number, and generate
// mandate references with a common mandate date. They work on the members
// through a small interface so that any member list can plug in.

#include <QDate>
#include <QString>

class TBank;
class TOLA;

// The bank fields of one member's account.
struct TMitgliedsbank {
  QString Bankleitzahl;
  QString Kontonummer;
  QString IBAN;
  QString BIC;
  QString Mandatsreferenz;
  QDate Mandatsdatum;
};

// The member list as the bulk actions see it: members in list order.
class ISEPAMitglieder {
 public:
  virtual ~ISEPAMitglieder() = default;
  virtual int Anzahl() const = 0;
  // False for a member without account; such members are passed over.
  virtual bool HatKonto(int index) const = 0;
  virtual TMitgliedsbank Bank(int index) const = 0;
  // Stores the changed fields and marks the member as changed.
  virtual void SetzeBank(int index, const TMitgliedsbank& bank) = 0;
  // Suggested mandate reference (member number, first letter of the first name, birth date).
  virtual QString MandatsreferenzVorschlag(int index) const = 0;
  // Marks the database as changed (called once when anything changed).
  virtual void MarkiereGeaendert() = 0;
};

// The member list of an open database (its archive is not touched). The
// accounts keep no BIC: a BIC set through SetzeBank is dropped.
class TOLASEPAMitglieder : public ISEPAMitglieder {
 public:
  explicit TOLASEPAMitglieder(TOLA& datenbank) : FDatenbank(datenbank) {}
  int Anzahl() const override;
  bool HatKonto(int index) const override;
  TMitgliedsbank Bank(int index) const override;
  void SetzeBank(int index, const TMitgliedsbank& bank) override;
  QString MandatsreferenzVorschlag(int index) const override;
  void MarkiereGeaendert() override;

 private:
  TOLA& FDatenbank;
};

struct TIBANZaehlung {
  int Erzeugt = 0;
  int Fehlgeschlagen = 0;
};

// "IBAN berechnen": every member with account, empty IBAN and a bank code
// other than empty or "00000000" gets the IBAN of its bank code and account
// number; an empty BIC is filled from the directory at the same time. An
// account that fails its bank's check method, an unknown bank code or a
// bank with another IBAN rule counts as failure. Shows the result.
TIBANZaehlung IBANBerechnen(TBank& bank, ISEPAMitglieder& mitglieder);

// "Mandate generieren": reference = suggestion, date = `datum`. When
// references exist already, asks (default No) whether those are to be
// replaced; otherwise offers to fill only the empty ones. Returns the
// number of members changed (0 when the user declines or the date is invalid).
int MandateGenerieren(ISEPAMitglieder& mitglieder, const QDate& datum);
