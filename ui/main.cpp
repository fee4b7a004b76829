#include <cstdio>

int main() {
  std::puts("Vessiro MUX Wizard: the core is built; the window is not built yet.");
  return 1;
}
