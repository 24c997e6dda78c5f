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
