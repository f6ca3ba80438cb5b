// The program entry.
#include "shell/ProgramStart.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv);
}
