#pragma once
// The one window of the calendar: a month grid with ISO weeks, twelve month
// tabs below it, the year box and the long date above it, and a context menu
// that jumps to today or to a holiday of the shown year.

#include <QDate>
#include <QWidget>

class QAction;
class QCalendarWidget;
class QLabel;
class QMenu;
class QSpinBox;
class QTabBar;

class TfrmKalender : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmKalender(QWidget* parent = nullptr);

  // The day to show when the window is first shown; an invalid date means today.
  void SetzeStarttag(const QDate& tag) { m_Starttag = tag; }
  QDate AngezeigtesDatum() const;

  QLabel* bezTag = nullptr;
  QLabel* bezJahr = nullptr;
  QSpinBox* txtJahr = nullptr;
  QTabBar* TabControl1 = nullptr;
  QCalendarWidget* Calendar1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* mnuHeute = nullptr;

 public slots:
  void FormActivate();
  void Calendar1Change();
  void TabControl1Change(int index);
  void txtJahrChange(int jahr);
  void Calendar1DblClick();
  void ZeigeFeiertag(int tag);

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  QWidget* ErzeugeKopfleiste();
  void ErzeugeKalender();
  void ErzeugeMonatsreiter();
  void ErzeugeKontextmenue();
  void ZeigeDatum(const QDate& datum);
  void AbgleichMonatUndJahr(const QDate& datum);

  QDate m_Starttag;
  bool m_bAktiviert = false;
};
