/*
 * Tests how cipher text is split into its "+"-ended tokens, both for a whole line in memory and
 * for a reader that takes its input in blocks. Table rows pair input bytes with the expected
 * result. For the reader, everything it reports is turned into a list of short strings, so one
 * comparison covers kind, position and order. The streaming cases run at several block sizes, and
 * the result must not depend on where a block ends. Positions count from 1, which leaves 0 free to
 * mean that no text lacks its "+".
 */
#include <QBuffer>
#include <QTest>

#include "support/cipher_line.h"
#include "support/split_text.h"
#include "text/cipher_reader.h"

namespace {

// Every item the reader gives for `bytes`, as text: "65@1" a token and its position, "LF" marks
// a line feed in it, "long@1" an overlong token, "stray@4" text without a "+" after it, "|" a
// line end.
QStringList itemsOf(const QByteArray& bytes, qsizetype blockSize) {
  QByteArray copy = bytes;
  // QBuffer needs a non-const array that outlives it, hence the copy. Unbuffered keeps QIODevice
  // from reading ahead, so the reads that reach the buffer are the reader's own.
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  CipherReader reader(buffer, QStringLiteral("buffer"), blockSize);
  QStringList items;
  for (;;) {
    const CipherReader::Item item = reader.next();
    // The position and the line feed flag describe the item that next() has just given, so both
    // are read after it.
    const QString at = QStringLiteral("@%1").arg(reader.position());
    const QString lineFeed = reader.holdsLineFeed() ? QStringLiteral(" LF") : QString();
    switch (item) {
      case CipherReader::Item::end:
        return items;
      case CipherReader::Item::lineEnd:
        items << QStringLiteral("|");
        break;
      case CipherReader::Item::strayText:
        items << QStringLiteral("stray") + at + lineFeed;
        break;
      case CipherReader::Item::token:
        items << (reader.overlong() ? QStringLiteral("long")
                                    : QString::fromLatin1(reader.token())) +
                     at + lineFeed;
        break;
    }
  }
}

}  // namespace

class TestCipherLine : public QObject {
  Q_OBJECT

