/*
 * Calls the engine's C functions through pointers looked up at run time. A wrapper that must have
 * its function gets the pointer from entryPoint, which loads the library on demand and throws when
 * something is missing; handsOver then turns away paths the 8-bit encoding cannot hold, and noted
 * stores or clears the failure text after the call. releasefiles, lastfailure and engineversion go
 * through provides instead and do without an absent function. Both ways fill the same slots, so a
 * name resolved ahead of time is later called without a search.
 */
#include "engine/engine_binding.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <system_error>

#include "engine/library_width.h"
#include "failures/runtime_failure.h"
#include "filechooser/file_system_names.h"
#include "os/libraries/shared_libraries.h"

// The round trip is the test: the 8-bit copy is decoded again and must equal the path, so a
// substituted character shows up as a difference. encodable_ reads eightBit_ and therefore has to
// stay declared after it.
EnginePath::EnginePath(const QString& path)
    : text_(path),
      eightBit_(path.toLocal8Bit()),
      encodable_(QString::fromLocal8Bit(eightBit_) == path) {}

QString EngineBinding::notHandedOver(const QString& path) {
  return QStringLiteral(
             "The path %1 cannot be handed to the engine: it holds a character that the system's "
             "8-bit encoding (the ANSI code page) lacks. Rename the file or its folder, or choose "
             "one whose name that encoding holds.")
      .arg(path);
}

// A path that is not encodable is refused as the engine refuses a wrong path, with the entry
// point's failure status.
bool EngineBinding::handsOver(std::initializer_list<const EnginePath*> paths) {
  // Stops at the first path that fails, so the description names that one even if several cannot
  // be converted.
  for (const EnginePath* path : paths) {
    if (!path->encodable()) {
      failureDescription_ = notHandedOver(path->text());
      return false;
    }
  }
  return true;
}

// The caller judges failure because the entry points differ: for encryptmsg and putenter it is
// ENCRYPTDECRYPT_FAILED alone, for decryptmsg anything outside 0 to 255, for the others anything
// but ENCRYPTDECRYPT_OK. It has to run straight after the engine call, on the same thread, before
// another call replaces the engine's reason.
int16_t EngineBinding::noted(int16_t result, bool failed) {
  if (failed) {
    failureDescription_ = lastfailure();
  } else if (!failureDescription_.isEmpty()) {
    failureDescription_.clear();
  }
  return result;
}

EngineBinding::EngineBinding(QString libraryName, QString programFolder, QString libraryFolder)
    : libraryName_(std::move(libraryName)),
      programFolder_(std::move(programFolder)),
      libraryFolder_(std::move(libraryFolder)) {}

QString EngineBinding::installedLibraryFolder() {
  return QStringLiteral(RSA_INSTALLED_LIBRARY_FOLDER);
}

// The slots point into the library, so no address taken from them may be used once this object is
// gone. library_ is still null if nothing ever needed the engine.
EngineBinding::~EngineBinding() {
  if (library_ != nullptr) engine::unloadLibrary(library_);
}

QString EngineBinding::libraryFileName() const {
  return QString::fromStdString(engine::libraryFileNames(libraryName_.toStdString()).back());
}

