#pragma once
// An overlay mount for the length of a scope: folders "lower", "upper" and "work" made in a
// test's folder, shown merged at its "merged". The run lock sees a file of the upper folder and
// the same file in the merged view as two files. Mounting needs root and a mount table of the
// test's own (own_mount_table.h): `mounted()` is false elsewhere, and `reason()` says why.

#include <QString>

class OverlayMount {
 public:
  explicit OverlayMount(const QString& folder);
  OverlayMount(const OverlayMount&) = delete;
  OverlayMount& operator=(const OverlayMount&) = delete;
  ~OverlayMount();

  bool mounted() const { return mounted_; }
  const QString& reason() const { return reason_; }
  // Paths of `name` in the upper folder and in the merged view.
  QString upper(const QString& name) const;
  QString merged(const QString& name) const;

 private:
  QString folder_;
  bool mounted_ = false;
  QString reason_;
};
