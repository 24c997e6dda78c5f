#include "core/U_DateiEA.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Interaktion.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

EStreamLesefehler::EStreamLesefehler() : std::runtime_error("Stream-Lesefehler: Lesen über das Ende der Daten hinaus.") {}

// ---- TOLAStream -------------------------------------------------------------

void TOLAStream::Seek(qint64 position) {
  if (position < FBasis || position > Groesse()) throw EStreamLesefehler();
  FPosition = position;
}

char* TOLAStream::SchreibePlatz(qint64 laenge) {
  const qint64 index = FPosition - FBasis;
  const qint64 ende = index + std::max<qint64>(laenge, 0);
  if (ende > FDaten.size()) {
    // Grow by doubling: a file is written in many small pieces.
    if (ende > FDaten.capacity()) FDaten.reserve(std::max<qint64>(ende, 2 * FDaten.capacity()));
    FDaten.resize(ende);
  }
  char* platz = FDaten.data() + index;
  FPosition = FBasis + ende;
  return platz;
}

void TOLAStream::Schreibe(const void* daten, qint64 laenge) {
  if (laenge <= 0) return;
  std::memcpy(SchreibePlatz(laenge), daten, static_cast<size_t>(laenge));
}

bool TOLAStream::Abgeben() {
  constexpr qint64 kAbgabeAb = qint64(1) << 20;
  const qint64 n = FPosition - FBasis;
  if (!FAbfluss || n < kAbgabeAb) return true;
  if (!FAbfluss(FDaten.data(), n, FBasis)) return false;
  // What follows the position (nothing while the writer appends) stays.
  FDaten.remove(0, n);
  FBasis = FPosition;
  return true;
}

void TOLAStream::GelesenesFreigeben() {
#ifdef Q_OS_LINUX
  constexpr qint64 kFreigabeAb = qint64(1) << 20;
  if (!FFreigeben || FBasis != 0 || FPosition - FFreigegeben < kFreigabeAb || !FDaten.isDetached()) return;
  // Whole pages inside the buffer only: its header and whatever the
  // allocator keeps beside it stay untouched.
  const auto seite = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto anfang = reinterpret_cast<std::uintptr_t>(FDaten.constData());
  const std::uintptr_t von = (anfang + static_cast<std::uintptr_t>(FFreigegeben) + seite - 1) & ~(seite - 1);
  const std::uintptr_t bis = (anfang + static_cast<std::uintptr_t>(FPosition)) & ~(seite - 1);
  if (bis <= von) return;
  madvise(reinterpret_cast<void*>(von), bis - von, MADV_DONTNEED);
  FFreigegeben = static_cast<qint64>(bis - anfang);
#endif
}

void TOLAStream::Lese(void* ziel, qint64 laenge) {
  if (laenge < 0 || laenge > Rest()) throw EStreamLesefehler();
  if (laenge == 0) return;
  std::memcpy(ziel, FDaten.constData() + (FPosition - FBasis), static_cast<size_t>(laenge));
  FPosition += laenge;
}

const char* TOLAStream::LeseZeiger(qint64 laenge) {
  if (laenge < 0 || laenge > Rest()) throw EStreamLesefehler();
  const char* zeiger = FDaten.constData() + (FPosition - FBasis);
  FPosition += laenge;
  return zeiger;
}

QByteArray TOLAStream::LeseBytes(qint64 laenge) {
  if (laenge < 0 || laenge > Rest()) throw EStreamLesefehler();
  QByteArray bytes = FDaten.mid(FPosition - FBasis, laenge);
  FPosition += laenge;
  return bytes;
}

void TOLAStream::Ueberspringe(qint64 laenge) {
  if (laenge < 0 || laenge > Rest()) throw EStreamLesefehler();
  FPosition += laenge;
}

// ---- writers ----------------------------------------------------------------

namespace {

quint8 ArtFuerLaenge(qint64 laenge) {
  if (laenge == 0) return 0;
  if (laenge <= 9) return static_cast<quint8>(laenge + 4);
  if (laenge <= 0xFF) return 1;
  if (laenge <= 0xFFFF) return 2;
  if (laenge <= 0xFFFFFF) return 3;
  return 4;
}

// True when a value of this length can be written with this header kind.
bool ArtPasst(quint8 art, qint64 laenge) {
  switch (art) {
    case 0: return laenge == 0;
    case 1: return laenge <= 0xFF;
    case 2: return laenge <= 0xFFFF;
    case 3: return laenge <= 0xFFFFFF;
    case 4: return laenge <= 0x7FFFFFFF;
    default: return art <= 13 && laenge == art - 4;
  }
}

void SchreibeKopf(TOLAStream& stream, quint16 id, quint8 art, qint64 laenge) {
  const quint16 wort = qToLittleEndian<quint16>(static_cast<quint16>((id << 4) | art));
  stream.Schreibe(&wort, 2);
  if (art >= 1 && art <= 4) {
    const quint32 l = qToLittleEndian<quint32>(static_cast<quint32>(laenge));
    stream.Schreibe(&l, art);  // little-endian: the low bytes come first
  }
}

template <class T>
void SchreibeZahl(TOLAStream& stream, quint16 id, T wert) {
  const T le = qToLittleEndian<T>(wert);
  SchreibeFeld(stream, id, &le, sizeof(T));
}

}  // namespace

