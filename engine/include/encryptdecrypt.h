/* The RSA engine: every big-integer operation of the tool, behind six entry points (and four more
 * for callers that can use them). This header is its whole contract.
 *
 * Calls. Numbers are 16-bit signed integers passed by value; texts are zero-terminated 8-bit
 * strings (UTF-8 paths outside Windows) that the engine only reads, during the call. No entry
 * point throws, aborts or ends the process: every problem is a failure result, a null argument
 * included. Every entry point may be called from several threads at once.
 *
 * Paths. "\" and "/" both separate folders. A path that begins with a drive letter and a colon
 * names a drive (elsewhere than on Windows; see "On Windows"): "c:" is the root of the file system
 * ("c:\home\ann\e.txt" is /home/ann/e.txt); "d:" to "z:" are the removable volumes mounted below
 * /media, /run/media and /mnt, each with a letter that follows from its mount point alone (mounted
 * beside a volume whose mount point sorts first and wants the same letter, it takes the next free
 * one), read again at every call while the mount table changes; "a:" is a floppy drive's. Any other
 * path, one whose letter names no drive too, is native, relative to the working folder where it is
 * relative.
 *
 * Key files. Non-negative integers, one per line, in decimal or as "0x" hexadecimal. Blanks
 * (space, tab, CR, VT, FF) around a number, blank lines and a final line break are accepted, and
 * so is a UTF-8 byte-order mark at the very start of the file (Notepad writes one);
 * anything else is a failure, never a guess: letters, a sign, two numbers on a line, no number,
 * more numbers than the file's role takes (e, d and n files one, a p,q file two: p, then q), a
 * number of more than 65536 bits, a file larger than 1 MiB, a path that is not a regular file.
 * Files are read afresh whenever they changed since the last call in any way the system shows
 * (writes, renames, mounts over a folder, permissions); see "Known limits".
 *
 * Files written. n, d and prime files hold the number in decimal and a line break. Each is
 * written whole to a new file in the same folder and renamed into place, so that a failure or a
 * kill never leaves half a key: the old file is replaced, not rewritten (other hard links to it
 * keep the old number), and a path that is a symbolic link is written through to its target
 * where the system would follow that link for the caller: under Linux's fs.protected_symlinks a
 * link in a sticky folder that everyone may write to (/tmp) is followed only where it is the
 * caller's own or the folder owner's; another's fails the call, writing nothing. n
 * files are created with mode 0666, d files and primes 0600, both less the umask. calcn and
 * calcdfrome fail, writing nothing, when the output file is one of their input files, and
 * encryptmsg when its cipher file is its e or n file (a link counts as the file it leads to).
 * The cipher file is appended to, never replaced: created with mode 0666 less the umask where a
 * run's first append finds none, written through a symbolic link that the system follows.
 *
 * Runs of appends. encryptmsg appends a token and "+", putenter a line break (CR LF), each with
 * one write, so that what was appended before a failure is on disk; a write that fails or is cut
 * short is undone to the last whole token or line break. Appends come in runs, and a run belongs
 * to the thread that makes it. A run of a path begins at the thread's first append to it (or its
 * first after releasefiles) and is kept, for every path the thread writes, until releasefiles or
 * the thread's end (paths are told apart by their text: one file under two spellings is two
 * runs, which fail each other). Within a run the path, resolved again at each call, must still
 * name the run's file at the size the run left it; where it names another file, or none (the
 * file deleted, renamed, replaced, a drive letter that now stands for another volume), or the
 * file has another size (cut short, written by someone else), the append fails and writes
 * nothing, and so does every later one of the run while that holds. Only a run's first append
 * creates a file. The tokens of a run are made with one key: a token whose e or n file now holds
 * other numbers than at the run's first token (rewritten, or the path naming another file) fails.
 * A file found empty is the one case that depends on the caller:
 *  - A thread that has called releasefiles says when its runs end: for it an emptied file fails
 *    the run like any other change. Call releasefiles before a run's first append and after its
 *    last.
 *  - A thread that never has knows only the six entry points and begins each run by emptying or
 *    creating the file: for it a file found empty at the path (truncated, or deleted and created
 *    empty) begins a new run. Such a caller cannot be told from someone else emptying its file.
 * Two threads appending to one file each see the other's appends as a change, and fail.
 *
 * Held between calls. Within a line a thread's cipher files stay open, from encryptmsg to the
 * next putenter (which closes it), releasefiles or the thread's end; between lines nothing of them
 * is held. Key files are opened and closed within each call. For the life of the process the
 * engine holds one inotify instance, /proc/self/mountinfo and an epoll set over both, and keeps
 * inotify watches on the paths of the key files it has read and of the cipher files of its runs
 * (watches never keep a volume from being unmounted). So a volume can be unmounted once a line
 * has ended. What a thread keeps is bounded: the records of 1024 runs (each with its watch) and
 * 64 open cipher files, the least recently appended to let go first. A file let go is opened
 * again at its run's next append, under the same checks; a run let go has ended, and from then
 * on, until releasefiles, that thread begins a run only on an empty file or where there is none
 * (it cannot tell a file of a run let go from another). A child made by fork opens its own
 * inotify instance, mount table and epoll set at its first call and checks again every file that
 * it knew of before the fork. Nothing the engine keeps is destroyed when the process exits: a
 * thread may be in a call, or end, while the process runs its exit handlers, and main may return
 * at any time. For the same reason the library, once loaded, stays loaded: on Linux dlclose leaves
 * it mapped.
 *
 * Threads. findprime, findprimeprogress and calcdfrome (which proves p and q prime) search on as
 * many threads as the process may use processors; all have ended when the call returns. No other
 * call starts a thread, and the engine runs none between calls. Where no thread can be started,
 * calcdfrome goes on with the threads it has, and a search starts again with half as many, down
 * to the calling thread alone (which then searches with no progress calls until it is done); no
 * call ends the process.
 *
 * Memory. When memory runs out the call returns its failure result. Where GMP still has its own
 * memory functions at the engine's first call, the engine sets functions that raise an exception
 * for the call to turn into its result (GMP's own would end the process; GMP itself leaves what
 * follows such an exception undefined, and here it unwinds out of GMP with the engine's numbers
 * untouched); a program that set its own before keeps them, and gets what they do. The GMP work
 * space of an operation cut short that way is lost. Out of reach: memory that the kernel grants
 * but cannot supply when first touched (the process is then killed by the kernel), and the stack.
 *
 * On Windows. Drive letters are the system's own, with none of the mapping above ("c:" is drive
 * C), and "\" and "/" both separate folders. Paths are taken in the ANSI code page (what
 * CP_ACP names, Windows-1252 in Western Europe) and converted to UTF-16 for the system's wide
 * calls. A name with a character outside that code page cannot reach the engine: the caller's
 * conversion turns it into another character, "?" or a look-alike that names another file. A name
 * that holds "?" (but in the "\\?\" or "\\.\" that begins a path in the system's own syntax) is
 * no file's: the call fails before it looks at any file, and lastfailure says that the name holds
 * a character outside the code page. A look-alike cannot be told from a name meant so: a caller
 * with names outside the code page refuses them before the call. d files and primes are created
 * with an access list that gives their owner (the user the process runs as) full access and
 * nobody else any, none inherited from the folder; n files take the folder's. Key files are written
 * whole to a new file in the same folder and put in place with MoveFileEx (replacing, written
 * through), so a reader sees the old file or the new one. Written key files end with a line feed
 * alone (LF), as elsewhere; the cipher file's line breaks are CR LF. Between calls the engine holds
 * within a line a thread's cipher files open, and, in place of inotify, a handle on each folder
 * along the paths of the key files it has read and of the cipher files of its runs (within the
 * bounds of "Held between calls"), read for change notices (ReadDirectoryChangesW) on one
 * completion port while a watch needs it. Such handles are held on the machine's fixed disks only:
 * the files of a removable, network or other volume are checked by their status at every call, so
 * that between lines nothing the engine holds keeps a drive from being taken out. Every handle the
 * engine holds lets others read, write, delete and rename, so that none keeps a file in its place.
 * The system's reason in a description is its own message, in its own language and the ANSI code
 * page, on one line.
 *
 * Known limits. A writer that had a key file mapped for writing, with pages it had already
 * written, before the engine first read it may change those pages with no sign the engine sees, on
 * every file system: such writes raise no notice and move the file's times only when the system
 * writes the pages back (on tmpfs never), and while its watch of the file holds the engine goes on
 * with the numbers it read, even once the times have moved. A SIGKILL during an append can leave
 * part of a token at the end of the cipher file where the kernel cuts the write at a page
 * boundary; only the kernel could prevent that. */
