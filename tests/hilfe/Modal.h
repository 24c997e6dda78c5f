#pragma once
// Driving modal windows in window tests: the test arms a timer before the
// call that opens the window and acts on it once it is up.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs 'tun' on the next modal window of type T once it is up (polled
// every 10 ms, at most 'versuche' times).
template <class T>
void BeimNaechstenModal(std::function<void(T&)> tun, int versuche = 200) {
  QTimer::singleShot(10, [tun, versuche] {
    if (auto* fenster = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      tun(*fenster);
    } else if (versuche > 0) {
      BeimNaechstenModal<T>(tun, versuche - 1);
    }
  });
}
