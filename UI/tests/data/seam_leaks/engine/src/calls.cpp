// Calls the system around the seam.
#include <windows.h>

#include <vector>

#if defined(__linux__)
int onLinux = 1;
#endif
