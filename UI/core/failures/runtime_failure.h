#pragma once
// A run-time failure: what failed, with the path or value concerned. The error trap of a command
// catches it and shows the description under the command's title.

#include <QString>
#include <stdexcept>

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(const QString& description)
      : std::runtime_error(description.toStdString()), description_(description) {}
  const QString& description() const { return description_; }

 private:
  QString description_;
};