void SchreibeFeldkopf(TOLAStream& stream, quint16 id, qint64 laenge) {
  SchreibeKopf(stream, id, ArtFuerLaenge(laenge), laenge);
}

void SchreibeFeld(TOLAStream& stream, quint16 id, const void* daten, qint64 laenge) {
  SchreibeFeldkopf(stream, id, laenge);
  stream.Schreibe(daten, laenge);
}

void SchreibeBool(TOLAStream& stream, quint16 id, bool wert) { SchreibeKopf(stream, id, wert ? 15 : 14, 0); }
void SchreibeByte(TOLAStream& stream, quint16 id, quint8 wert) { SchreibeFeld(stream, id, &wert, 1); }
void SchreibeWord(TOLAStream& stream, quint16 id, quint16 wert) { SchreibeZahl(stream, id, wert); }
void SchreibeInt(TOLAStream& stream, quint16 id, qint32 wert) { SchreibeZahl(stream, id, wert); }
void SchreibeSet32(TOLAStream& stream, quint16 id, quint32 menge) { SchreibeZahl(stream, id, menge); }

void SchreibeDouble(TOLAStream& stream, quint16 id, double wert) {
  quint64 bits;
  std::memcpy(&bits, &wert, 8);
  SchreibeZahl(stream, id, bits);
}

void SchreibeSingle(TOLAStream& stream, quint16 id, float wert) {
  quint32 bits;
  std::memcpy(&bits, &wert, 4);
  SchreibeZahl(stream, id, bits);
}

void SchreibeString(TOLAStream& stream, quint16 id, const QString& text) {
  SchreibeFeldkopf(stream, id, text.size());
  if (!Cp1252::KodiereIn(text, stream.SchreibePlatz(text.size())) && stream.Unkodierbar.isEmpty())
    stream.Unkodierbar = text;
}

void SchreibeBytes(TOLAStream& stream, quint16 id, const QByteArray& bytes) {
  SchreibeFeld(stream, id, bytes.constData(), bytes.size());
}

void SchreibeIntArray(TOLAStream& stream, quint16 id, const QVector<qint32>& werte) {
  QByteArray bytes(werte.size() * 4, Qt::Uninitialized);
  for (qsizetype i = 0; i < werte.size(); ++i) qToLittleEndian<qint32>(werte[i], bytes.data() + 4 * i);
  SchreibeBytes(stream, id, bytes);
}

void SchreibeShort5(TOLAStream& stream, quint16 id, const QString& text) {
  QByteArray bytes(6, '\0');
  bool vollstaendig = true;
  const QByteArray inhalt = Cp1252::Kodiere(text.left(5), &vollstaendig);
  if (!vollstaendig && stream.Unkodierbar.isEmpty()) stream.Unkodierbar = text.left(5);
  bytes[0] = static_cast<char>(inhalt.size());
  std::memcpy(bytes.data() + 1, inhalt.constData(), static_cast<size_t>(inhalt.size()));
  SchreibeFeld(stream, id, bytes.constData(), 6);
}

qint64 BeginneUnterobjekt(TOLAStream& stream, quint16 id) {
  SchreibeKopf(stream, id, 4, 0);
  return stream.Position();
}

void BeendeUnterobjekt(TOLAStream& stream, qint64 start) {
  const qint64 ende = stream.Position();
  const quint32 laenge = qToLittleEndian<quint32>(static_cast<quint32>(ende - start));
  stream.Seek(start - 4);
  stream.Schreibe(&laenge, 4);
  stream.Seek(ende);
}

void SchreibeUnterobjekt(TOLAStream& stream, quint16 id, TDateiEA& kind, quint8 flags, bool& ok) {
  const qint64 start = BeginneUnterobjekt(stream, id);
  kind.StreamSchreiben(stream, flags, ok);
  BeendeUnterobjekt(stream, start);
}

// ---- readers ----------------------------------------------------------------

