#pragma once
// Record stream frame: every persistent record writes itself as a sequence
// of tagged fields (12-bit id, 4-bit kind) and reads itself back, keeping the
// fields it does not know so that they survive a save.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Reading beyond the end of a stream: aborts the whole load.
class EStreamLesefehler : public std::runtime_error {
 public:
  EStreamLesefehler();
};

// Write flags, handed unchanged down the tree of records.
enum TSchreibFlag : quint8 {
  MitSchluessel = 0x02,
  Verschluesseln = 0x04,
  ArchivFiltern = 0x08,
  FremdfelderSchreiben = 0x10,
};

// The growable in-memory image of one load or one save.
class TOLAStream {
 public:
  TOLAStream() = default;
  explicit TOLAStream(QByteArray daten) : FDaten(std::move(daten)) {}

  // Positions count from the start of the whole image, also after pieces of
  // it went to a drain (see SetzeAbfluss).
  qint64 Position() const { return FPosition; }
  qint64 Groesse() const { return FBasis + FDaten.size(); }
  qint64 Rest() const { return Groesse() - FPosition; }
  // Moving before a piece that went to the drain is an error.
  void Seek(qint64 position);

  // Writes at the position, overwriting or growing the image.
  void Schreibe(const void* daten, qint64 laenge);
  // Room for laenge bytes at the position (the image grows as needed); the
  // position moves behind them. The caller fills them at once.
  char* SchreibePlatz(qint64 laenge);
  // Room for an image of that size without growing step by step.
  void Reserviere(qint64 groesse) { FDaten.reserve(groesse); }
  // Reads exactly laenge bytes or throws EStreamLesefehler.
  void Lese(void* ziel, qint64 laenge);
  QByteArray LeseBytes(qint64 laenge);
  // The next laenge bytes in place (valid while the image is unchanged),
  // or EStreamLesefehler; the position moves behind them.
  const char* LeseZeiger(qint64 laenge);
  void Ueberspringe(qint64 laenge);

  // The image, or while writing to a drain the part not yet handed over,
  // which starts at Basis().
  QByteArray& Daten() { return FDaten; }
  const QByteArray& Daten() const { return FDaten; }
  qint64 Basis() const { return FBasis; }

  // Writing in pieces: Abgeben() hands the image up to the position to the
  // drain (with the position of its first byte) and drops it from memory
  // once at least a megabyte has gathered. The writer calls it only where
  // no open record can still change what lies before the position. A drain
  // that returns false stops the write: Abgeben() then returns false.
  using TAbfluss = std::function<bool(char* daten, qint64 laenge, qint64 versatz)>;
  void SetzeAbfluss(TAbfluss abfluss) { FAbfluss = std::move(abfluss); }
  bool Abgeben();

  // Reading a file image this stream alone holds: GelesenesFreigeben() gives
  // the memory of what lies a megabyte or more before the position back to
  // the system (only after FreigebenErlauben(); the reader calls it only
  // where it never goes back). What was read lives on in the records.
  void FreigebenErlauben() { FFreigeben = true; }
  void GelesenesFreigeben();

  // Reading: a text that recurs from record to record (a town, a user name,
  // a first name) is decoded once and then shared by every record that holds
  // it (QString shares its data until one copy is changed).
  QString GeteilterText(const char* daten, qint64 laenge);

  qint32 AnzahlFremdfelder = 0;  // foreign fields met while reading
  bool Fehler = false;           // a stored value did not fit its field
  // Writing: the first text with characters outside the code page (they
  // would have become '?') and the record that holds it, named by the
  // writer that knows it. The database refuses such an image.
  QString Unkodierbar;
  QString UnkodierbarIn;

 private:
  QByteArray FDaten;
  qint64 FPosition = 0;
  qint64 FBasis = 0;  // image position of FDaten[0]
  TAbfluss FAbfluss;
  bool FFreigeben = false;
  qint64 FFreigegeben = 0;  // bytes of FDaten whose pages went back

  struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, QString, TTextHash, std::equal_to<>> FGeteilteTexte;
};

// One preserved foreign field. Art is the header kind it was read with, so
// that it is written back with the same header.
struct TOhneID {
  quint16 ID = 0;
  bool IstBool = false;
  bool BoolWert = false;
  QByteArray Daten;
  quint8 Art = 0;
};

// The foreign fields of a record. Almost every record has none, so an
// empty list costs one pointer (a club holds hundreds of thousands of
// records).
class TFremdfelder {
 public:
  TFremdfelder() = default;
  TFremdfelder(const TFremdfelder& quelle) { *this = quelle; }
  TFremdfelder& operator=(const TFremdfelder& quelle) {
    if (this != &quelle) FFelder = quelle.empty() ? nullptr : std::make_unique<std::vector<TOhneID>>(*quelle.FFelder);
    return *this;
  }
  TFremdfelder(TFremdfelder&&) noexcept = default;
  TFremdfelder& operator=(TFremdfelder&&) noexcept = default;

  std::size_t size() const { return FFelder ? FFelder->size() : 0; }
  bool empty() const { return !FFelder || FFelder->empty(); }
  void clear() { FFelder.reset(); }
  void push_back(TOhneID feld) {
    if (!FFelder) FFelder = std::make_unique<std::vector<TOhneID>>();
    FFelder->push_back(std::move(feld));
  }
  TOhneID& operator[](std::size_t i) { return (*FFelder)[i]; }
  const TOhneID& operator[](std::size_t i) const { return (*FFelder)[i]; }
  const TOhneID& at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("TFremdfelder::at");
    return (*FFelder)[i];
  }
  TOhneID* begin() { return FFelder ? FFelder->data() : nullptr; }
  TOhneID* end() { return FFelder ? FFelder->data() + FFelder->size() : nullptr; }
  const TOhneID* begin() const { return FFelder ? FFelder->data() : nullptr; }
  const TOhneID* end() const { return FFelder ? FFelder->data() + FFelder->size() : nullptr; }

 private:
  std::unique_ptr<std::vector<TOhneID>> FFelder;
};

// Base of every persistent record.
class TDateiEA {
 public:
  TDateiEA() = default;
  TDateiEA(const TDateiEA&) = delete;
  TDateiEA& operator=(const TDateiEA&) = delete;
  virtual ~TDateiEA() = default;

  // Writes the known fields, then (with FremdfelderSchreiben) the foreign ones.
  virtual void StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok);
  // Reads fields until exactly laenge bytes are consumed.
  virtual void StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok);
  // Reads the value of one field whose header has been read.
  virtual void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) = 0;
  // Deep copy of a record of the same class, foreign fields included.
  virtual void KopiereVon(const TDateiEA& quelle);
  virtual QString Klassenname() const = 0;

  TFremdfelder Fremdfelder;

 protected:
  virtual void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) = 0;
  void FremdfelderAnhaengen(TOLAStream& stream, quint8 flags) const;
  // Hooks of the database record: progress and cancellation while reading.
  virtual void LeseFortschritt(qint64 /*gelesen*/, qint64 /*laenge*/) {}
  virtual bool LesenAbgebrochen() const { return false; }
};

// ---- writers --------------------------------------------------------------
void SchreibeFeldkopf(TOLAStream& stream, quint16 id, qint64 laenge);
void SchreibeFeld(TOLAStream& stream, quint16 id, const void* daten, qint64 laenge);
void SchreibeBool(TOLAStream& stream, quint16 id, bool wert);
void SchreibeByte(TOLAStream& stream, quint16 id, quint8 wert);
void SchreibeWord(TOLAStream& stream, quint16 id, quint16 wert);
void SchreibeInt(TOLAStream& stream, quint16 id, qint32 wert);
void SchreibeDouble(TOLAStream& stream, quint16 id, double wert);
void SchreibeSingle(TOLAStream& stream, quint16 id, float wert);
void SchreibeString(TOLAStream& stream, quint16 id, const QString& text);
void SchreibeBytes(TOLAStream& stream, quint16 id, const QByteArray& bytes);
void SchreibeIntArray(TOLAStream& stream, quint16 id, const QVector<qint32>& werte);
void SchreibeShort5(TOLAStream& stream, quint16 id, const QString& text);
void SchreibeSet32(TOLAStream& stream, quint16 id, quint32 menge);
qint64 BeginneUnterobjekt(TOLAStream& stream, quint16 id);
void BeendeUnterobjekt(TOLAStream& stream, qint64 start);
void SchreibeUnterobjekt(TOLAStream& stream, quint16 id, TDateiEA& kind, quint8 flags, bool& ok);

