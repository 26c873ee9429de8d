#include <cstdio>
int main() { std::puts("brisklane: skeleton"); return 0; }