#ifndef ENCRYPTDECRYPT_H
#define ENCRYPTDECRYPT_H

#include <stdint.h>

#if defined(_WIN32)
#define ENCRYPTDECRYPT_CALL __stdcall
#if defined(ENCRYPTDECRYPT_BUILDING)
#define ENCRYPTDECRYPT_API __declspec(dllexport)
#else
#define ENCRYPTDECRYPT_API __declspec(dllimport)
#endif
#else
#define ENCRYPTDECRYPT_CALL
#define ENCRYPTDECRYPT_API __attribute__((visibility("default")))
#endif

/* Results. encryptmsg and putenter return 0 on success and fail with 1; calcn, calcdfrome,
 * findprime and findprimeprogress succeed with 0 and fail with any other value (1). */
#define ENCRYPTDECRYPT_FAILED 1
#define ENCRYPTDECRYPT_OK 0
/* decryptmsg: a key file that cannot be read or parsed. */
#define ENCRYPTDECRYPT_KEY_UNREADABLE (-1)
/* decryptmsg: the token is not a decimal number below n. */
#define ENCRYPTDECRYPT_BAD_TOKEN 256
/* decryptmsg: the token decrypts to a number above 255 (a key that does not match the file). */
#define ENCRYPTDECRYPT_NOT_A_CHARACTER 257
/* findprimeprogress: the progress callback asked the search to stop; nothing was written. */
#define ENCRYPTDECRYPT_STOPPED 2

