#include <QString>
#include <QWidget>
#include <vector>
