#include <QFileInfo>
#include <QtGui/QPainter>
#include "failures/failure.h"
