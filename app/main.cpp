// The program block: the application object, then the main window, then the message loop.
#include <QApplication>
#include <QMainWindow>

#include "platform/ui/QtTextMeasurer.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  halvenk::TQtTextMeasurer::Install();
  QMainWindow window;
  window.setObjectName("Form1");
  window.setWindowTitle(QString::fromUtf8("Corvala RirodOrezi Yardımcı Uygulamalar"));
  window.resize(953, 510);
  window.showMaximized();
  return application.exec();
}
