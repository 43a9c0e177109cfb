#pragma once
// The cipher tokens of a cipher file, read off the device block by block: neither a line nor the
// file is ever held whole, so a line of any length costs no more memory than its longest token.
// Lines end as the line reader's do (CR, or CR LF); a line feed that does not follow a carriage
// return is an ordinary character of a token. A token is the text up to the next "+", and may be
// empty.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "text/block_reader.h"

class QIODevice;

class CipherReader {
 public:
  enum class Item {
    token,      // the next token, followed by its "+"
    lineEnd,    // the end of a line, also of an empty line and of a last line without terminator
    strayText,  // text that no "+" follows before the line ends
    end         // the end of the device
  };

  // A token holds the decimal form of a number below n, which no key of this tool makes longer
  // than this; a longer one is not kept (see overlong()).
  static constexpr qsizetype longestToken = 32767;

  // `name` names the device in failure descriptions (the file's path as the user chose it).
  // `asOpened`, where given, is checked at the end of the device (see BlockReader).
  CipherReader(QIODevice& device, QString name, qsizetype blockSize = BlockReader::defaultBlockSize,
               const FileAsOpened* asOpened = nullptr);

  // The next item of the file. A read error raises RuntimeFailure.
  Item next();

  // The last token, without its "+"; valid until the next call. Empty for an overlong token.
  QByteArrayView token() const { return token_; }
  // Whether the last token or stray text had more than longestToken characters.
  bool overlong() const { return overlong_; }
  // Whether the last token or stray text holds a line feed.
  bool holdsLineFeed() const { return lineFeed_; }
  // Where the last token or stray text begins in its line, counted from 1.
  qint64 position() const { return start_; }
  // Bytes of the device taken by the items read so far.
  qint64 consumed() const { return blocks_.consumed(); }

 private:
  // Keeps `length` bytes from the block's position as part of the token being read.
  void keep(qsizetype length);

  BlockReader blocks_;

  QByteArray pending_;  // a token that runs across blocks
  QByteArrayView token_;
  bool overlong_ = false;
  bool lineFeed_ = false;
  qint64 start_ = 1;
  qint64 column_ = 0;         // characters of the current line read so far
  bool inLine_ = false;       // a line has begun and has not ended yet
  bool afterReturn_ = false;  // a CR ended the last line: a line feed next belongs to it
};
