// A child for the process tests: writes each argument on its own line into the file named
// first; "--exit N" ends with status N instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--exit") == 0) return std::atoi(argv[2]);
    if (argc < 2) return 99;
    FILE* f = std::fopen(argv[1], "w");
    if (!f) return 98;
    for (int i = 2; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}
