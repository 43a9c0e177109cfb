#include "support/overlay_mount.h"

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "support/own_mount_table.h"

OverlayMount::OverlayMount(const QString& folder) : folder_(folder) {
  if (!ownMountTable()) {
    reason_ = QStringLiteral("an overlay mount needs root and a mount table of the test's own");
    return;
  }
  const QDir in(folder_);
  for (const char* name : {"lower", "upper", "work", "merged"}) {
    if (!in.mkpath(QString::fromLatin1(name))) {
      reason_ = QStringLiteral("the overlay's folders cannot be made in ") + folder_;
      return;
    }
  }
  const auto native = [&](const char* name) {
    return QFile::encodeName(in.filePath(QString::fromLatin1(name)));
  };
  const QByteArray options =
      "lowerdir=" + native("lower") + ",upperdir=" + native("upper") + ",workdir=" + native("work");
  if (::mount("overlay", native("merged").constData(), "overlay", 0, options.constData()) != 0) {
    reason_ = QStringLiteral("the kernel refuses an overlay mount here: ") +
              QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  mounted_ = true;
}

OverlayMount::~OverlayMount() {
  if (mounted_) ::umount2(QFile::encodeName(merged({})).constData(), MNT_DETACH);
}

QString OverlayMount::upper(const QString& name) const {
  return QDir(folder_).filePath(QStringLiteral("upper/") + name);
}

QString OverlayMount::merged(const QString& name) const {
  return QDir(folder_).filePath(QStringLiteral("merged/") + name);
}
