// The leak checker's list of allocations that are not ours to free: libdbus keeps a read
// buffer of the session connection SDL's video start opens, for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
