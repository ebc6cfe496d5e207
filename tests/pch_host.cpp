// Compiles the tests' shared precompiled header; the tests themselves reuse it.
