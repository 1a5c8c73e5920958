#include <cstdio>

int main() {
  std::fputs("varnethil: the terminal backend is not built yet\n", stderr);
  return 1;
}
