#pragma once
// The program's only way to the engine: loads the library by name at the first call and finds
// each entry point by name at its first call, then keeps both.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "encryptdecrypt.h"

// A path as the engine is handed it: its 8-bit copy in the system's encoding (the ANSI code page on
// Windows, UTF-8 elsewhere), made once, so that a run's many calls with the same path convert
// nothing. A character that the encoding lacks would reach the engine as another one ("?", or a
// look-alike), naming another file or none: such a path is not encodable.
class EnginePath {
 public:
  // Implicit, so that a single call takes the text of a path as readily as a path made once.
  EnginePath(const QString& path);

  bool encodable() const { return encodable_; }
  // The zero-terminated 8-bit copy.
  const char* bytes() const { return eightBit_.constData(); }
  // The path as it was given.
  const QString& text() const { return text_; }

 private:
  QString text_;
  QByteArray eightBit_;
  bool encodable_;
};

class EngineBinding {
 public:
  // `libraryName` is the bare name ("encryptdecrypt"); the library is looked for in
  // `programFolder` first, then in the system's library folders: the absolute entries of
  // LD_LIBRARY_PATH, then `libraryFolder`; never in the working folder. In each folder it is
  // looked for as its soname'd file ("libencryptdecrypt.so.1") first, then by its bare file name.
  EngineBinding(QString libraryName, QString programFolder,
                QString libraryFolder = installedLibraryFolder());
  ~EngineBinding();
  EngineBinding(const EngineBinding&) = delete;
  EngineBinding& operator=(const EngineBinding&) = delete;

  // Each raises RuntimeFailure when the library or the entry point cannot be found; otherwise it
  // returns the engine's result as the engine gave it. Paths go over in the system's 8-bit
  // encoding (the ANSI code page on Windows); one with a character that encoding lacks is not
  // handed over, and the call answers as the engine answers a wrong path:
  // ENCRYPTDECRYPT_KEY_UNREADABLE for decryptmsg, ENCRYPTDECRYPT_FAILED for the others. A call
  // that fails leaves why in failureDescription.
  int16_t encryptmsg(int16_t code, const EnginePath& efile, const EnginePath& nfile,
                     const EnginePath& cipherfile);
  int16_t putenter(const EnginePath& cipherfile);
  int16_t decryptmsg(const QByteArray& token, const EnginePath& dfile, const EnginePath& nfile);
  int16_t calcn(const EnginePath& pqfile, const EnginePath& nfile);
  int16_t calcdfrome(const EnginePath& pqfile, const EnginePath& efile, const EnginePath& dfile);
  int16_t findprime(int16_t bits, const EnginePath& primefile);

  // Told the candidates tested so far and the number expected; false asks the search to stop.
  using PrimeProgress = std::function<bool(uint64_t tested, uint64_t expected)>;
  // findprime that reports its progress and can be stopped: ENCRYPTDECRYPT_STOPPED when stopped.
  // `progress` is called on the calling thread, which waits while the engine's threads search.
  int16_t findprimeprogress(int16_t bits, const EnginePath& primefile,
                            const PrimeProgress& progress);
  // Ends the engine's run of appends and lets go of the files it holds. An engine without this
  // entry point holds nothing that needs letting go, so its absence is no failure.
  void releasefiles();
  // Why the calling thread's most recent engine call failed, in the engine's words: "" after a
  // success, and from an engine without the entry point. Asked on the thread that made the call
  // (each thread has its own); a worker asks only after provides("lastfailure") on the window's
  // thread.
  QString lastfailure();
  // The engine's version as major * 256 + minor; 0 for an engine that does not say.
  int16_t engineversion();

  // Why the most recent call above failed, as the engine said it on the thread that made the
  // call, or as the binding says it for a path it did not hand over; "" after a call that
  // succeeded, and where the engine does not say. Read on any thread once the call has returned.
  const QString& failureDescription() const { return failureDescription_; }
  // Why a path that is not encodable is not handed over.
  static QString notHandedOver(const QString& path);

  // Loads the library and finds the named entry points now, raising RuntimeFailure as a call
  // would. Long work calls it on the window's thread before its worker starts, so that the loader
  // (dlopen, dlsym) is only ever used from the window's thread.
  void resolve(std::initializer_list<const char*> names);
  // Whether the library has the entry point, which is then resolved. An answer is kept, so that
  // asking again (from a worker too) does not use the loader. Raises RuntimeFailure only when the
  // library cannot be loaded.
  bool provides(const char* name);

  // The library's file name on this system, e.g. "libencryptdecrypt.so".
  QString libraryFileName() const;
  // The system's library folder that the build installs the engine into, for instance
  // /usr/lib/x86_64-linux-gnu.
  static QString installedLibraryFolder();

 private:
  void* library();
  void* entryPoint(const char* name, void*& slot);
  void*& slotOf(const char* name);

  QString libraryName_;
  QString programFolder_;
  QString libraryFolder_;
  void* library_ = nullptr;
  void* encryptmsg_ = nullptr;
  void* putenter_ = nullptr;
  void* decryptmsg_ = nullptr;
  void* calcn_ = nullptr;
  void* calcdfrome_ = nullptr;
  void* findprime_ = nullptr;
  void* findprimeprogress_ = nullptr;
  void* releasefiles_ = nullptr;
  void* lastfailure_ = nullptr;
  void* engineversion_ = nullptr;
  QByteArrayList absent_;  // entry points that `provides` found missing
  QString failureDescription_;

  // false, with why noted, when a path is not encodable.
  bool handsOver(std::initializer_list<const EnginePath*> paths);
  // Notes the outcome of a call, failed or not, and returns its result.
  int16_t noted(int16_t result, bool failed);
};
