// Hardens itself as the programs do at their start, then crashes: for the
// test that a crash of a program leaves no dump behind.
#include <cstdio>

#include "platform/ProcessHardening.h"

int main() {
  qs::ProcessHardening::apply();
  std::fflush(stdout);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