// ---- readers --------------------------------------------------------------
// Field header: length 0 for kind 0, the stored length for kinds 1..4,
// kind - 4 for kinds 5..13, -2 for kind 14 (false) and -1 for kind 15 (true).
struct TFeldkopf {
  quint16 id = 0;
  qint64 laenge = 0;
  quint8 art = 0;
};
TFeldkopf LeseFeldkopf(TOLAStream& stream);

void LeseGenau(TOLAStream& stream, void* ziel, qint64 groesse, qint64 laenge);
template <class T>
void LeseWert(TOLAStream& stream, T& ziel, qint64 laenge) {
  LeseGenau(stream, &ziel, sizeof(T), laenge);
}
void LeseBytes(TOLAStream& stream, QByteArray& ziel, qint64 laenge);
void LeseString(TOLAStream& stream, QString& ziel, qint64 laenge);
// The same for a field whose values recur (towns, names, keys): the text is
// shared with the records read before that hold the same bytes.
void LeseStringGeteilt(TOLAStream& stream, QString& ziel, qint64 laenge);
void LeseIntArray(TOLAStream& stream, QVector<qint32>& ziel, qint64 laenge);
void LeseBool(TOLAStream& stream, bool& ziel, qint64 laenge);
void LeseFest(TOLAStream& stream, void* ziel, qint64 groesse, qint64 laenge);
void LeseShort5(TOLAStream& stream, QString& ziel, qint64 laenge);
// A nested child record: checks the length, then the child reads itself.
void LeseUnterobjekt(TOLAStream& stream, TDateiEA& kind, qint64 laenge, bool& ok);

// ---- lists ----------------------------------------------------------------
// An ordered list of records it owns. Field 10 holds the count, each field 20
// one element.
class TListe : public TDateiEA {
 public:
  // Makes an empty element for the list (a plain function: every member
  // holds a list of notes, so the list stays small).
  using TFabrik = std::unique_ptr<TDateiEA> (*)(const TListe& liste);
  explicit TListe(TFabrik fabrik) : Fabrik(fabrik) {}

  void StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) override;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TListe"); }

  int Anzahl() const { return static_cast<int>(FElemente.size()); }
  TDateiEA& ElementEA(int i) const { return *FElemente.at(i); }
  void HaengeAn(std::unique_ptr<TDateiEA> element) { FElemente.push_back(std::move(element)); }
  void FuegeEin(int index, std::unique_ptr<TDateiEA> element);
  std::unique_ptr<TDateiEA> Entnimm(int index);
  void Leeren() { FElemente.clear(); }
  std::unique_ptr<TDateiEA> NeuesElement() const { return Fabrik(*this); }

  TFabrik Fabrik;
  int LeseIndex = -1;

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  std::vector<std::unique_ptr<TDateiEA>> FElemente;
  qint32 FAngekuendigt = 0;
};

// A list whose elements are all of class T.
template <class T>
class TTypListe : public TListe {
 public:
  TTypListe() : TListe([](const TListe&) -> std::unique_ptr<TDateiEA> { return std::make_unique<T>(); }) {}
  explicit TTypListe(TFabrik fabrik) : TListe(fabrik) {}
  T& operator[](int i) const { return static_cast<T&>(ElementEA(i)); }
  T& Neu() {
    HaengeAn(NeuesElement());
    return (*this)[Anzahl() - 1];
  }
};
