#pragma once
// "Schlüssel wählen": the small picker of contribution-class and club-account
// keys, opened wherever such a key is typed.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class TOLA;

class TfrmSchlAuswahl : public QDialog {
  Q_OBJECT

 public:
  // Entries are ";"-separated columns of the given widths.
  TfrmSchlAuswahl(const QStringList& eintraege, const QList<int>& breiten, QWidget* eltern = nullptr);

  // The entry selected at the start, -1 none.
  void Vorauswahl(int index);
  // The chosen entry after "Übernehmen", -1 otherwise.
  int Auswahl() const { return FAuswahl; }

  void accept() override;

  QTreeWidget* lstSchl;
  QPushButton *befUebernehmen, *befAbbrechen;

 private:
  int FAuswahl = -1;
};

// The key picker of the database: art 1 club accounts, art 2 contribution
// classes, entries sorted by their text, the entry of the upper-cased key
// preselected. On "Übernehmen" the chosen key replaces 'schluessel' (true).
bool ZeigeSchlAuswahl(QWidget* eltern, TOLA& datenbank, QString& schluessel, int art);
