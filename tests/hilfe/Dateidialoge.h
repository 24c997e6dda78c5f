#pragma once
// The file dialogs of the main window's flows, answered from queues given in
// advance (an empty queue cancels); every title and suggestion is recorded.
// The dialogs are installed while the object lives.

#include "shell/U_Hauptfensterablauf.h"

#include <QString>
#include <QStringList>

#include <deque>

class TSkriptDateidialoge {
 public:
  TSkriptDateidialoge() {
    SetzeDateidialoge({[this](const QString& vorschlag) {
                         oeffnenVorschlaege << vorschlag;
                         return Naechste(oeffnen);
                       },
                       [this](const QString& titel, const QString& vorschlag) {
                         speichernTitel << titel;
                         speichernVorschlaege << vorschlag;
                         return Naechste(speichern);
                       }});
  }
  ~TSkriptDateidialoge() { SetzeDateidialoge({}); }
  TSkriptDateidialoge(const TSkriptDateidialoge&) = delete;
  TSkriptDateidialoge& operator=(const TSkriptDateidialoge&) = delete;

  // The files the open and the save dialog answer, in order.
  std::deque<QString> oeffnen, speichern;
  QStringList oeffnenVorschlaege, speichernTitel, speichernVorschlaege;

 private:
  static QString Naechste(std::deque<QString>& schlange) {
    if (schlange.empty()) return QString();
    QString s = schlange.front();
    schlange.pop_front();
    return s;
  }
};
