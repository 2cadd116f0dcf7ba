#include "app/Program.h"

#include <QIcon>
#include <QTimer>

#include "app/Pictures.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/ui/Application.h"

namespace halvenk {

int RunProgram(int& argc, char** argv, const std::function<void()>& started,
               const std::function<void()>& created) {
  TApplication application(argc, argv);
  application.Initialize();
  // The menu entry halvenk.desktop names the program to the desktop (Wayland finds its icon
  // through it); on X11 the window carries the icon itself: the installed one of the icon
  // theme, else the sign-in box's picture.
  QGuiApplication::setDesktopFileName(QStringLiteral("halvenk"));
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("halvenk"), QIcon(LogoPicture())));
  // The main window owns its task-bar button by itself on this toolkit.
  application.CreateForm(Form1);
  application.CreateForm(dm);
  if (created) created();
  if (started) QTimer::singleShot(0, &application, Handler(started));
  return application.Run();
}

}  // namespace halvenk
