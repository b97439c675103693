#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;  // placeholder, the main window is being written
}
