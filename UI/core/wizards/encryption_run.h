#pragma once
// The encryption run: reads the text file line by line and has the engine append one cipher token
// for each character and one line break for each line to the output file. Run-time failures
// (files that cannot be opened or read, an overlong line, a missing engine, a file to encrypt
// that changed while it was read, a cancel) raise RuntimeFailure.

#include <QString>

#include "drives/drive_table.h"
#include "wizards/run_outcome.h"
#include "wizards/run_progress.h"

class EngineBinding;

struct EncryptionFiles {
  QString source;  // the file to encrypt, as chosen
  QString eFile;   // the file holding e, in engine form
  QString nFile;   // the file holding n, in engine form
  QString output;  // the cipher file, as typed
};

// The longest line that a run encrypts, in characters.
inline constexpr qsizetype longestEncryptedLine = 32767;

// Creates the output file empty, then encrypts. The run holds the output file to its end, so that
// another run to the same file fails ("... is being written by another run") before it empties
// it. The engine gets the key files as given and the output in its engine form, each converted to
// the engine's 8-bit text once for the whole run; the files themselves are opened through `table`.
// `progress`, where given, hears how much of the source file has been read and can cancel the run;
// a cancelled run removes its output file, which holds only part of the text. Any other failure
// leaves what was appended.
RunOutcome encryptFile(EngineBinding& engine, const drives::DriveTable& table,
                       const EncryptionFiles& files, const RunProgress* progress = nullptr);
