// The program block: initialise the application object, create the main window `Form1`, then
// the data module `dm`, run the message loop, and return when it ends. The executable's entry
// calls it; tools that drive the real program (screenshots, benchmarks) pass `started`, which
// runs from the message loop as soon as it runs, and `created`, which runs once both forms
// exist, before the window is first shown.
#pragma once

#include <functional>

namespace halvenk {

int RunProgram(int& argc, char** argv, const std::function<void()>& started = {},
               const std::function<void()>& created = {});

}  // namespace halvenk
