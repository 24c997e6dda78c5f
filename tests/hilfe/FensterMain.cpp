// main() of the window tests: one application object for all tests, gone
// again before the program's static objects are (Qt's input devices of the
// test clicks need that order).

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Window tests run without a screen unless a platform is asked for (the
  // screenshots run them on a virtual X display).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    auto anwendung = std::make_unique<QApplication>(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
