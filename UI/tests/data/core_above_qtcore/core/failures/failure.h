#include <QtCore/QString>
#include "widgets/display/view.h"
