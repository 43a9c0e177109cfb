// A system question in the program's core.
#ifdef Q_OS_WIN
int onWindows = 1;
#endif
