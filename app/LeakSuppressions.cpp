// Sanitizer builds only: the leaks LeakSanitizer is told to ignore in `ricochet`, none of them ours.
//
// libdbus: SDL's desktop integration (screensaver inhibition, input method) opens a session bus connection whose
// 1 KB message buffer libdbus keeps for the process and never frees, so every windowed run under ASan would end
// with exit 1 on it. Only that library is named; a leak with any frame of ours on its stack is still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
