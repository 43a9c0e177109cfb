#pragma once
// The encryption run: reads the text file line by line and has the engine append one cipher token
// for each character and one line break for each line to the output file. Run-time failures
// (files that cannot be opened or read, an overlong line, a missing engine, a file to encrypt
// that changed while it was read) raise RuntimeFailure; what was appended before stays on disk.

#include <QString>

#include "drives/drive_table.h"
#include "wizards/run_outcome.h"
#include "wizards/run_progress.h"

class EngineBinding;

struct EncryptionFiles {
  QString source;  // the file to encrypt, as chosen
  QString eFile;   // the file holding e
  QString nFile;   // the file holding n
  QString output;  // the cipher file, as typed
};

// The longest line that a run encrypts, in characters.
inline constexpr qsizetype longestEncryptedLine = 32767;

// Creates the output file empty, then encrypts. The engine gets the key files and the output in
// their engine form; the files themselves are opened through `table`. `progress`, where given,
// hears how much of the source file has been read and can cancel the run.
RunOutcome encryptFile(EngineBinding& engine, const drives::DriveTable& table,
                       const EncryptionFiles& files, const RunProgress* progress = nullptr);