#ifdef __cplusplus
extern "C" {
#endif

/* Appends the cipher token of `code` under (e, n), the decimal form of code^e mod n, and a "+" to
 * `cipherfile` (see "Runs of appends"). Fails when a key file cannot be read or parsed, e is
 * below 1 or n below 2, `code` is not in 0 to n-1 (it could never be decrypted), the key is not
 * the run's, the cipher file is one of the key files, or the append fails. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL encryptmsg(int16_t code, const char* efile,
                                                          const char* nfile,
                                                          const char* cipherfile);
/* Appends a line break (CR LF) to `cipherfile` and closes it until the next append. Fails when
 * the append fails. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL putenter(const char* cipherfile);
/* The character code 0 to 255 that `token` (without its "+") decrypts to under (d, n). Returns
 * ENCRYPTDECRYPT_KEY_UNREADABLE when a key file cannot be read or parsed or d is below 1 or n
 * below 2; ENCRYPTDECRYPT_BAD_TOKEN when the token is not the decimal form of a number below n
 * (no sign, blanks or leading zeros); ENCRYPTDECRYPT_NOT_A_CHARACTER when it decrypts to a number
 * above 255 (a key that does not match the file). */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL decryptmsg(const char* token, const char* dfile,
                                                          const char* nfile);
/* Reads p and q and writes n = p*q. Fails when the p,q file cannot be read or does not hold two
 * numbers, n would have more than 65536 bits, the n file is the p,q file, or it cannot be
 * written. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcn(const char* pqfile, const char* nfile);
/* Reads p, q and e and writes d, the inverse of e modulo (p-1)(q-1) (p = 61, q = 53, e = 17 give
 * d = 2753). Fails when a file cannot be read or parsed, p or q is not prime, p = q, e is not
 * between 1 and (p-1)(q-1) exclusive, e shares a factor with (p-1)(q-1), the d file is the p,q
 * or the e file, or it cannot be written. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcdfrome(const char* pqfile, const char* efile,
                                                          const char* dfile);
/* Writes a prime of exactly `bits` bits (its top bit set; 2 gives 2 or 3), drawn from the
 * system's cryptographic random source and proved probable by Baillie-PSW and Miller-Rabin rounds
 * with random bases. Fails for `bits` below 2, a folder that cannot take a new file, or a write
 * that fails. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL findprime(int16_t bits, const char* primefile);

/* Beyond the six: for callers that can show a long search and stop it, that know when a run of
 * appends to a cipher file is over, and that show why a call failed. A caller that loads the
 * library at run time finds each by name; engineversion tells which it may expect. */

/* Told how far a prime search has got: the candidates fully tested so far and the number expected
 * for this size. Called at least once a second, on the thread that called findprimeprogress
 * (which waits while the searching threads work); a non-zero result asks the search to stop. */
typedef int(ENCRYPTDECRYPT_CALL* encryptdecrypt_progress)(void* context, uint64_t tested,
                                                          uint64_t expected);
/* findprime with a progress callback (which may be null). Returns ENCRYPTDECRYPT_STOPPED, with
 * nothing written, when the callback asked to stop. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL findprimeprogress(int16_t bits,
                                                                 const char* primefile,
                                                                 encryptdecrypt_progress progress,
                                                                 void* context);
/* Ends the calling thread's runs of appends (see "Runs of appends"), closing its cipher files,
 * and from then on has an emptied file fail that thread's runs. Removes the engine's watches of
 * key files; other threads' runs go on. Returns 0. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL releasefiles(void);
/* Why the calling thread's most recent call of another entry point failed: copies its description
 * into `buffer`, at most `size` - 1 bytes and a terminating zero (nothing where `buffer` is null
 * or `size` is 0 or less), and returns the description's full length in bytes, so that a caller
 * whose buffer was too small can call again with a larger one. The description is "" after a
 * call that succeeded, and before any call; it is one English sentence without a line break, its
 * own words in ASCII, its paths as the caller spelt them (in the caller's 8-bit encoding), naming
 * what failed and why: a key file that cannot be read and the system's reason, the line and the
 * text of a key file that is not a number, a number too large, n below 2 or e below 1, a character
 * code not below n (with both values), a cipher file changed within its run and how, a key that is
 * not the run's, an output that is one of the inputs, p or q not prime, p = q, e sharing a factor
 * with (p-1)(q-1), a prime of fewer than 2 bits, memory or threads that ran out. A failure the
 * engine cannot say more about may leave it "". Each thread has its own; lastfailure itself
 * changes nothing. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL lastfailure(char* buffer, int16_t size);
/* The library's version as major * 256 + minor: 256 (1.0) and later have every entry point of
 * this header. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL engineversion(void);

#ifdef __cplusplus
}
#endif

#endif
