#pragma once
// A record whose fields this program version does not interpret yet: every
// field is kept as read and always written back in its order, whatever the
// write flags say, so nothing of it is lost on a save.

#include "core/U_DateiEA.h"

class TRohdatensatz : public TDateiEA {
 public:
  void StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override {
    TDateiEA::StreamSchreiben(stream, flags | FremdfelderSchreiben, ok);
  }
  void FeldLesen(quint16, TOLAStream&, qint64, bool&, bool& unbekannt) override { unbekannt = true; }

 protected:
  void FelderSchreiben(TOLAStream&, quint8, bool&) override {}
};
