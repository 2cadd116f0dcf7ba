#include "app/Program.h"

#include <QTimer>

#include "app/main.h"
#include "data/datamodul.h"
#include "platform/ui/Application.h"

namespace halvenk {

int RunProgram(int& argc, char** argv, const std::function<void()>& started,
               const std::function<void()>& created) {
  TApplication application(argc, argv);
  application.Initialize();
  // The main window owns its task-bar button by itself on this toolkit.
  application.CreateForm(Form1);
  application.CreateForm(dm);
  if (created) created();
  if (started) QTimer::singleShot(0, &application, Handler(started));
  return application.Run();
}

}  // namespace halvenk
