#pragma once
// The textbook RSA key that the tests encrypt and decrypt with: p = 61, q = 53, e = 17, d = 2753,
// n = 3233, and its key files as the user writes them.

#include <QByteArray>
#include <QString>

namespace textbook {

inline constexpr unsigned long e = 17;
inline constexpr unsigned long d = 2753;
inline constexpr unsigned long n = 3233;

// The content of each key file: p and q on lines of their own, or one number.
inline const QByteArray pqFile = "61\n53\n";
inline const QByteArray eFile = "17\n";
inline const QByteArray dFile = "2753\n";
inline const QByteArray nFile = "3233\n";

// Writes the key files pq.txt, e.txt, d.txt and n.txt into `folder`.
void writeKeyFiles(const QString& folder);

}  // namespace textbook
