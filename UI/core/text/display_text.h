#pragma once
// How the decrypted bytes are shown on screen: as UTF-8 where they form valid UTF-8, and each
// byte that does not as its Windows-1252 character. The file itself always keeps the bytes.

#include <QByteArrayView>
#include <QString>

// Each valid sequence is decoded on its own, so text cut between two sequences decodes, piece by
// piece, as the whole would.
QString displayText(QByteArrayView bytes);
