// The arcade binary: command line, backend choice and the loop.
#include <cstdio>

int main() {
    std::puts("游戏厅");
    return 0;
}
