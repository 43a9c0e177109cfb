#include "startup/program_icon.h"

// The resources live in a static library, whose registration the linker would otherwise drop.
// Outside any namespace, as the registration function it names is.
static void registerProgramIcon() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(program_icon);
    return true;
  }();
  Q_UNUSED(registered);
}

QIcon builtInProgramIcon() {
  registerProgramIcon();
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/startup/icons/rsa-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

QIcon programIcon(const QString& themeName) {
  return QIcon::fromTheme(themeName, builtInProgramIcon());
}
