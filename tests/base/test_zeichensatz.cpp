#include "base/U_Zeichensatz.h"

#include <gtest/gtest.h>

TEST(Zeichensatz, JedesByteUeberlebtDieRundreise) {
  QByteArray alle;
  for (int b = 0; b < 256; ++b) alle.append(static_cast<char>(b));
  EXPECT_EQ(Cp1252::Kodiere(Cp1252::Dekodiere(alle)), alle);
}

TEST(Zeichensatz, SonderzeichenDerCodepage) {
  EXPECT_EQ(Cp1252::Kodiere(QStringLiteral("€äöüß")), QByteArray("\x80\xE4\xF6\xFC\xDF"));
  EXPECT_EQ(Cp1252::Dekodiere(QByteArray("\x80\x8A\x9F")), QStringLiteral("€ŠŸ"));
  EXPECT_EQ(Cp1252::Dekodiere(QByteArray("Stra\xDF" "e \xE4")), QStringLiteral("Straße ä"));
  EXPECT_EQ(Cp1252::Kodiere(QStringLiteral("Weg 1")), QByteArray("Weg 1"));
  EXPECT_EQ(Cp1252::Kodiere(QStringLiteral("a\u4E00b")), QByteArray("a?b"));
  EXPECT_TRUE(Cp1252::PasstInRepertoire(QStringLiteral("Müller & Söhne – „Verein“")));
  EXPECT_FALSE(Cp1252::PasstInRepertoire(QStringLiteral("Łódź")));
}

TEST(Zeichensatz, GrossUndKleinNachDenBuchstabenDerCodepage) {
  struct Fall {
    QString klein, gross;
  } faelle[] = {
      {"straße", "STRAßE"}, {"äöüéàç", "ÄÖÜÉÀÇ"}, {"šœžÿ", "ŠŒŽŸ"}, {"µ÷×1a", "µ÷×1A"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Cp1252::Gross(f.klein), f.gross) << f.klein.toStdString();
    EXPECT_EQ(Cp1252::Klein(f.gross), QString(f.klein).replace("µ÷×1a", "µ÷×1a")) << f.gross.toStdString();
  }
}

TEST(Zeichensatz, KodiererMeldetWasErNichtKodierenKonnte) {
  bool vollstaendig = true;
  EXPECT_EQ(Cp1252::Kodiere(QStringLiteral("Łódź"), &vollstaendig), QByteArray("?\xF3" "d?"));
  EXPECT_FALSE(vollstaendig);
  EXPECT_EQ(Cp1252::Kodiere(QStringLiteral("Müller – €"), &vollstaendig), QByteArray("M\xFCller \x96 \x80"));
  EXPECT_TRUE(vollstaendig);
  char ziel[4];
  EXPECT_TRUE(Cp1252::KodiereIn(u"Weg1", ziel));
  EXPECT_FALSE(Cp1252::KodiereIn(u"We\u011F1", ziel));
}

TEST(Zeichensatz, FremdeZeichenUndIhreNaechstenBuchstaben) {
  struct Fall {
    QString text;
    QStringList fremde;  // each once, in order
    QString ersatz;
    QStringList ohneErsatz;
  } faelle[] = {
      {"Yılmaz-Şahin", {"ı", "Ş"}, "Yilmaz-Sahin", {}},
      {"Łódź", {"Ł", "ź"}, "Lódz", {}},  // ó is stored as it is
      {"Erdoğan Çelik", {"ğ"}, "Erdogan Çelik", {}},
      {"Dvořák Čapek", {"ř", "Č"}, "Dvorák Capek", {}},
      {"Ő Ű őrség űr", {"Ő", "Ű", "ő", "ű"}, "Ö Ü örség ür", {}},
      {"Đorđević", {"Đ", "đ", "ć"}, "Dordevic", {}},
      {"ﬁnal – 2−1", {"ﬁ", "−"}, "final – 2-1", {}},  // the en dash is in the code page
      {"Müller & Söhne", {}, "Müller & Söhne", {}},
      {"李 Wang ı", {"李", "ı"}, "李 Wang i", {"李"}},
      {"Team 🙂🙂", {"🙂"}, "Team 🙂🙂", {"🙂"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text.toStdString());
    EXPECT_EQ(Cp1252::FremdeZeichen(f.text), f.fremde);
    const Cp1252::TErsatz e = Cp1252::MitErsatz(f.text);
    EXPECT_EQ(e.Text, f.ersatz);
    EXPECT_EQ(e.OhneErsatz, f.ohneErsatz);
    if (f.ohneErsatz.isEmpty()) {
      EXPECT_TRUE(Cp1252::PasstInRepertoire(e.Text));
    }
  }
  EXPECT_EQ(Cp1252::ZeichenAufzaehlung({"ı", "🙂"}), "„ı“ (U+0131), „🙂“ (U+1F642)");
}
