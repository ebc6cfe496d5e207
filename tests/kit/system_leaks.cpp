// Under LeakSanitizer: fontconfig keeps its caches to the end of the process; not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
