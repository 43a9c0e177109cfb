#pragma once
// A run-time failure: what failed, with the path or value concerned, and where another party (the
// engine) said why, its cause. The error trap of a command catches it and shows the description
// under the command's title, with the cause under the description.

#include <QString>
#include <stdexcept>
#include <utility>

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(const QString& description, QString cause = QString())
      : std::runtime_error(description.toStdString()),
        description_(description),
        cause_(std::move(cause)) {}
  const QString& description() const { return description_; }
  // "" where nobody said more.
  const QString& cause() const { return cause_; }

 private:
  QString description_;
  QString cause_;
};
