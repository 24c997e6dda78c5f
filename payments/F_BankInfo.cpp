/*
 * A dialog in which the user types a bank code. Suchen looks the code up in the given TBank and
 * fills six labels from BankdatenTexte, or clears them and reports that nothing was found.
 * ZeigeBankdaten uses the current bank directory, or a fresh TBank when there is none, and keeps
 * it alive during the modal exec. Vorbereiten runs a first search for a given code before the
 * dialog is shown.
 */
#include "payments/F_BankInfo.h"

#include "payments/U_Bank.h"
#include "payments/U_BankInfo.h"
#include "base/F_Allgemein.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

// "Bankdaten anzeigen". Its controls carry object names, so that callers'
// tests can find them: txtBLZ, befSuchen, befSchliessen, lblBezeichnung,
// lblKurzbezeichnung, lblSitz, lblPruefverfahren, lblBIC, lblIBANRegel,
// lblVerzeichnisStand.
class TfrmBankInfo : public QDialog {
 public:
  TfrmBankInfo(TBank& bank, const QString& bankleitzahl, QWidget* eltern) : QDialog(eltern), FBank(bank) {
    setWindowTitle(QStringLiteral("Bankdaten anzeigen"));
    auto* gruppe = new QGroupBox(QStringLiteral("Bankleitzahl"), this);
    // An empty code is shown as "00000000", which Vorbereiten treats as no code and does not
    // search for.
    txtBLZ = new QLineEdit(bankleitzahl.isEmpty() ? QStringLiteral("00000000") : bankleitzahl, gruppe);
    txtBLZ->setObjectName(QStringLiteral("txtBLZ"));
    txtBLZ->setMaxLength(8);
    auto* befSuchen = new QPushButton(QStringLiteral("Suchen"), gruppe);
    befSuchen->setObjectName(QStringLiteral("befSuchen"));
    // Suchen is the default button, so Enter starts a search; the close button is set not to
    // auto-default so it never takes Enter.
    befSuchen->setDefault(true);
    auto* suche = new QHBoxLayout(gruppe);
    suche->addWidget(txtBLZ, 1);
    suche->addWidget(befSuchen);

    const std::array<std::pair<const char*, QString>, 6> felder = {{
        {"lblBezeichnung", QStringLiteral("Bezeichnung:")},
        {"lblKurzbezeichnung", QStringLiteral("Kurzbezeichnung:")},
        {"lblSitz", QStringLiteral("Sitz der Bank:")},
        {"lblPruefverfahren", QStringLiteral("Prüfziffernverfahren:")},
        {"lblBIC", QStringLiteral("BIC:")},
        {"lblIBANRegel", QStringLiteral("IBAN-Regel:")},
    }};
    auto* werte = new QFormLayout;
    for (size_t i = 0; i < felder.size(); ++i) {
      // The labels are created in the order of felder, which is also the order of the texts passed
      // to ZeigeWerte; they show "---" until the first search.
      FWerte[i] = new QLabel(QStringLiteral("---"), this);
      FWerte[i]->setObjectName(QLatin1String(felder[i].first));
      FWerte[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
      werte->addRow(felder[i].second, FWerte[i]);
    }

    // How current the directory is: an old one knows neither new banks nor IBAN rules.
    auto* lblStand = new QLabel(BankverzeichnisStandText(FBank, Heute()), this);
    lblStand->setObjectName(QStringLiteral("lblVerzeichnisStand"));
    lblStand->setWordWrap(true);

    auto* befSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    befSchliessen->setObjectName(QStringLiteral("befSchliessen"));
    befSchliessen->setAutoDefault(false);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(gruppe);
    haupt->addLayout(werte);
    haupt->addWidget(lblStand);
    haupt->addWidget(befSchliessen, 0, Qt::AlignRight);
    resize(440, 260);

    connect(befSuchen, &QPushButton::clicked, this, &TfrmBankInfo::Suchen);
    connect(txtBLZ, &QLineEdit::returnPressed, this, &TfrmBankInfo::Suchen);
    connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  }

  void Suchen() {
    if (FBank.SucheBLZ(txtBLZ->text())) {
      const TBankdatenTexte t = BankdatenTexte(FBank);
      ZeigeWerte({t.Bezeichnung, t.Kurzbezeichnung, t.Sitz, t.Pruefverfahren, t.BIC, t.IBANRegel});
    } else {
      // An empty brace list gives six empty strings, so the labels are cleared rather than reset
      // to "---".
      ZeigeWerte({});
      Meldung(QStringLiteral("Die angegebene Bankleitzahl wurde im BLZ-Verzeichnis nicht gefunden."), mtFehler, kOK);
    }
    // The code is selected so the next typed code replaces it.
    txtBLZ->selectAll();
    txtBLZ->setFocus();
  }

  // On showing: the search for a given code, then the place near the pointer.
  void Vorbereiten() {
    if (txtBLZ->text() != QLatin1String("00000000")) Suchen();
    BeimMauszeiger(*this);
  }

 private:
  void ZeigeWerte(const std::array<QString, 6>& texte) {
    for (size_t i = 0; i < FWerte.size(); ++i) FWerte[i]->setText(texte[i]);
  }

  TBank& FBank;
  QLineEdit* txtBLZ;
  std::array<QLabel*, 6> FWerte{};
};

}  // namespace

void ZeigeBankdaten(QWidget* eltern, const QString& bankleitzahl) {
  // eigene owns the fallback directory; it lives until the function returns, after exec, because
  // the dialog holds only a reference.
  std::unique_ptr<TBank> eigene;
  TBank* bank = AktBankverzeichnis();
  if (!bank) {
    eigene = std::make_unique<TBank>();
    bank = eigene.get();
  }
  TfrmBankInfo fenster(*bank, bankleitzahl, eltern);
  fenster.Vorbereiten();
  fenster.exec();
}
