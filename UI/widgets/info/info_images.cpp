/*
 * Builds the Help icon from two compiled-in PNGs, after registering their resources once however
 * often it is called.
 */
#include "info/info_images.h"

#include <QtGlobal>

void registerInfoImages() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(info_images);
    return true;
  }();
  Q_UNUSED(registered);
}

QIcon helpIcon() {
  registerInfoImages();
  QIcon icon;
  icon.addFile(helpIcon32Path, QSize(32, 32));
  icon.addFile(helpIcon16Path, QSize(16, 16));
  return icon;
}
