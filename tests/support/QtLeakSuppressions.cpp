// The toolkit's font library keeps its caches for the life of the process;
// the leak checker of the sanitizer build reads this; nothing else does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
