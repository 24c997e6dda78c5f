// main() of the window tests: one application object for all tests, gone
// again before the program's static objects are (Qt's input devices of the
// test clicks need that order).

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    auto anwendung = std::make_unique<QApplication>(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
