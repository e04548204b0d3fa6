// The leak checker's list of allocations that are not ours to free: libdbus keeps a read
// buffer of the session connection SDL's video start opens, for the life of the process;
// Mesa's software rasteriser keeps copies of shader program error texts.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n";
}
