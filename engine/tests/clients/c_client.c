/* A program in C that calls the installed library as other programs do, for the tests of what
 * the engine does at its caller's exit and in a child made by fork (caller_process_test.cpp):
 *   engine_c_client worker-then-exit N FOLDER  a worker writes one line to each of N cipher
 *                                              files, tells main, and main returns at once
 *   engine_c_client exit-during-calls FOLDER   main returns while a worker appends in a loop
 *   engine_c_client fork-rekeyed FOLDER        after a token, a child decrypts while the e file
 *                                              is renamed over; then the parent's next token
 *   engine_c_client fork-replaced FOLDER       the same, with the cipher file moved away and
 *                                              another put at its path within a line
 * FOLDER holds e.txt (17), d.txt (2753), n.txt (3233) and e19.txt (19). The results go to
 * standard output, one "name result" line per call. Exit status 0 when main returned. */

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "encryptdecrypt.h"

static const char* folder;
static long fileCount;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t told = PTHREAD_COND_INITIALIZER;
static int done;

static void pathIn(char* path, size_t size, const char* name) {
  snprintf(path, size, "%s/%s", folder, name);
}

static void tellMain(void) {
  pthread_mutex_lock(&lock);
  done = 1;
  pthread_cond_signal(&told);
  pthread_mutex_unlock(&lock);
}

static void waitForWorker(void) {
  pthread_mutex_lock(&lock);
  while (!done) pthread_cond_wait(&told, &lock);
  pthread_mutex_unlock(&lock);
}

static void* oneLineEach(void* unused) {
  char e[4096], n[4096], cipher[4096];
  (void)unused;
  pathIn(e, sizeof e, "e.txt");
  pathIn(n, sizeof n, "n.txt");
  for (long index = 0; index < fileCount; ++index) {
    char name[64];
    snprintf(name, sizeof name, "cipher%ld.txt", index);
    pathIn(cipher, sizeof cipher, name);
    if (encryptmsg('a', e, n, cipher) != 0 || putenter(cipher) != 0) {
      printf("line %ld failed\n", index);
      fflush(stdout);
    }
  }
  tellMain();
  return NULL;
}

static void* appendForever(void* unused) {
  char e[4096], n[4096], cipher[4096];
  (void)unused;
  pathIn(e, sizeof e, "e.txt");
  pathIn(n, sizeof n, "n.txt");
  pathIn(cipher, sizeof cipher, "cipher.txt");
  for (;;) {
    if (encryptmsg('a', e, n, cipher) == 0) tellMain();
    putenter(cipher);
  }
  return NULL;
}

/* Forks; the child waits until the parent has changed its files, decrypts one token, and ends.
 * The parent waits for it. */
static void childDecryptsAfter(void (*change)(void)) {
  int ready[2];
  char d[4096], n[4096];
  if (pipe(ready) != 0) exit(2);
  pathIn(d, sizeof d, "d.txt");
  pathIn(n, sizeof n, "n.txt");
  const pid_t child = fork();
  if (child < 0) exit(2);
  if (child == 0) {
    char byte = 0;
    close(ready[1]);
    if (read(ready[0], &byte, 1) != 1) _exit(3);
    printf("child-decryptmsg %d\n", decryptmsg("2790", d, n));
    fflush(stdout);
    _exit(0);
  }
  close(ready[0]);
  change();
  if (write(ready[1], "x", 1) != 1) exit(2);
  close(ready[1]);
  int status = 0;
  waitpid(child, &status, 0);
  printf("child-status %d\n", status);
}

static void renameOverE(void) {
  char e[4096], e19[4096];
  pathIn(e, sizeof e, "e.txt");
  pathIn(e19, sizeof e19, "e19.txt");
  if (rename(e19, e) != 0) exit(2);
}

static void replaceCipher(void) {
  char cipher[4096], moved[4096];
  pathIn(cipher, sizeof cipher, "cipher.txt");
  pathIn(moved, sizeof moved, "moved.txt");
  if (rename(cipher, moved) != 0) exit(2);
  FILE* other = fopen(cipher, "w");
  if (other == NULL) exit(2);
  fclose(other);
}

static int forked(int replaced) {
  char e[4096], n[4096], cipher[4096];
  pathIn(e, sizeof e, "e.txt");
  pathIn(n, sizeof n, "n.txt");
  pathIn(cipher, sizeof cipher, "cipher.txt");
  if (replaced) printf("releasefiles %d\n", releasefiles());
  printf("encryptmsg %d\n", encryptmsg('a', e, n, cipher));
  /* The run's second append finds the file that its first created, and watches it. */
  if (replaced) printf("encryptmsg %d\n", encryptmsg('a', e, n, cipher));
  if (!replaced) printf("putenter %d\n", putenter(cipher));
  fflush(stdout);
  childDecryptsAfter(replaced ? replaceCipher : renameOverE);
  printf("after-encryptmsg %d\n", encryptmsg('b', e, n, cipher));
  printf("after-putenter %d\n", putenter(cipher));
  return 0;
}

int main(int argc, char** argv) {
  pthread_t worker;
  if (argc == 4 && strcmp(argv[1], "worker-then-exit") == 0) {
    fileCount = atol(argv[2]);
    folder = argv[3];
    if (pthread_create(&worker, NULL, oneLineEach, NULL) != 0) return 2;
    waitForWorker();
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "exit-during-calls") == 0) {
    folder = argv[2];
    if (pthread_create(&worker, NULL, appendForever, NULL) != 0) return 2;
    waitForWorker();
    return 0;
  }
  if (argc == 3 &&
      (strcmp(argv[1], "fork-rekeyed") == 0 || strcmp(argv[1], "fork-replaced") == 0)) {
    folder = argv[2];
    setvbuf(stdout, NULL, _IOLBF, 0);
    return forked(strcmp(argv[1], "fork-replaced") == 0);
  }
  fprintf(stderr,
          "usage: engine_c_client worker-then-exit N FOLDER | exit-during-calls FOLDER |"
          " fork-rekeyed FOLDER | fork-replaced FOLDER\n");
  return 2;
}
