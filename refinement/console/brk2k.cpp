// brk2k: the console refinement program.
#include "halvane/base/program.h"

int main() { return halvane::program::Run_Program([] {}); }
