// The login window and the password window on the offscreen platform,
// driven through the database's login like the program does.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "shell/F_Anmeldung.h"
#include "shell/F_Interaktion.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Messages are recorded as in every test; the login prompts are the real
// windows.
class TAnmeldeInteraktion : public TTestInteraktion {
 public:
  bool AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) override {
    return Fenster.AnmeldungErfragen(datenbank, name, kennwort);
  }
  bool KennwortErfragen(const TOLA& datenbank, const QString& name, QString& kennwort) override {
    return Fenster.KennwortErfragen(datenbank, name, kennwort);
  }
  TFensterInteraktion Fenster;
};

using THandlung = std::function<void(QWidget*)>;

class Anmeldefenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 10.5 / 24);  // 10:30
    ErzeugeBeispieldatenbank(db, 30, 3);
    db.Aenderungszeit = Beispielverein::Bezugstag();
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // Runs the handlings one after the other on the modal windows as they
  // open; a window left open by a failed handling is closed.
  static void Nacheinander(std::vector<THandlung> handlungen) {
    if (handlungen.empty()) return;
    QTimer::singleShot(0, [handlungen]() mutable {
      QWidget* fenster = QApplication::activeModalWidget();
      if (!fenster) {
        ADD_FAILURE() << "kein modales Fenster";
        return;
      }
      const THandlung jetzt = handlungen.front();
      handlungen.erase(handlungen.begin());
      Nacheinander(handlungen);
      jetzt(fenster);
    });
  }

  // The login window when 'w' is one; any other window fails the test and
  // is closed.
  static TfrmLogin* AlsLoginfenster(QWidget* w) {
    auto* login = qobject_cast<TfrmLogin*>(w);
    if (!login) {
      ADD_FAILURE() << "kein Anmeldefenster: " << w->metaObject()->className();
      static_cast<QDialog*>(w)->reject();
    }
    return login;
  }
  // The login window's row of a user, selected and chosen with Enter.
  static THandlung Waehle(const QString& name) {
    return [name](QWidget* w) {
      auto* login = AlsLoginfenster(w);
      if (!login) return;
      for (int i = 0; i < login->lstBenutzer->count(); ++i)
        if (login->BenutzerDerZeile(i)->Name == name) login->lstBenutzer->setCurrentRow(i);
      QTest::keyClick(login->lstBenutzer, Qt::Key_Return);
    };
  }
  // The login window's row of a user: the pointer moves over it, which
  // selects it, and a left click chooses it.
  static THandlung Klicke(const QString& name) {
    return [name](QWidget* w) {
      auto* login = AlsLoginfenster(w);
      if (!login) return;
      for (int i = 0; i < login->lstBenutzer->count(); ++i) {
        if (login->BenutzerDerZeile(i)->Name != name) continue;
        const QPoint mitte = login->lstBenutzer->visualItemRect(login->lstBenutzer->item(i)).center();
        QApplication::setActiveWindow(login);  // the click counts only in the active window
        QWidget* flaeche = login->lstBenutzer->viewport();
        QMouseEvent bewegung(QEvent::MouseMove, mitte, flaeche->mapToGlobal(mitte), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
        QApplication::sendEvent(flaeche, &bewegung);
        EXPECT_EQ(login->lstBenutzer->currentRow(), i);
        QTest::mouseClick(login->lstBenutzer->viewport(), Qt::LeftButton, {}, mitte);
        return;
      }
      ADD_FAILURE() << "keine Zeile " << name.toStdString();
      login->reject();
    };
  }
  // The password window: type the password and confirm.
  static THandlung Kennwort(const QString& kennwort, QStringList* zeilen = nullptr) {
    return [kennwort, zeilen](QWidget* w) {
      auto* fenster = qobject_cast<TfrmKennwort*>(w);
      if (!fenster) {
        ADD_FAILURE() << "kein Kennwortfenster: " << w->metaObject()->className();
        static_cast<QDialog*>(w)->reject();
        return;
      }
      if (zeilen) *zeilen << fenster->windowTitle() << fenster->Label1->text() << fenster->Label2->text();
      EXPECT_EQ(fenster->txtKennwort->echoMode(), QLineEdit::Password);
      QTest::keyClicks(fenster->txtKennwort, kennwort);
      QTest::keyClick(fenster->txtKennwort, Qt::Key_Return);
    };
  }
  static THandlung Esc() {
    return [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
  }

  TEinstellungsordner ordner;
  TAnmeldeInteraktion interaktion;
  TOLA db;
};

TEST_F(Anmeldefenster, OhneKennwortMitBegruessung) {
  db.SetzeAktBenutzer(db.BenutzerNach(QStringLiteral("Kasse"), 0));
  db.KennwortBestaetigt = true;
  QStringList texte;
  Nacheinander({Klicke(QStringLiteral("Admin")), Kennwort(QString(), &texte)});
  ASSERT_TRUE(db.BenutzerAnmelden(false));
  EXPECT_EQ(db.AktBenutzer(), db.Administrator());
  EXPECT_FALSE(db.KennwortBestaetigt);
  EXPECT_EQ(texte, QStringList({"Anmeldung", "Moin Moin Admin,",
                                "die Anmeldung erfordert ein Kennwort. Alternativ können Sie in den Einstellungen "
                                "auch einen Standard-Login hinterlegen."}));
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Anmeldefenster, FalschesKennwortLaesstDasFensterOffen) {
  // Wrong first, then right: one message, and Kasse is logged in.
  Nacheinander({Waehle(QStringLiteral("Kasse")), Kennwort(QStringLiteral("falsch")), Waehle(QStringLiteral("Kasse")),
                Kennwort(QStringLiteral("kasse"))});
  ASSERT_TRUE(db.BenutzerAnmelden(false));
  EXPECT_EQ(db.AktBenutzer()->Name, "Kasse");
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, "Das Kennwort ist falsch, probieren Sie es nochmal.");
  EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
}

