// The seam itself may ask for the system and include its headers.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "os/leaky.h"
