"""A Python caller of the installed library, as multiprocessing uses it: the test of what the
engine does in a child made by fork (caller_process_test.cpp).

    python3 fork_client.py LIBRARY FOLDER rekeyed|replaced

FOLDER holds e.txt (17), d.txt (2753), n.txt (3233) and e19.txt (19). A token is written, a
child of the "fork" start method decrypts while the parent's e file is renamed over (rekeyed), or
its cipher file moved away within a line and another put at its path (replaced); then the
parent's next calls. One "name result" line per call on standard output."""

import ctypes
import multiprocessing
import os
import sys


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


def child(library, folder, ready, answer):
    engine = load(library)
    ready.wait()
    answer.put(engine.decryptmsg(b"2790", os.path.join(folder, "d.txt").encode(),
                                 os.path.join(folder, "n.txt").encode()))


def main():
    library, folder, case = sys.argv[1:4]
    engine = load(library)
    e = os.path.join(folder, "e.txt").encode()
    n = os.path.join(folder, "n.txt").encode()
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


if __name__ == "__main__":
    main()
