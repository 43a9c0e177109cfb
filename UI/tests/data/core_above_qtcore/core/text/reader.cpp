#include "text/reader.h"
#include "display/view.h"