 private slots:
  void tokens_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<QByteArray>>("tokens");
    // Where text after the last "+" begins, or 0 if there is none. In "12+34+ " the last "+" is
    // character 6, so the space gives 7.
    QTest::addColumn<qsizetype>("unterminatedAt");
    using T = QList<QByteArray>;
    QTest::newRow("empty line") << QByteArray() << T{} << qsizetype(0);
    QTest::newRow("two tokens") << QByteArray("123+4567+") << T{"123", "4567"} << qsizetype(0);
    QTest::newRow("leading plus") << QByteArray("+12+") << T{"", "12"} << qsizetype(0);
    QTest::newRow("plus plus") << QByteArray("1++2+") << T{"1", "", "2"} << qsizetype(0);
    QTest::newRow("plus alone") << QByteArray("+") << T{""} << qsizetype(0);
    QTest::newRow("space after last plus")
        << QByteArray("12+34+ ") << T{"12", "34"} << qsizetype(7);
    QTest::newRow("no plus at all") << QByteArray("1234") << T{} << qsizetype(1);
    QTest::newRow("line feed starts a token")
        << QByteArray("1+\n2+") << T{"1", "\n2"} << qsizetype(0);
    QTest::newRow("line feed after last plus") << QByteArray("1+\n") << T{"1"} << qsizetype(3);
    // The length is spelled out because a plain C string would end at the zero byte. The literal
    // is cut after \x00, or the escape would take the "2" as a further hex digit.
    QTest::newRow("zero byte stays in its token") << QByteArray(
                                                         "1\x00"
                                                         "2+",
                                                         4)
                                                  << T{QByteArray("1\x00"
                                                                  "2",
                                                                  3)}
                                                  << qsizetype(0);
  }

  void tokens() {
    QFETCH(QByteArray, line);
    QFETCH(QList<QByteArray>, tokens);
    QFETCH(qsizetype, unterminatedAt);
    const CipherLine split = splitCipherLine(line);
    QList<QByteArray> got;
    for (QByteArrayView token : split.tokens) got.append(token.toByteArray());
    QCOMPARE(got, tokens);
    QCOMPARE(split.unterminatedAt, unterminatedAt);
  }

  // The streaming reader, at block sizes that put every "+", CR and LF on a block boundary
  // somewhere, against the whole line split.
  void readerItems_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("two lines") << QByteArray("12+345+\r\n6+\r\n")
                               << QStringList{"12@1", "345@4", "|", "6@1", "|"};
    // CR LF counts as one line end and so does a lone CR: two empty lines, then the line "1+".
    QTest::newRow("empty lines and lone CR")
        << QByteArray("\r\n\r1+\r") << QStringList{"|", "|", "1@1", "|"};
    QTest::newRow("last line without terminator")
        << QByteArray("1+\r\n2+") << QStringList{"1@1", "|", "2@1", "|"};
    QTest::newRow("empty tokens") << QByteArray("+1++\r\n") << QStringList{"@1", "1@2", "@4", "|"};
    QTest::newRow("stray text before CR")
        << QByteArray("1+ \r\n2+") << QStringList{"1@1", "stray@3", "|", "2@1", "|"};
    QTest::newRow("no plus at the end") << QByteArray("12") << QStringList{"stray@1", "|"};
    // A line feed without a CR before it ends no line. The first joins the token that starts at 3,
    // the second is stray text at 6, and the only line end comes from the end of input.
    QTest::newRow("LF line ends") << QByteArray("1+\n2+\n")
                                  << QStringList{"1@1", "\n2@3 LF", "stray@6 LF", "|"};
    QTest::newRow("CR LF LF") << QByteArray("1+\r\n\n2+\r\n")
                              << QStringList{"1@1", "|", "\n2@1 LF", "|"};
  }

  void readerItems() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    for (qsizetype blockSize : {1, 2, 3, 5, 4096}) {
      QCOMPARE(itemsOf(bytes, blockSize), items);
    }
  }

  // The longest token is handed out; a longer one, or longer stray text, is not kept, wherever the
  // blocks end.
  void readerDropsOverlongTokens() {
    const QByteArray longest(CipherReader::longestToken, '7');
    // With L for longestToken: the first long token starts at 3 and its "+" is at L+3. The next
    // starts at L+4 with L+1 digits, so its "+" is at 2L+5 and the stray text starts at 2L+6.
    const QByteArray bytes = "1+" + longest + "+" + longest + "7+" + longest + "77\r\n2+";
    for (qsizetype blockSize : {7, 4096, 1 << 20}) {
      const QStringList items = itemsOf(bytes, blockSize);
      QCOMPARE(items.size(), 7);
      QCOMPARE(items[0], QStringLiteral("1@1"));
      QCOMPARE(items[1], QString::fromLatin1(longest) + "@3");
      QCOMPARE(items[2], QStringLiteral("long@%1").arg(CipherReader::longestToken + 4));
      QCOMPARE(items[3], QStringLiteral("stray@%1").arg(2 * CipherReader::longestToken + 6));
      QCOMPARE(items.mid(4), (QStringList{"|", "2@1", "|"}));
    }
  }

  void positionsCountFromOne() {
    // Unlike the reader's, this position is that of the token still to come: after "ab+" it is 4,
    // where "c" starts, and after "c+" it is 6.
    CipherLineTokenizer tokenizer("ab+c+d");
    QByteArrayView token;
    QCOMPARE(tokenizer.position(), qsizetype(1));
    QCOMPARE(tokenizer.next(token), CipherLineTokenizer::Result::token);
    QCOMPARE(tokenizer.position(), qsizetype(4));
    QCOMPARE(tokenizer.next(token), CipherLineTokenizer::Result::token);
    QCOMPARE(tokenizer.position(), qsizetype(6));
    QCOMPARE(tokenizer.next(token), CipherLineTokenizer::Result::unterminated);
  }
};

QTEST_GUILESS_MAIN(TestCipherLine)
#include "test_cipher_line.moc"
