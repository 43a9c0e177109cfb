// Tests drive the system themselves.
#include <sys/stat.h>