TFeldkopf LeseFeldkopf(TOLAStream& stream) {
  const auto* wort = reinterpret_cast<const uchar*>(stream.LeseZeiger(2));
  TFeldkopf kopf;
  kopf.id = static_cast<quint16>((wort[0] | wort[1] << 8) >> 4);
  kopf.art = static_cast<quint8>(wort[0] & 0x0F);
  if (kopf.art == 0) {
    kopf.laenge = 0;
  } else if (kopf.art <= 4) {
    // 1 to 4 little-endian length bytes
    const auto* l = reinterpret_cast<const uchar*>(stream.LeseZeiger(kopf.art));
    quint32 laenge = 0;
    for (int i = kopf.art - 1; i >= 0; --i) laenge = laenge << 8 | l[i];
    kopf.laenge = kopf.art == 4 ? static_cast<qint32>(laenge) : static_cast<qint64>(laenge);
    // A negative stored length can only come from a damaged file.
    if (kopf.laenge < 0) throw EStreamLesefehler();
  } else if (kopf.art <= 13) {
    kopf.laenge = kopf.art - 4;
  } else {
    kopf.laenge = kopf.art == 14 ? -2 : -1;
  }
  return kopf;
}

void LeseGenau(TOLAStream& stream, void* ziel, qint64 groesse, qint64 laenge) {
  if (laenge != groesse) {
    stream.Fehler = true;
    return;
  }
  stream.Lese(ziel, groesse);
  // Values are stored little-endian; on a big-endian host they would need
  // turning, which this program does not support.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "little-endian host required");
}

void LeseBytes(TOLAStream& stream, QByteArray& ziel, qint64 laenge) {
  if (laenge < 0) {
    stream.Fehler = true;
    return;
  }
  ziel = stream.LeseBytes(laenge);
}

void LeseString(TOLAStream& stream, QString& ziel, qint64 laenge) {
  if (laenge < 0) {
    stream.Fehler = true;
    return;
  }
  ziel = Cp1252::Dekodiere(stream.LeseZeiger(laenge), laenge);
}

QString TOLAStream::GeteilterText(const char* daten, qint64 laenge) {
  // Long texts rarely recur; a bounded pool keeps a file of unique values
  // from growing it without end.
  constexpr qint64 kHoechstLaenge = 48;
  constexpr std::size_t kHoechstTexte = 16384;
  if (laenge <= 0) return QString();
  if (laenge > kHoechstLaenge) return Cp1252::Dekodiere(daten, laenge);
  const std::string_view bytes(daten, static_cast<std::size_t>(laenge));
  if (const auto treffer = FGeteilteTexte.find(bytes); treffer != FGeteilteTexte.end()) return treffer->second;
  QString text = Cp1252::Dekodiere(daten, laenge);
  if (FGeteilteTexte.size() < kHoechstTexte) FGeteilteTexte.emplace(bytes, text);
  return text;
}

void LeseStringGeteilt(TOLAStream& stream, QString& ziel, qint64 laenge) {
  if (laenge < 0) {
    stream.Fehler = true;
    return;
  }
  ziel = stream.GeteilterText(stream.LeseZeiger(laenge), laenge);
}

void LeseIntArray(TOLAStream& stream, QVector<qint32>& ziel, qint64 laenge) {
  if (laenge < 0 || laenge % 4 != 0) {
    stream.Fehler = true;
    return;
  }
  const QByteArray bytes = stream.LeseBytes(laenge);
  ziel.resize(laenge / 4);
  for (qsizetype i = 0; i < ziel.size(); ++i) ziel[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
}

void LeseBool(TOLAStream& stream, bool& ziel, qint64 laenge) {
  if (laenge >= 0) {
    stream.Fehler = true;
    return;
  }
  ziel = laenge == -1;
}

void LeseFest(TOLAStream& stream, void* ziel, qint64 groesse, qint64 laenge) {
  if (laenge > 32) {
    stream.Fehler = true;
    return;
  }
  if (laenge < 0) throw EStreamLesefehler();
  auto* z = static_cast<char*>(ziel);
  std::memset(z, 0, static_cast<size_t>(groesse));
  const qint64 lesen = std::min(laenge, groesse);
  stream.Lese(z, lesen);
  stream.Ueberspringe(laenge - lesen);
}

void LeseShort5(TOLAStream& stream, QString& ziel, qint64 laenge) {
  char bytes[6];
  LeseGenau(stream, bytes, 6, laenge);
  if (stream.Fehler) return;
  const int n = std::min<int>(static_cast<unsigned char>(bytes[0]), 5);
  ziel = stream.GeteilterText(bytes + 1, n);  // keys of classes and accounts
}

void LeseUnterobjekt(TOLAStream& stream, TDateiEA& kind, qint64 laenge, bool& ok) {
  if (laenge < 0) {
    stream.Fehler = true;
    return;
  }
  if (laenge > stream.Rest()) throw EStreamLesefehler();
  kind.StreamLesen(stream, laenge, ok);
}

// ---- TDateiEA -----------------------------------------------------------------

void TDateiEA::StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  FelderSchreiben(stream, flags, ok);
  FremdfelderAnhaengen(stream, flags);
}

