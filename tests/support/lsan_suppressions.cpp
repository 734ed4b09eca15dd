// Fontconfig keeps its font caches until the process ends; the leak check would report them for
// every test that draws text. Only that library is exempt.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
