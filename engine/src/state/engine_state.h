#pragma once
// Everything the engine keeps from one call to the next, owned by one object. The members are
// declared in the order of their lifetimes: each may use the ones above it, and goes before them.

#include "cipherfile/cipher_file_appender.h"
#include "keyfiles/key_file_cache.h"
#include "os/notices/path_watcher.h"
#include "os/processes/thread_values.h"
#include "paths/native_paths.h"
#include "rsa/decryption.h"
#include "rsa/encryption.h"

namespace engine {

class EngineState {
 public:
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // The state that the entry points share, made at the first call and kept to the process's end.
  static EngineState& shared();
  ~EngineState() = delete;

  // What an entry point holds for the length of its call; see exports/guard.h.
  class Call {
   public:
    explicit Call(EngineState& state);

   private:
    const PathWatcher::CallScope notices_;
  };

  // Ends the calling thread's runs of appends to cipher files, closing what they hold, and
  // removes the watches of key files.
  void releaseFiles();

  NativePaths& paths() { return paths_; }
  KeyFileCache& keyFiles() { return keyFiles_; }
  // The calling thread's own: runs belong to the thread that makes their appends.
  CipherFileAppender& cipherFiles();
  Encryptor& encryptor() { return encryptor_; }
  Decryptor& decryptor() { return decryptor_; }

 private:
  EngineState();

  PathWatcher watcher_;  // first: the cache and the appenders hold watches of it
  NativePaths paths_;
  KeyFileCache keyFiles_;
  Encryptor encryptor_;
  Decryptor decryptor_;
  ThreadValues appenders_;  // each thread's CipherFileAppender
};

}  // namespace engine
