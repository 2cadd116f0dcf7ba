// Program Halvenk.
#include "app/Program.h"

// Passes the command-line arguments to RunProgram and returns its result as the exit status.
int main(int argc, char* argv[]) { return halvenk::RunProgram(argc, argv); }
