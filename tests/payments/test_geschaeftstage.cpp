#include "payments/SEPADirectDebit.h"
#include "payments/U_Geschaeftstage.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

TEST(Geschaeftstage, Ostersonntag) {
  // Earliest (22 March) and latest (25 April) possible dates among them.
  const int faelle[][3] = {{2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5},  {2027, 3, 28}, {2038, 4, 25},
                           {2285, 3, 22}, {1818, 3, 22}, {2000, 4, 23}, {2011, 4, 24}, {2100, 3, 28}};
  for (const auto& f : faelle) EXPECT_EQ(DatumText(OstersonntagTag(f[0])), DatumText(TagAus(f[0], f[1], f[2]))) << f[0];
}

TEST(Geschaeftstage, NurTarget2Geschaeftstage) {
  struct Fall {
    int jahr, monat, tag;
    bool geschaeftstag;
    int naechster[3];  // the next business day when it is none
  } faelle[] = {
      {2026, 1, 1, false, {2026, 1, 2}},    // New Year, a Thursday
      {2026, 4, 3, false, {2026, 4, 7}},    // Good Friday, then Easter Monday
      {2026, 4, 6, false, {2026, 4, 7}},    // Easter Monday
      {2026, 4, 2, true, {}},               // Maundy Thursday is a business day
      {2026, 5, 1, false, {2026, 5, 4}},    // 1 May, a Friday
      {2026, 5, 14, true, {}},              // Ascension: no TARGET2 holiday
      {2026, 10, 3, false, {2026, 10, 5}},  // German Unity Day: a Saturday anyway
      {2026, 12, 24, true, {}},
      {2026, 12, 25, false, {2026, 12, 28}},
      {2027, 12, 26, false, {2027, 12, 27}},  // Sunday
      {2027, 12, 31, true, {}},
      {2027, 3, 26, false, {2027, 3, 30}},  // Good Friday 2027, Easter Monday 29 March
      {2026, 6, 13, false, {2026, 6, 15}},  // Saturday
  };
  for (const Fall& f : faelle) {
    const int tag = TagAus(f.jahr, f.monat, f.tag);
    EXPECT_EQ(IstGeschaeftstag(tag), f.geschaeftstag) << DatumText(tag).toStdString();
    const int naechster = f.geschaeftstag ? tag : TagAus(f.naechster[0], f.naechster[1], f.naechster[2]);
    EXPECT_EQ(DatumText(NaechsterGeschaeftstag(tag)), DatumText(naechster));
  }
  EXPECT_EQ(DatumText(SpaetesterEinzugstag(TagAus(2028, 2, 29))), "28.02.2029");
}

// The lead time counts business days; the proposal is the earliest one.
TEST(Geschaeftstage, VorlaufUndVorschlag) {
  const QString k0302 = QString::fromLatin1(SepaSchema::k003_02);
  const QString k0108 = QString::fromLatin1(SepaSchema::k001_08);
  struct Fall {
    const QString& schema;
    const char* sequenz;
    int heute[3];
    int frueh[3];
  } faelle[] = {
      {k0302, "RCUR", {2026, 12, 23}, {2026, 12, 28}},  // 24th, then over Christmas
      {k0302, "OOFF", {2026, 12, 16}, {2026, 12, 23}},
      {k0302, "OOFF", {2026, 12, 18}, {2026, 12, 28}},  // 21, 22, 23, 24, then 28
      {k0108, "RCUR", {2027, 3, 25}, {2027, 3, 30}},   // Thursday before Easter
      {k0108, "OOFF", {2026, 4, 30}, {2026, 5, 4}},    // over 1 May
  };
  for (const Fall& f : faelle) {
    const int heute = TagAus(f.heute[0], f.heute[1], f.heute[2]);
    EXPECT_EQ(DatumText(FruehesterEinzug(f.schema, "CORE", f.sequenz, heute)),
              DatumText(TagAus(f.frueh[0], f.frueh[1], f.frueh[2])))
        << f.schema.toStdString() << " " << f.sequenz << " " << DatumText(heute).toStdString();
  }
  // Saturday 13.06.2026: the first version offered needs one business day.
  EXPECT_EQ(DatumText(VorschlagAbbuchungsdatum(38, true, TagAus(2026, 6, 13))), "15.06.2026");
  EXPECT_EQ(DatumText(VorschlagAbbuchungsdatum(29, false, TagAus(2026, 6, 13))), "19.06.2026");
}