TEST_F(Anmeldefenster, EscUndAbbrechenMeldenNiemandenAn) {
  db.SetzeAktBenutzer(db.BenutzerNach(QStringLiteral("Kasse"), 0));
  // The password window cancelled keeps the login window; Esc there ends it.
  Nacheinander({Waehle(QStringLiteral("Admin")), Esc(), Esc()});
  EXPECT_FALSE(db.BenutzerAnmelden(false));
  EXPECT_EQ(db.AktBenutzer()->Name, "Kasse");
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Anmeldefenster, AbgelaufenesProfil) {
  db.BenutzerNach(QStringLiteral("Kasse"), 0)->GueltigBis = Heute() - 1;
  Nacheinander({Waehle(QStringLiteral("Kasse")), Esc()});
  EXPECT_FALSE(db.BenutzerAnmelden(false));
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, "Das Zugangsprofil ist abgelaufen. Kontaktieren Sie den Administrator.");
}

TEST_F(Anmeldefenster, ListeUndHoehe) {
  db.Dateibeschreibung = QStringLiteral("TV Musterstadt");
  TfrmLogin login(db);
  login.show();
  EXPECT_EQ(login.windowTitle(), "Anmeldung an TV Musterstadt");
  ASSERT_EQ(login.lstBenutzer->count(), db.Benutzer.Anzahl());
  for (int i = 0; i < db.Benutzer.Anzahl(); ++i) EXPECT_EQ(login.BenutzerDerZeile(i), &db.Benutzer[i]);
  EXPECT_EQ(login.BenutzerDerZeile(login.lstBenutzer->currentRow()), db.AktBenutzer());
  EXPECT_EQ(login.lstBenutzer->visualItemRect(login.lstBenutzer->item(0)).height(), 72);
  EXPECT_EQ(login.height(), db.Benutzer.Anzahl() * 72 + 5);
  login.reject();

  // Eleven users: seven rows and a scroll bar.
  while (db.Benutzer.Anzahl() < 11) db.Benutzer.Neu().Name = QStringLiteral("Gast%1").arg(db.Benutzer.Anzahl());
  TfrmLogin viele(db);
  viele.show();
  EXPECT_EQ(viele.height(), 7 * 72 + 5);
  EXPECT_TRUE(viele.lstBenutzer->verticalScrollBar()->isVisible());
  viele.reject();
}

TEST_F(Anmeldefenster, KennwortAbfrageDerRechtepruefung) {
  db.Dateiname = ordner.filePath("Verein.ola");
  TBenutzer* kasse = db.BenutzerNach(QStringLiteral("Kasse"), 0);
  db.SetzeAktBenutzer(kasse);
  kasse->Kennwortschutz = Recht::Stammdaten;
  QStringList texte;
  Nacheinander({Kennwort(QStringLiteral("falsch"), &texte)});
  EXPECT_FALSE(db.PruefeRecht(Recht::Stammdaten));
  EXPECT_EQ(texte, QStringList({"Mitgliederverwaltung", "Die Datei Verein.ola", "ist durch ein Kennwort geschützt."}));
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, "Ungültiges Kennwort.");

  Nacheinander({Kennwort(QStringLiteral("kasse"))});
  EXPECT_TRUE(db.PruefeRecht(Recht::Stammdaten));
  EXPECT_TRUE(db.KennwortBestaetigt);
  EXPECT_TRUE(db.PruefeRecht(Recht::Stammdaten));  // no window any more
}

}  // namespace