namespace {

QString nativeText(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(chooser::fromFsPath(path));
}

// Why the library `fileName` could not be loaded from `folders`: found nowhere, or found as
// `failedFile`, which the system's loader refused in `systemWords`.
QString notLoaded(const QString& fileName, const std::vector<std::filesystem::path>& folders,
                  const std::filesystem::path& failedFile, QString systemWords) {
  QString description = QStringLiteral("The engine library %1 could not be loaded").arg(fileName);
  // library() sets failedFile only after a load was refused, so an empty path means that no
  // regular file of a tried name turned up in any folder.
  if (failedFile.empty()) {
    QStringList searched;
    for (const std::filesystem::path& folder : folders) searched << nativeText(folder);
    return description + QStringLiteral(": it was not found in %1")
                             .arg(searched.isEmpty() ? QStringLiteral("the program's folder")
                                                     : searched.join(QStringLiteral(", ")));
  }
  // Windows' loader messages leave their inserts to the caller ("Bad EXE format for %1."): the
  // first is the file, any other is dropped.
  systemWords.replace(QStringLiteral("%1"), nativeText(failedFile));
  systemWords.remove(QRegularExpression(QStringLiteral("%[0-9]+")));
  description +=
      QStringLiteral(" from %1: %2").arg(nativeText(failedFile.parent_path()), systemWords);
  // The system's words may bring their own full stop, and another sentence can follow.
  if (!description.endsWith(u'.')) description += u'.';
  // A width of 0 means the header told nothing, and then nothing is added. A 32-bit file in a
  // 64-bit program gives 32 against 64 and adds the sentence.
  const int width = libraryFileWidth(chooser::fromFsPath(failedFile));
  if (width != 0 && width != programWidth) {
    description +=
        QStringLiteral(" It is a %1-bit engine; this %2-bit program needs the %2-bit one.")
            .arg(width)
            .arg(programWidth);
  }
  return description;
}

}  // namespace

void* EngineBinding::library() {
  if (library_ != nullptr) return library_;
  const QString fileName = libraryFileName();
  const std::vector<std::string> fileNames = engine::libraryFileNames(libraryName_.toStdString());
  std::vector<std::filesystem::path> folders;
  // A relative program folder would be looked up from the working folder.
  if (QDir::isAbsolutePath(programFolder_)) folders.push_back(chooser::toFsPath(programFolder_));
  // The order of this list decides which engine wins: all names are tried in one folder before the
  // next folder is looked at.
  for (const std::filesystem::path& folder :
       engine::systemLibraryFolders(chooser::toFsPath(libraryFolder_))) {
    folders.push_back(folder);
  }
  std::string lastError;
  std::filesystem::path failedFile;
  for (const std::filesystem::path& folder : folders) {
    for (const std::string& name : fileNames) {
      const std::filesystem::path candidate = folder / name;
      // With an error code, a folder that is missing or cannot be read counts as holding no file,
      // where the other overload would throw and end the search.
      std::error_code unreadable;
      if (!std::filesystem::is_regular_file(candidate, unreadable)) continue;
      library_ = engine::loadLibraryFile(candidate, lastError);
      if (library_ != nullptr) return library_;
      // A refused file does not end the search, as a later name or folder may still hold an engine
      // that loads. If none does, the last one refused is the one reported.
      failedFile = candidate;
    }
  }
  // library_ is still null here, so the next call searches again from the start and can succeed
  // once the engine is in place.
  throw RuntimeFailure(notLoaded(fileName, folders, failedFile, QString::fromLocal8Bit(lastError)));
}

// The slot comes by reference, so the address found is written straight into the member. A miss
// leaves it null and is not recorded in absent_, so the next call asks the loader again.
void* EngineBinding::entryPoint(const char* name, void*& slot) {
  if (slot != nullptr) return slot;
  void* handle = library();
  slot = engine::entryPointOf(handle, name);
  if (slot == nullptr) {
    throw RuntimeFailure(QStringLiteral("The engine library %1 has no entry point \"%2\"")
                             .arg(libraryFileName(), QString::fromLatin1(name)));
  }
  return slot;
}

// Returns the member itself, not its value, so that resolve and provides can fill it. A new entry
// point needs a row here besides its member, or asking for it by name throws.
void*& EngineBinding::slotOf(const char* name) {
  const std::pair<const char*, void**> known[] = {{"encryptmsg", &encryptmsg_},
                                                  {"putenter", &putenter_},
                                                  {"decryptmsg", &decryptmsg_},
                                                  {"calcn", &calcn_},
                                                  {"calcdfrome", &calcdfrome_},
                                                  {"findprime", &findprime_},
                                                  {"findprimeprogress", &findprimeprogress_},
                                                  {"releasefiles", &releasefiles_},
                                                  {"lastfailure", &lastfailure_},
                                                  {"engineversion", &engineversion_}};
  for (const auto& [entryName, slot] : known) {
    // Compares the characters, since == on two char pointers would compare addresses.
    if (std::strcmp(entryName, name) == 0) return *slot;
  }
  throw RuntimeFailure(
      QStringLiteral("No engine entry point is known as \"%1\"").arg(QString::fromLatin1(name)));
}

