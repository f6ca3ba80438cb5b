// The program entry.
#include <cstdio>
#include <exception>

#include "shell/ProgramStart.h"

int main(int argc, char** argv) {
  // An exception that nothing in the program took (its exception handler failed) ends it with the message
  // on the standard error. Taken here, it leaves its scopes in order on the way: the settings held since
  // the main window closed are written.
  try {
    return RunProgram(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "curvella: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "curvella: an unknown error\n");
  }
  return 1;
}
