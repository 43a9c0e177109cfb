#pragma once
// The public header's export attribute is the one question for the system outside the seam.
#if defined(_WIN32)
#define ENTRY __declspec(dllexport)
#endif