void EngineBinding::resolve(std::initializer_list<const char*> names) {
  // Throws at the first name that is missing; the names before it stay resolved.
  for (const char* name : names) entryPoint(name, slotOf(name));
  // So that a worker making the calls learns why one failed without the loader.
  provides("lastfailure");
}

bool EngineBinding::provides(const char* name) {
  void*& slot = slotOf(name);
  if (slot != nullptr) return true;
  if (absent_.contains(name)) return false;
  // If library() throws, nothing is noted as absent, so a later question is answered afresh once
  // the library loads.
  slot = engine::entryPointOf(library(), name);
  if (slot == nullptr) absent_.append(name);
  return slot != nullptr;
}

int16_t EngineBinding::encryptmsg(int16_t code, const EnginePath& efile, const EnginePath& nfile,
                                  const EnginePath& cipherfile) {
  // decltype only reads the declaration in encryptdecrypt.h for the signature, so the program does
  // not link against the function. The lookup comes before the path check: a missing engine throws
  // even when a path could not have been handed over.
  auto* call = reinterpret_cast<decltype(&::encryptmsg)>(entryPoint("encryptmsg", encryptmsg_));
  if (!handsOver({&efile, &nfile, &cipherfile})) return ENCRYPTDECRYPT_FAILED;
  const int16_t result = call(code, efile.bytes(), nfile.bytes(), cipherfile.bytes());
  return noted(result, result == ENCRYPTDECRYPT_FAILED);
}

int16_t EngineBinding::putenter(const EnginePath& cipherfile) {
  auto* call = reinterpret_cast<decltype(&::putenter)>(entryPoint("putenter", putenter_));
  if (!handsOver({&cipherfile})) return ENCRYPTDECRYPT_FAILED;
  const int16_t result = call(cipherfile.bytes());
  return noted(result, result == ENCRYPTDECRYPT_FAILED);
}

int16_t EngineBinding::decryptmsg(const QByteArray& token, const EnginePath& dfile,
                                  const EnginePath& nfile) {
  auto* call = reinterpret_cast<decltype(&::decryptmsg)>(entryPoint("decryptmsg", decryptmsg_));
  if (!handsOver({&dfile, &nfile})) return ENCRYPTDECRYPT_KEY_UNREADABLE;
  // The engine gets no length, so the token must end in a zero byte. A QByteArray laid over raw
  // data need not have one; this deep copy does.
  const QByteArray tokenCopy(token.constData(), token.size());
  const int16_t result = call(tokenCopy.constData(), dfile.bytes(), nfile.bytes());
  // Results from 0 to 255 are successes and clear the failure text; -1 or 256 would fetch the
  // engine's reason.
  return noted(result, result < 0 || result > 255);
}

int16_t EngineBinding::calcn(const EnginePath& pqfile, const EnginePath& nfile) {
  auto* call = reinterpret_cast<decltype(&::calcn)>(entryPoint("calcn", calcn_));
  if (!handsOver({&pqfile, &nfile})) return ENCRYPTDECRYPT_FAILED;
  const int16_t result = call(pqfile.bytes(), nfile.bytes());
  return noted(result, result != ENCRYPTDECRYPT_OK);
}

