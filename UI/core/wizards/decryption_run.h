#pragma once
// The decryption run: cuts every line of the cipher file into its tokens, has the engine turn each
// token back into a character code, and builds the decrypted text in memory. Only after the last
// line is the text shown and written to the output file, in one write, followed by one more
// CR LF. Run-time failures raise RuntimeFailure; a cipher file that changed while it was read
// (cut, grown or replaced) is one of them.

#include <QByteArray>
#include <QString>
#include <functional>

#include "drives/drive_table.h"
#include "wizards/run_outcome.h"
#include "wizards/run_progress.h"

class EngineBinding;

struct DecryptionFiles {
  QString source;  // the cipher file, as chosen
  QString dFile;   // the file holding d, in engine form
  QString nFile;   // the file holding n, in engine form
  QString output;  // the decrypted text file, as typed
};

// `showText` receives the bytes the output file gets, the decrypted text and the final extra
// CR LF, just before they are written; it may keep them (shared, not copied). On an engine failure
// nothing is shown or written and the output file stays empty. Memory holds the decrypted text and
// one read block: neither a cipher line nor the cipher file is held. `showText` runs on the run's
// thread: a run on another thread than the window's needs one that hands the text over to the
// window. `progress`, where given, hears how much of the cipher file has been read and can cancel
// the run; a cancelled run removes its output file. The run holds the output file from its start
// to its end, so that another run to the same file fails ("... is being written by another run")
// before it empties it.
RunOutcome decryptFile(EngineBinding& engine, const drives::DriveTable& table,
                       const DecryptionFiles& files,
                       const std::function<void(const QByteArray&)>& showText,
                       const RunProgress* progress = nullptr);
