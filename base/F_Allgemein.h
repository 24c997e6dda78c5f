#pragma once
// General window routines: fonts from the settings, placing and showing
// windows modally, tool tips, list lines in columns, text heights.

#include <QColor>
#include <QDate>
#include <QDateEdit>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFont;
class QPainter;
class QPaintDevice;
class QRect;
class QWidget;

// Qt's own texts in German: buttons of message boxes, the file and print
// dialogs, the key names of menus ("Strg+", "Bild auf", "Bild ab"). Taken
// from the translations of the installed Qt; false (English stays) when
// they are missing. Called once at start, after the application object.
bool DeutscheQtTexteLaden();

// Runs a window command. A file error the logic raises on the way (a full
// disk, a file that vanished) closes the wait window and is shown as an
// error instead of ending the program.
void Geschuetzt(const std::function<void()>& befehl);

// Sets the font from setting 100 + n (name, size, style; the colour goes to
// `farbe` when given: fonts carry no colour in Qt). A setting that cannot be
// applied is reported with the font error message; the font keeps what could
// be set. False then.
bool SchriftLesen(int n, QFont& schrift, QColor* farbe = nullptr);
// SchriftLesen for a widget: its font and its text colour.
bool SchriftLesen(int n, QWidget& fenster);
// SchriftLesen on the painter's font and pen, the size multiplied by `faktor`
// (rounded, halves to even); returns the text height with that font.
int DruckerSchriftLesen(int n, QPainter& zeichner, float faktor);

// The full text height of the painter's font on its device.
int Texthoehe(const QPainter& zeichner);
int Texthoehe(const QFont& schrift, QPaintDevice* geraet);

// Moves the window to (x, y), kept on the desktop (U_Platzierung.h).
void PlatziereFenster(QWidget& fenster, int x, int y);
// Places the window a little up and left of the mouse pointer.
void BeimMauszeiger(QWidget& fenster);

// The number a window was shown with (its "tag"), 0 when none.
int FensterNummer(const QWidget& fenster);
void SetzeFensterNummer(QWidget& fenster, int nummer);

// Creates a window of the class, places it near the mouse pointer, gives it
// the number, shows it modally, frees it and returns its result
// (QDialog::Accepted = 1 = OK).
template <class TFenster>
int ZeigeModal(int nummer, QWidget* eltern = nullptr) {
  TFenster fenster(eltern);
  SetzeFensterNummer(fenster, nummer);
  BeimMauszeiger(fenster);
  return fenster.exec();
}

// A field as wide as `zeichen` average characters of its font plus its
// frame, never wider: a form layout no longer stretches it over the whole
// window.
void FeldbreiteZeichen(QWidget& feld, int zeichen);

// In the tool tip of every widget of the window, "\\" becomes a line break.
void HinweiseUmwandeln(QWidget& fenster);
// Tool tips of the whole program stay this long (milliseconds).
void HinweisDauerSetzen(int millisekunden);

// Draws one list line made of ";"-separated fields in columns (U_Platzierung.h).
// An empty text only fills the line; a text beginning or ending with "-"
// draws a horizontal rule through the middle.
void ZeichneSpalten(QPainter& zeichner, const QRect& zeile, const QString& text, const QList<int>& breiten,
                    const QColor& hintergrund, const QColor& schrift, bool mitKontrollkaestchen = false);

// Item delegate for list views whose lines are ";"-separated columns.
class TSpaltenDelegate : public QStyledItemDelegate {
 public:
  explicit TSpaltenDelegate(QList<int> breiten, QObject* eltern = nullptr);
  void SetzeBreiten(QList<int> breiten) { Breiten = std::move(breiten); }
  void paint(QPainter* zeichner, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QList<int> Breiten;
};

// A square image of the size, fully transparent (pixmaps carry alpha, so no
// colour has to stand for "transparent").
QPixmap NeuesBitmap(int groesse);

// The member state icons 16 x 16: 0 male, 1 female, 2 honorary member,
// 3 selected, 4 exit date set.
QPixmap Zustandssymbol(int index);

// Whether the modifier key is held down now. Qt can ask only for the
// modifiers (Shift, Ctrl, Alt, Meta), which are the keys the program asks for.
bool TasteGedrueckt(Qt::KeyboardModifier taste);

// The small picker of keys and paying members: entries of ";"-separated
// columns; returns the chosen entry or -1.
int WaehleEintrag(QWidget* eltern, const QString& titel, const QStringList& eintraege, int vorauswahl,
                  const QList<int>& breiten, int fensterbreite);

// A date picker that also takes a date typed whole, "TT.MM.JJJJ" or
// "T.M.JJJJ", from wherever the cursor stands: the first digit starts a new
// entry, the field shows it as typed, and the date is taken as soon as the
// year has four digits (or at Return, Tab or leaving the field). A day that
// does not exist or an unfinished entry is refused with a message and the
// field keeps its date; Esc drops the entry. Arrow keys and the calendar
// work as in any date picker.
class TDatumsfeld : public QDateEdit {
 public:
  explicit TDatumsfeld(QWidget* eltern = nullptr);
  explicit TDatumsfeld(const QDate& datum, QWidget* eltern = nullptr);
  // True while a typed entry is not taken yet.
  bool Tippt() const { return FTippt; }

 protected:
  void keyPressEvent(QKeyEvent* ereignis) override;
  void focusOutEvent(QFocusEvent* ereignis) override;
  QValidator::State validate(QString& text, int& position) const override;

 private:
  // Takes the typed entry; false (after the message) when it was refused.
  bool Abschliessen();
  void Verwerfen();
  void Zeigen();

  bool FTippt = false;
  QString FEingabe;
};
