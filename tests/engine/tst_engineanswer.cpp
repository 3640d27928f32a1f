/*
 * Checks the two steps that turn the engine's answer file into a board text: LastLine picks the
 * final line, and PlacementField cuts the placement out of it. Both take a view of bytes, and the
 * rows concentrate on line ends and on lines too short to cut.
 */
#include "EngineAnswer.h"
#include "TestRegistry.h"

#include <QTest>

// The answer file's last line and the placement cut out of it.
class tst_EngineAnswer : public QObject {
    Q_OBJECT
private slots:
    void lastLine_data();
    void lastLine();
    void placement_data();
    void placement();
};

void tst_EngineAnswer::lastLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("one line, no end") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("final CR LF starts no line") << QByteArray("a\r\nb\r\n") << QByteArray("b");
    QTest::newRow("final LF") << QByteArray("a\nb\n") << QByteArray("b");
    QTest::newRow("final CR") << QByteArray("a\rb\r") << QByteArray("b");
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\nc") << QByteArray("c");
    // The last CR LF closes an empty line, so that empty line is the answer, not the "a" before
    // it.
    QTest::newRow("ends with an empty line") << QByteArray("a\r\n\r\n") << QByteArray();
    QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArray();
}

void tst_EngineAnswer::lastLine() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, line);
    // The view points into "text", which must stay alive and unchanged until the comparison.
    const std::string_view last =
        EngineAnswer::LastLine(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(QByteArray(last.data(), qsizetype(last.size())), line);
}

void tst_EngineAnswer::placement_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("placement");
    // Nine characters follow the last slash here, but only six in the next row, so the side and
    // rights must go whatever their length.
    QTest::newRow("starter's answer")
        << QByteArray("setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ -")
        << QByteArray("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/");
    QTest::newRow("no castling left")
        << QByteArray("setboard 4k3/8/8/8/8/8/8/4K3/ w - -") << QByteArray("4k3/8/8/8/8/8/8/4K3/");
    QTest::newRow("shorter than both cuts") << QByteArray("abc") << QByteArray("abc");
    // Eight characters are too few for the nine of "setboard " but enough to lose six at the end,
    // leaving "se".
    QTest::newRow("only the end cut fits") << QByteArray("setboard") << QByteArray("se");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_EngineAnswer::placement() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, placement);
    const std::string field =
        EngineAnswer::PlacementField(std::string_view(line.constData(), std::size_t(line.size())));
    QCOMPARE(QByteArray::fromStdString(field), placement);
}

ORVIK_TEST(tst_EngineAnswer)
#include "tst_engineanswer.moc"