int16_t EngineBinding::calcdfrome(const EnginePath& pqfile, const EnginePath& efile,
                                  const EnginePath& dfile) {
  auto* call = reinterpret_cast<decltype(&::calcdfrome)>(entryPoint("calcdfrome", calcdfrome_));
  if (!handsOver({&pqfile, &efile, &dfile})) return ENCRYPTDECRYPT_FAILED;
  const int16_t result = call(pqfile.bytes(), efile.bytes(), dfile.bytes());
  return noted(result, result != ENCRYPTDECRYPT_OK);
}

int16_t EngineBinding::findprime(int16_t bits, const EnginePath& primefile) {
  auto* call = reinterpret_cast<decltype(&::findprime)>(entryPoint("findprime", findprime_));
  if (!handsOver({&primefile})) return ENCRYPTDECRYPT_FAILED;
  const int16_t result = call(bits, primefile.bytes());
  return noted(result, result != ENCRYPTDECRYPT_OK);
}

namespace {

// Bridges the engine's plain C callback to the std::function that context points to. The sense is
// reversed on the way: true, go on, becomes 0, and false becomes 1.
int ENCRYPTDECRYPT_CALL reportPrimeProgress(void* context, uint64_t tested, uint64_t expected) {
  const auto& progress = *static_cast<const EngineBinding::PrimeProgress*>(context);
  try {
    return progress(tested, expected) ? 0 : 1;
  } catch (...) {
    // Nothing may cross back into the engine; a failing report stops the search.
    return 1;
  }
}

}  // namespace

int16_t EngineBinding::findprimeprogress(int16_t bits, const EnginePath& primefile,
                                         const PrimeProgress& progress) {
  auto* call = reinterpret_cast<decltype(&::findprimeprogress)>(
      entryPoint("findprimeprogress", findprimeprogress_));
  if (!handsOver({&primefile})) return ENCRYPTDECRYPT_FAILED;
  // An empty function is passed as a null callback; calling it through the bridge would throw, be
  // caught there and stop the search at the first report. The const_cast only fits the untyped
  // context parameter, as the bridge reads the object as const again.
  const int16_t result = progress ? call(bits, primefile.bytes(), &reportPrimeProgress,
                                         const_cast<PrimeProgress*>(&progress))
                                  : call(bits, primefile.bytes(), nullptr, nullptr);
  // A stopped search is not ENCRYPTDECRYPT_OK either, so it too replaces the failure text with
  // what the engine says.
  return noted(result, result != ENCRYPTDECRYPT_OK);
}

void EngineBinding::releasefiles() {
  // The question itself loads the library if nothing has yet, and so can throw. The outcome is not
  // noted, so an earlier failure description stays as it was.
  if (!provides("releasefiles")) return;
  reinterpret_cast<decltype(&::releasefiles)>(releasefiles_)();
}

QString EngineBinding::lastfailure() {
  if (!provides("lastfailure")) return {};
  auto* call = reinterpret_cast<decltype(&::lastfailure)>(lastfailure_);
  QByteArray description(256, '\0');
  const int16_t length = call(description.data(), static_cast<int16_t>(description.size()));
  // A length equal to the buffer size leaves no room for the closing zero, so 255 fits in 256
  // bytes and 256 does not. A length of 300 grows the buffer to 301 and asks again.
  if (length >= description.size()) {
    // The size goes over as an int16_t, so it is held at 32767, where a length of 32767 plus one
    // would overflow.
    description.resize(std::min<qsizetype>(qsizetype{length} + 1, INT16_MAX));
    call(description.data(), static_cast<int16_t>(description.size()));
  }
  // Cuts off the zero padding, which would otherwise end up in the text; a negative length becomes
  // an empty description.
  description.resize(std::max<int16_t>(length, 0));
  return QString::fromLocal8Bit(description);
}

int16_t EngineBinding::engineversion() {
  // Like releasefiles, this bypasses noted, so asking for the version does not disturb the failure
  // description of an earlier call.
  if (!provides("engineversion")) return 0;
  return reinterpret_cast<decltype(&::engineversion)>(engineversion_)();
}
