#include "info/info_images.h"

#include <QtGlobal>

void registerInfoImages() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(info_images);
    return true;
  }();
  Q_UNUSED(registered);
}
