/*
 * Feeds edited copies of the start position's file to ReadPosura and checks which ones load and
 * what values come out. reader_data fills a table with the columns from AddReaderColumns; Qt Test
 * then runs reader once per row, and CheckReaderRow does the comparing. The rows show a comma
 * ending a field just as a line end does, and a number outside 16 bits failing the load. A
 * separate test checks that such a failure leaves the caller's game as it was.
 */
#include "SavedGameText.h"
#include "TestRegistry.h"

#include <QTest>

using namespace SavedGameText;

// The designer's own reader of the same file: free-format fields, 16-bit values throughout.
class tst_PosuraFile : public QObject {
    Q_OBJECT
private slots:
    void reader_data();
    void reader();
    void failedLoadLeavesPositionAlone();
};

void tst_PosuraFile::reader_data() {
    AddReaderColumns();
    const QByteArrayList start = Lines(StartGame());

    QTest::newRow("the game's file") << Join(start) << true << QList<int>{1, 5, 103, -1} << true;
    QTest::newRow("LF line ends") << Join(start, "\n") << true << QList<int>{} << true;
    QTest::newRow("last line without its line end")
        << Join(start).chopped(2) << true << QList<int>{} << true;
    QTest::newRow("one line of commas") << start.join(',') << true << QList<int>{} << true;
    QTest::newRow("commas and blanks") << start.join(" , ") + "\r\n"
                                       << true << QList<int>{} << true;
    QTest::newRow("commas within lines") << EditedStart([](QByteArrayList& l) {
        // Merges from the end so that removeAt shifts no index still to be visited: values 102 and
        // 103 join first, 2 and 3 last, and value 1 keeps its own line.
        for (qsizetype i = l.size() - 1; i > 0; i -= 2) {
            l[i - 1] += ',' + l[i];
            l.removeAt(i);
        }
    }) << true << QList<int>{} << true;
    // No line is skipped here: an empty line is a field that reads 0, and the rest read late.
    QTest::newRow("an empty line is a value")
        << EditedStart([](QByteArrayList& l) { l.insert(0, ""); }) << true
        << QList<int>{1, 0, 2, 5, 3, 6, 103, 0} << false;
    // Case matters, and a word that does not match is a lost right, not a load error. Blanks
    // before True are passed over, unlike in SavedGameFile::Read.
    QTest::newRow("true") << StartWithLine(97, "true") << true << QList<int>{97, 0, 98, -1}
                          << false;
    QTest::newRow("blanks then True")
        << StartWithLine(97, "  True") << true << QList<int>{97, -1} << true;
    QTest::newRow("False") << StartWithLine(98, "False") << true << QList<int>{98, 0} << false;
    QTest::newRow("Turn 0") << StartWithLine(103, " 0 ") << true << QList<int>{103, 0} << false;
    QTest::newRow("Turn 1") << StartWithLine(103, "1") << true << QList<int>{103, 1} << false;
    QTest::newRow("clock 32767") << StartWithLine(101, " 32767 ") << true << QList<int>{101, 32767}
                                 << false;
    QTest::newRow("clock -32768") << StartWithLine(102, "-32768 ") << true
                                  << QList<int>{102, -32768} << false;
    // SavedGameFile writes clocks of 32 bits, so a game it saved with 40000 seconds is refused
    // here, where 32767 is the limit.
    QTest::newRow("the game's clock of 40000")
        << StartWithLine(101, " 40000 ") << false << QList<int>{} << false;
    QTest::newRow("clock 32768") << StartWithLine(102, " 32768 ") << false << QList<int>{} << false;
    QTest::newRow("cell 32768") << StartWithLine(70, " 32768 ") << false << QList<int>{} << false;
    AddPieceCodeRows();
    QTest::newRow("Turn -32769") << StartWithLine(103, "-32769 ") << false << QList<int>{} << false;
    QTest::newRow("empty file") << QByteArray() << false << QList<int>{} << false;
    QTest::newRow("102 lines") << Join(start.mid(0, 102)) << false << QList<int>{} << false;
    QTest::newRow("102 values and a comma")
        << start.mid(0, 102).join(',') + ',' << false << QList<int>{} << false;
    QTest::newRow("lines after the 103rd are not read") << Join(start) + "99999,x\r\n"
                                                        << true << QList<int>{} << true;
}

void tst_PosuraFile::reader() {
    CheckReaderRow(&ReadPosura);
}

void tst_PosuraFile::failedLoadLeavesPositionAlone() {
    SavedGameFile game = StartGame();
    game.Board(9, 1) = Queen;
    const SavedGameFile before = game;
    QByteArrayList lines = Lines(SavedGameFile{});
    // The bad number is value 101, so 96 empty cells and four rights come before it; had they been
    // stored as they were read, the pieces in game would be gone.
    lines[100] = " 40000 ";
    QVERIFY(!ReadPosura(Join(lines), game));
    QVERIFY(game == before);
}

ORVIK_TEST(tst_PosuraFile)
#include "tst_posurafile.moc"
