#pragma once
// The width a library file was built for, read from its own header, so that a loader's failure
// over an engine of the other width can say so.

#include <QString>

// 32 or 64 for an ELF or PE (Windows) library file of that width; 0 for a file that is neither
// or cannot be read.
int libraryFileWidth(const QString& path);

// The width of this program: the only one whose engine it can load.
inline constexpr int programWidth = static_cast<int>(sizeof(void*) * 8);
