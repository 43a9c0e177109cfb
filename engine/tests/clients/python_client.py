"""A Python caller of the installed library through ctypes: the tests of what the engine does at
its caller's exit and in a child made by fork as multiprocessing makes it (caller_process_test.cpp).

    python3 python_client.py LIBRARY FOLDER worker-then-exit N
    python3 python_client.py LIBRARY FOLDER exit-during-calls
    python3 python_client.py LIBRARY FOLDER rekeyed|replaced

worker-then-exit: a worker thread writes one line to each of N cipher files, tells main, and main
returns at once; exit-during-calls: main returns while a worker appends in a loop (ctypes lets go
of the interpreter's lock during each call, so the call goes on while the interpreter ends).
rekeyed, replaced: a token is written, a child of the "fork" start method decrypts while the
parent's e file is renamed over (rekeyed), or its cipher file moved away within a line and another
put at its path (replaced); then the parent's next calls.

FOLDER holds e.txt (17), d.txt (2753), n.txt (3233) and e19.txt (19). One "name result" line per
call on standard output."""

import ctypes
import multiprocessing
import os
import sys
import threading


def load(library):
    engine = ctypes.CDLL(library)
    engine.encryptmsg.argtypes = [ctypes.c_int16, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
    engine.encryptmsg.restype = ctypes.c_int16
    engine.putenter.argtypes = [ctypes.c_char_p]
    engine.putenter.restype = ctypes.c_int16
    engine.decryptmsg.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
    engine.decryptmsg.restype = ctypes.c_int16
    engine.releasefiles.argtypes = []
    engine.releasefiles.restype = ctypes.c_int16
    return engine


def key_paths(folder):
    return os.path.join(folder, "e.txt").encode(), os.path.join(folder, "n.txt").encode()


def one_line_each(engine, folder, count, told):
    e, n = key_paths(folder)
    for index in range(count):
        cipher = os.path.join(folder, "cipher%d.txt" % index).encode()
        if engine.encryptmsg(ord("a"), e, n, cipher) != 0 or engine.putenter(cipher) != 0:
            print("line", index, "failed", flush=True)
    told.set()


def append_forever(engine, folder, told):
    e, n = key_paths(folder)
    cipher = os.path.join(folder, "cipher.txt").encode()
    while True:
        if engine.encryptmsg(ord("a"), e, n, cipher) == 0:
            told.set()
        engine.putenter(cipher)


def exit_with_worker(engine, folder, work, *arguments):
    """Main returns once the worker has told it, the worker ending or still in its calls: a daemon
    thread, which the interpreter does not wait for, as a C program's main does not."""
    told = threading.Event()
    threading.Thread(target=work, args=(engine, folder) + arguments + (told,), daemon=True).start()
    told.wait()


def child(library, folder, ready, answer):
    engine = load(library)
    ready.wait()
    answer.put(engine.decryptmsg(b"2790", os.path.join(folder, "d.txt").encode(),
                                 os.path.join(folder, "n.txt").encode()))


def forked(library, engine, folder, case):
    e, n = key_paths(folder)
    cipher = os.path.join(folder, "cipher.txt")
    if case == "replaced":
        print("releasefiles", engine.releasefiles())
    print("encryptmsg", engine.encryptmsg(ord("a"), e, n, cipher.encode()))
    if case == "replaced":
        # The run's second append finds the file that its first created, and watches it.
        print("encryptmsg", engine.encryptmsg(ord("a"), e, n, cipher.encode()))
    if case == "rekeyed":
        print("putenter", engine.putenter(cipher.encode()))
    forking = multiprocessing.get_context("fork")
    ready = forking.Event()
    answer = forking.Queue()
    process = forking.Process(target=child, args=(library, folder, ready, answer))
    process.start()
    if case == "rekeyed":
        os.rename(os.path.join(folder, "e19.txt"), os.path.join(folder, "e.txt"))
    else:
        os.rename(cipher, os.path.join(folder, "moved.txt"))
        open(cipher, "w").close()
    ready.set()
    print("child-decryptmsg", answer.get())
    process.join()
    print("child-status", process.exitcode)
    print("after-encryptmsg", engine.encryptmsg(ord("b"), e, n, cipher.encode()))
    print("after-putenter", engine.putenter(cipher.encode()))
    sys.stdout.flush()


def main():
    library, folder, case = sys.argv[1:4]
    engine = load(library)
    if case == "worker-then-exit":
        exit_with_worker(engine, folder, one_line_each, int(sys.argv[4]))
    elif case == "exit-during-calls":
        exit_with_worker(engine, folder, append_forever)
    else:
        forked(library, engine, folder, case)


if __name__ == "__main__":
    main()