void TDateiEA::FremdfelderAnhaengen(TOLAStream& stream, quint8 flags) const {
  if (!(flags & FremdfelderSchreiben)) return;
  for (const TOhneID& feld : Fremdfelder) {
    if (feld.IstBool) {
      SchreibeBool(stream, feld.ID, feld.BoolWert);
    } else if (ArtPasst(feld.Art, feld.Daten.size())) {
      SchreibeKopf(stream, feld.ID, feld.Art, feld.Daten.size());
      stream.Schreibe(feld.Daten.constData(), feld.Daten.size());
    } else {
      SchreibeBytes(stream, feld.ID, feld.Daten);
    }
  }
}

void TDateiEA::StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) {
  Fremdfelder.clear();
  const qint64 start = stream.Position();
  while (ok && stream.Position() - start < laenge) {
    LeseFortschritt(stream.Position() - start, laenge);
    if (LesenAbgebrochen()) {
      ok = false;
      return;
    }
    const TFeldkopf kopf = LeseFeldkopf(stream);
    bool unbekannt = false;
    FeldLesen(kopf.id, stream, kopf.laenge, ok, unbekannt);
    if (unbekannt) {
      if (kopf.id != 0) {
        TOhneID feld;
        feld.ID = kopf.id;
        feld.Art = kopf.art;
        if (kopf.laenge < 0) {
          feld.IstBool = true;
          feld.BoolWert = kopf.laenge == -1;
        } else {
          feld.Daten = stream.LeseBytes(kopf.laenge);
        }
        ++stream.AnzahlFremdfelder;
        Fremdfelder.push_back(std::move(feld));
      } else if (kopf.laenge > 0) {
        stream.Ueberspringe(kopf.laenge);
      }
    }
    if (stream.Fehler) ok = false;
    if (!ok) {
      WartenMeldung(QStringLiteral("Fehler in TDateiEA.StreamLesen: \r\n\r\nDatensatz-ID:") + QString::number(kopf.id) +
                        QStringLiteral("\r\nGröße: ") + QString::number(kopf.laenge) + QStringLiteral("\r\nKlasse: ") +
                        Klassenname(),
                    mtFehler, kOK);
    }
  }
  if (ok && stream.Position() - start != laenge) ok = false;
}

void TDateiEA::KopiereVon(const TDateiEA& quelle) { Fremdfelder = quelle.Fremdfelder; }

// ---- TListe -------------------------------------------------------------------

void TListe::FuegeEin(int index, std::unique_ptr<TDateiEA> element) {
  FElemente.insert(FElemente.begin() + index, std::move(element));
}

std::unique_ptr<TDateiEA> TListe::Entnimm(int index) {
  std::unique_ptr<TDateiEA> element = std::move(FElemente.at(index));
  FElemente.erase(FElemente.begin() + index);
  return element;
}

void TListe::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeInt(stream, 10, Anzahl());
  for (const auto& element : FElemente) SchreibeUnterobjekt(stream, 20, *element, flags, ok);
}

void TListe::StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) {
  FElemente.clear();
  FAngekuendigt = 0;
  LeseIndex = -1;
  TDateiEA::StreamLesen(stream, laenge, ok);
  if (ok && Anzahl() != FAngekuendigt) {
    ok = false;
    WartenMeldung(QStringLiteral("Die Liste der Klasse %1 ist beschädigt: %2 Einträge angekündigt, %3 gefunden.")
                      .arg(Klassenname())
                      .arg(FAngekuendigt)
                      .arg(Anzahl()),
                  mtFehler, kOK);
  }
}

void TListe::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: {
      qint32 anzahl = 0;
      LeseWert(stream, anzahl, laenge);
      if (anzahl < 0) stream.Fehler = true;
      FElemente.clear();
      FAngekuendigt = anzahl;
      LeseIndex = -1;
      break;
    }
    case 20: {
      // An element beyond the announced count comes only from a damaged file.
      if (LeseIndex + 1 >= FAngekuendigt) {
        stream.Fehler = true;
        break;
      }
      ++LeseIndex;
      std::unique_ptr<TDateiEA> element = Fabrik(*this);
      LeseUnterobjekt(stream, *element, laenge, ok);
      FElemente.push_back(std::move(element));
      break;
    }
    default:
      unbekannt = true;
  }
}

void TListe::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& andere = static_cast<const TListe&>(quelle);
  FElemente.clear();
  for (const auto& element : andere.FElemente) {
    std::unique_ptr<TDateiEA> kopie = Fabrik(*this);
    kopie->KopiereVon(*element);
    FElemente.push_back(std::move(kopie));
  }
}
