#include "bench_files.h"

#include <QFile>
#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>

QByteArray sampleText(qsizetype size, const QByteArray& lineEnd) {
  static const std::array<const char*, 24> words = {
      "the",   "key", "of",       "a",     "message", "prime", "modulus", "is",
      "and",   "to",  "encrypt,", "every", "letter",  "one",   "at",      "time.",
      "Alice", "Bob", "café",     "naïve", "number",  "d",     "e",       "n;"};
  QByteArray text;
  text.reserve(size + 80);
  QByteArray line;
  unsigned state = 12345;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    line += words[(state >> 16) % words.size()];
    if (line.size() > 64) {
      text += line + lineEnd;
      line.clear();
    } else {
      line += ' ';
    }
  }
  return text;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read " + path.toStdString());
  }
  return file.readAll();
}

QString copyKeyFile(const QString& folder, const char* name) {
  QString target = folder + u'/' + QString::fromLatin1(name);
  QFile::remove(target);
  if (!QFile::copy(QStringLiteral(UI_BENCH_DATA "/") + QString::fromLatin1(name), target)) {
    throw std::runtime_error("cannot copy the key file " + std::string(name));
  }
  std::filesystem::last_write_time(
      QFile::encodeName(target).toStdString(),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  return target;
}

RunFolder::RunFolder() {
  if (!folder.isValid()) throw std::runtime_error("no temporary folder");
  e = copyKeyFile(folder.path(), "e.txt");
  d = copyKeyFile(folder.path(), "d.txt");
  n = copyKeyFile(folder.path(), "n.txt");
  plain = folder.filePath(QStringLiteral("plain.txt"));
  cipher = folder.filePath(QStringLiteral("cipher.txt"));
  decrypted = folder.filePath(QStringLiteral("decrypted.txt"));
}
