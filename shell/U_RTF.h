#pragma once
// The rich text of notes: a small document model and its RTF form.
//
// The note window formats with bold, italic, underline, colour, font, size,
// paragraph alignment and bullets; this unit reads and writes exactly that
// subset. Anything else a note file may carry (pictures, embedded objects,
// fields, style sheets, other writers' extensions) is skipped when reading:
// its visible text is kept where there is one, objects are never touched.
// Reading is linear in the input, nesting is bounded, and every number read
// is clamped, so broken or hostile RTF ends in a document, never in a crash.

#include <QByteArray>
#include <QString>
#include <QVector>

// Character format of one run of text.
struct TRtfZeichen {
  QString Schrift;         // font name; empty = the editor's default font
  int Halbpunkte = 24;     // size in half points (RTF \fs)
  bool Fett = false;
  bool Kursiv = false;
  bool Unterstrichen = false;
  quint32 Farbe = 0;       // 0xRRGGBB; black is also the writer's default colour
  bool operator==(const TRtfZeichen&) const = default;
};

struct TRtfLauf {
  QString Text;  // "\t" tab, U+2028 line break inside the paragraph
  TRtfZeichen Format;
  bool operator==(const TRtfLauf&) const = default;
};

enum class TRtfAusrichtung { Links, Mitte, Rechts };

struct TRtfAbsatz {
  TRtfAusrichtung Ausrichtung = TRtfAusrichtung::Links;
  bool Aufzaehlung = false;  // bullet in front of the paragraph
  QVector<TRtfLauf> Laeufe;  // neighbouring runs differ in their format
  bool operator==(const TRtfAbsatz&) const = default;
};

struct TRtfDokument {
  QVector<TRtfAbsatz> Absaetze;
  bool operator==(const TRtfDokument&) const = default;
  // The text without formatting, paragraphs separated by "\n".
  QString Klartext() const;
};

namespace Rtf {

// Deepest group nesting that is still read; deeper groups are skipped whole.
inline constexpr int MaxTiefe = 128;

// RTF bytes -> document. Bytes that do not start with "{\rtf" are taken as
// plain Windows-1252 text, one paragraph per line.
TRtfDokument Lies(const QByteArray& rtf);
// Document -> RTF (Windows-1252, characters outside it as \u).
QByteArray Schreibe(const TRtfDokument& dokument);

// Appends text with a format to the paragraph, merging it into the last run
// when the format is the same (keeps the model in its normal form).
void HaengeAn(TRtfAbsatz& absatz, const QString& text, const TRtfZeichen& format);

}  // namespace Rtf
