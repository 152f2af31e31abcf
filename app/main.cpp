#include <cstdio>

int main() {
  std::printf("pomel: engine not yet running\n");
  return 0;
}
