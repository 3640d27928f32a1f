/*
 * Checks the text a SavedGameFile produces, what Write does to files on disk, and what the readers
 * make of good, damaged and huge input. The reader tests turn a game into lines, change some of
 * them and join them again, so a value under test sits at a known number from 1 to 103. Slots
 * ending in _data fill the table for the slot of the same name, which Qt Test runs once per row.
 * The tests share no state, and those that write files do so in a QTemporaryDir of their own.
 */
#include "PieceToTray.h"
#include "SavedGameText.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace SavedGameText;

// The game's saved file: its exact bytes, the writer's failures and the game's reader.
class tst_SavedGameFile : public QObject {
    Q_OBJECT
private slots:
    void startPositionBytes();
    void valueLines();
    void roundTrip();
    void writerReplacesFile();
    void writerReportsFailure();
    void reader_data();
    void reader();
    void numbers_data();
    void numbers();
    void failedLoadLeavesGameAlone();
    void pathsThatDoNotOpen();
    void garbage();
    void longLines_data();
    void longLines();
    void millionLines_data();
    void millionLines();

private:
    // encodeName gives the bytes the file system uses for the name, which is what a std::string
    // path has to hold. An empty name yields the temporary folder itself.
    static std::string Path(const QTemporaryDir& dir, const char* name) {
        return QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
    }
};

void tst_SavedGameFile::startPositionBytes() {
    // Column by column: back-rank piece, pawn, four empty squares, pawn, back-rank piece.
    const int backRank[8] = {5, 4, 3, 2, 1, 3, 4, 5};
    // Built without NumberLine and FlagLine, so that an error in them cannot hide in the
    // expectation too. 64 board cells, 32 tray cells, 4 rights, 2 clocks and the side to move make
    // 103 lines.
    QByteArray expected;
    for (int piece : backRank) {
        expected += ' ' + QByteArray::number(piece) + " \r\n 6 \r\n";
        expected += QByteArray(" 0 \r\n").repeated(4);
        expected += "-6 \r\n-" + QByteArray::number(piece) + " \r\n";
    }
    expected += QByteArray(" 0 \r\n").repeated(32);
    expected += QByteArray("True\r\n").repeated(4);
    expected += " 0 \r\n 0 \r\n-1 \r\n";
    // The first nine lines as a literal, so that a slip in the loop above is not taken for an
    // error of the writer.
    QVERIFY(expected.startsWith(" 5 \r\n 6 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n-6 \r\n-5 \r\n 4 \r\n"));

    const SavedGameFile game = StartGame();
    QCOMPARE(QByteArray::fromStdString(game.Text()), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(game.Write(Path(dir, "start.orv")));
    QFile written(dir.filePath("start.orv"));
    // Opened without QIODevice::Text, which would turn CR LF into LF and hide the real line ends.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);
}

void tst_SavedGameFile::valueLines() {
    // The first character is the sign, a blank from zero up and a minus below it, and one blank
    // follows the digits.
    QCOMPARE(SavedGameFile::NumberLine(5), std::string(" 5 "));
    QCOMPARE(SavedGameFile::NumberLine(0), std::string(" 0 "));
    QCOMPARE(SavedGameFile::NumberLine(-6), std::string("-6 "));
    QCOMPARE(SavedGameFile::NumberLine(40000), std::string(" 40000 "));
    // The lowest 32-bit value has no positive counterpart in 32 bits, so code that negated it to
    // print the digits would overflow.
    QCOMPARE(SavedGameFile::NumberLine(std::numeric_limits<std::int32_t>::min()),
             std::string("-2147483648 "));
    QCOMPARE(SavedGameFile::FlagLine(FlagTrue), std::string("True"));
    QCOMPARE(SavedGameFile::FlagLine(FlagFalse), std::string("False"));
}

// A game part-way through: pieces in the tray, two rights lost, clocks past what 16 bits hold.
void tst_SavedGameFile::roundTrip() {
    BoardState state;
    PieceStart(state);
    state.Board(4, 1) = NoPiece; // Red queen taken
    // Taken pieces go to the tray, columns 9 to 12 of the same board. The queen lands in (9, 1),
    // which is value (9 - 1) * 8 + 1 = 65 and index 64 below; a Blue pawn lands in (12, 1), value
    // 89 and index 88.
    PieceToTray(state.Board, Queen);
    state.Board(3, 1) = NoPiece;
    PieceToTray(state.Board, Bishop);
    for (int column : {2, 5}) {
        state.Board(column, 7) = NoPiece;
        PieceToTray(state.Board, -Pawn);
    }
    state.Board(5, 4) = -Queen; // a promoted piece where no start position has one
    state.CastleP2QueenSide = FlagFalse;
    state.CastleP1KingSide = FlagFalse;
    // The committed right stays FlagTrue, so the file must hold True and ApplyTo must set both
    // flags to it. Saving the pending flag instead would fail the comparison with committed below.
    state.PendingCastleP2KingSide = FlagFalse; // a move being entered, not saved
    state.Turn = Red;
    const SavedGameFile saved = SavedGameFile::FromState(state, 3725, 40000);
    QCOMPARE(Lines(saved)[64], QByteArray(" 2 ")); // (9, 1)
    QCOMPARE(Lines(saved)[88], QByteArray("-6 ")); // (12, 1)
    QCOMPARE(Lines(saved)[96], QByteArray("False"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = Path(dir, "game.orv");
    QVERIFY(saved.Write(path));
    SavedGameFile loaded;
    QCOMPARE(SavedGameFile::Read(path, loaded), SavedGameLoad::Loaded);
    QVERIFY(loaded == saved);

    BoardState live;
    PieceStart(live);
    // The loaded board is empty at (3, 3), so the pawn survives only if ApplyTo does not copy that
    // board into PrevBoard.
    live.PrevBoard(3, 3) = Pawn;
    live.SelectedX = 4;
    loaded.ApplyTo(live);
    QVERIFY(live.Board == state.Board);
    QCOMPARE(live.Turn, Red);
    const Flag committed[4] = {FlagFalse, FlagTrue, FlagTrue, FlagFalse};
    const Flag got[4] = {live.CastleP2QueenSide, live.CastleP2KingSide, live.CastleP1QueenSide,
                         live.CastleP1KingSide};
    const Flag pending[4] = {live.PendingCastleP2QueenSide, live.PendingCastleP2KingSide,
                             live.PendingCastleP1QueenSide, live.PendingCastleP1KingSide};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(got[i], committed[i]);
        QCOMPARE(pending[i], committed[i]);
    }
    QCOMPARE(live.PrevBoard(3, 3), Pawn); // not part of a load
    QCOMPARE(live.SelectedX, std::int16_t{4});
    QCOMPARE(loaded.RedSeconds, 3725);
    QCOMPARE(loaded.BlueSeconds, 40000);
}

void tst_SavedGameFile::writerReplacesFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile old(dir.filePath("old.orv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The saved text has 519 bytes (99 lines of 5 and 4 of 6), so a writer that did not cut the
    // old 5000 bytes would leave a tail of x behind it.
    old.write(QByteArray(5000, 'x'));
    old.close();
    const SavedGameFile game = StartGame();
    QVERIFY(game.Write(Path(dir, "old.orv")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray::fromStdString(game.Text()));
}

void tst_SavedGameFile::writerReportsFailure() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SavedGameFile game = StartGame();
    // Three targets that cannot become a file: a path in a folder that does not exist, a folder,
    // which must still be one afterwards, and an empty path.
    QVERIFY(!game.Write(Path(dir, "missing/game.orv")));
    QVERIFY(!QFile::exists(dir.filePath("missing/game.orv")));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(!game.Write(Path(dir, "folder")));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QVERIFY(!game.Write(""));

    // A save that cannot be completed leaves the old game as it was.
    QFile old(dir.filePath("old.orv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old game");
    old.close();
    // A folder of this name has to make Write fail. The test therefore depends on the writer using
    // the suffix .saving: with another one the save would go through and the next check would
    // fail.
    QVERIFY(QDir(dir.path()).mkdir("old.orv.saving"));
    QVERIFY(!game.Write(Path(dir, "old.orv")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old game"));
}

// Each row: the file, whether it loads, and (value number, expected value) pairs; sameAsStart
// asks for the whole start position.
void tst_SavedGameFile::reader_data() {
    AddReaderColumns();
    const QByteArrayList start = Lines(StartGame());

    // When the last column is true the whole game is compared with StartGame(), so the pairs only
    // need to name values of special interest, or none.
    QTest::newRow("as written") << Join(start) << true << QList<int>{1, 5, 7, -6, 103, -1} << true;
    QTest::newRow("one empty line before the first value")
        << EditedStart([](QByteArrayList& l) { l.insert(0, ""); }) << true << QList<int>{} << true;
    QTest::newRow("one empty line before every value") << EditedStart([](QByteArrayList& l) {
        // Runs from the end so that an insertion does not move the places still to come. The text
        // grows to 206 lines and still gives the start position.
        for (qsizetype i = l.size(); i > 0; --i)
            l.insert(i - 1, "");
    }) << true << QList<int>{} << true;
    // The second empty line is the value; everything after it reads one line late, and the
    // last line is never read.
    QTest::newRow("two empty lines") << EditedStart([](QByteArrayList& l) {
        l.insert(6, "");
        l.insert(6, "");
    }) << true << QList<int>{6, 0, 7, 0, 8, -6, 9, -5, 97, 0, 98, -1, 101, 0, 103, 0}
                                     << false;
    // The first empty line is passed over, the second is value 1 and reads 0, and the third is
    // passed over ahead of value 2, which is the 5 of the first real line. Three empty lines thus
    // shift the values by one place only.
    QTest::newRow("three empty lines") << EditedStart([](QByteArrayList& l) {
        for (int i = 0; i < 3; ++i)
            l.insert(0, "");
    }) << true << QList<int>{1, 0, 2, 5, 3, 6}
                                       << false;
    QTest::newRow("two empty lines before a right") << EditedStart([](QByteArrayList& l) {
        l.insert(96, "");
        l.insert(96, "");
    }) << true << QList<int>{97, 0, 98, -1} << false;

    QTest::newRow("True") << StartWithLine(97, "True") << true << QList<int>{97, -1} << true;
    QTest::newRow("true") << StartWithLine(97, "true") << true << QList<int>{97, 0, 98, -1}
                          << false;
    // The first four characters decide, with their case. Whatever follows True is ignored, while a
    // blank before it, TRUE or Tru loses the right without failing the load.
    QTest::newRow("Truex") << StartWithLine(97, "Truex") << true << QList<int>{97, -1} << true;
    QTest::newRow("True and blanks")
        << StartWithLine(98, "True  ") << true << QList<int>{98, -1} << true;
    QTest::newRow("blank then True")
        << StartWithLine(98, " True") << true << QList<int>{98, 0} << false;
    QTest::newRow("TRUE") << StartWithLine(99, "TRUE") << true << QList<int>{99, 0} << false;
    QTest::newRow("Tru") << StartWithLine(99, "Tru") << true << QList<int>{99, 0} << false;
    // A right that is held has the value -1 in memory, but the text -1 in the file is not True.
    // Rights are not read as numbers, so the huge one in the next row cannot overflow.
    QTest::newRow("-1 as a right")
        << StartWithLine(100, "-1 ") << true << QList<int>{100, 0} << false;
    QTest::newRow("a right with a huge number")
        << StartWithLine(100, "99999999999999") << true << QList<int>{100, 0} << false;

    QTest::newRow("empty file") << QByteArray() << false << QList<int>{} << false;
    QTest::newRow("one line end") << QByteArray("\r\n") << false << QList<int>{} << false;
    QTest::newRow("102 lines") << EditedStart([](QByteArrayList& l) { l.removeLast(); }) << false
                               << QList<int>{} << false;
    // The empty last line is passed over as the one allowed ahead of a value, and the file then
    // ends before value 103 arrives.
    QTest::newRow("102 lines and an empty one")
        << EditedStart([](QByteArrayList& l) { l.last() = ""; }) << false << QList<int>{} << false;
    QTest::newRow("ends inside the cells")
        << Join(start.mid(0, 40)) << false << QList<int>{} << false;
    QTest::newRow("last line without its line end")
        << Join(start).chopped(2) << true << QList<int>{} << true;
    QTest::newRow("LF line ends") << Join(start, "\n") << true << QList<int>{} << true;
    QTest::newRow("CR line ends") << Join(start, "\r") << true << QList<int>{} << true;
    // Reading stops after value 103; were it to go on, 99999999999 would fit neither 16 nor 32
    // bits and fail the load.
    QTest::newRow("lines after the 103rd are not read")
        << Join(start) + "garbage\r\n99999999999\r\n\r\n"
        << true << QList<int>{} << true;
    QTest::newRow("a 104th line of 16-bit overflow") << Join(start) + "40000\r\n"
                                                     << true << QList<int>{} << true;

    QTest::newRow("Turn 0") << StartWithLine(103, " 0 ") << true << QList<int>{103, 0} << false;
    QTest::newRow("Turn 1") << StartWithLine(103, " 1 ") << true << QList<int>{103, 1} << false;
    // The side to move is held to its 16-bit range and nothing narrower, so 7 loads and is kept as
    // it is.
    QTest::newRow("Turn 7") << StartWithLine(103, " 7 ") << true << QList<int>{103, 7} << false;
    QTest::newRow("Turn -32768") << StartWithLine(103, "-32768 ") << true << QList<int>{103, -32768}
                                 << false;
    QTest::newRow("Turn 32768") << StartWithLine(103, " 32768 ") << false << QList<int>{} << false;
    AddPieceCodeRows();
    QTest::newRow("cell 32768") << StartWithLine(20, " 32768 ") << false << QList<int>{} << false;
    QTest::newRow("cell -32769") << StartWithLine(20, "-32769 ") << false << QList<int>{} << false;
    QTest::newRow("tray cell 32768")
        << StartWithLine(96, " 32768 ") << false << QList<int>{} << false;
    // Clocks have 32 bits in this reader, so 40000 loads, and the limit lies between 2147483647
    // and 2147483648.
    QTest::newRow("Red clock 40000")
        << StartWithLine(101, " 40000 ") << true << QList<int>{101, 40000} << false;
    QTest::newRow("Red clock 2147483647")
        << StartWithLine(101, " 2147483647 ") << true << QList<int>{101, 2147483647} << false;
    QTest::newRow("Blue clock -2147483648")
        << StartWithLine(102, "-2147483648 ") << true
        << QList<int>{102, std::numeric_limits<int>::min()} << false;
    QTest::newRow("Red clock 2147483648")
        << StartWithLine(101, " 2147483648 ") << false << QList<int>{} << false;
    // Twenty nines exceed 64 bits too, so checking the range only after adding up all the digits
    // in a wide integer would be too late.
    QTest::newRow("Blue clock of twenty digits")
        << StartWithLine(102, " 99999999999999999999 ") << false << QList<int>{} << false;
}

void tst_SavedGameFile::reader() {
    CheckReaderRow(&Read);
}

// How a line is read as a number, here on the side-to-move line: the one 16-bit value whose
// range no rule narrows (a cell must hold a piece code).
void tst_SavedGameFile::numbers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("value");
    QTest::newRow("as written") << QByteArray(" 5 ") << true << 5;
    QTest::newRow("bare") << QByteArray("5") << true << 5;
    QTest::newRow("plus") << QByteArray("+5") << true << 5;
    QTest::newRow("blanks around") << QByteArray("   -6   ") << true << -6;
    QTest::newRow("tab") << QByteArray("\t7") << true << 7;
    // Reading ends at the first character that cannot continue the number, and the rest of the
    // line is ignored: 5x gives 5, 1e3 gives 1, and 1.2.7 counts as 1.2 and gives 1.
    QTest::newRow("letters after") << QByteArray("5x") << true << 5;
    QTest::newRow("second number") << QByteArray("5 6") << true << 5;
    // A line that starts no number gives 0 and is not an error.
    QTest::newRow("letter first") << QByteArray("x5") << true << 0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << true << 0;
    QTest::newRow("sign alone") << QByteArray("-") << true << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << true << 0;
    QTest::newRow("words") << QByteArray("Orvik") << true << 0;
    // The length 2 is given because the array would otherwise end at the NUL, and the literal is
    // split because \05 in one piece would be a single octal character.
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "5",
                                             2)
                               << true << 0;
    // Leading zeros add length but no value, so overflow cannot be judged by counting digits.
    QTest::newRow("leading zeros") << QByteArray("0000000000000000000000000042") << true << 42;
    QTest::newRow("exponent not read") << QByteArray("1e3") << true << 1;
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -3.5 gives -4. A digit above 0
    // after the half breaks the tie, so 2.500001 gives 3.
    QTest::newRow("1.5") << QByteArray("1.5") << true << 2;
    QTest::newRow("2.5 to even") << QByteArray("2.5") << true << 2;
    QTest::newRow("-2.5 to even") << QByteArray("-2.5") << true << -2;
    QTest::newRow("-3.5 to even") << QByteArray("-3.5") << true << -4;
    QTest::newRow("2.500001") << QByteArray("2.500001") << true << 3;
    QTest::newRow("2.49999") << QByteArray("2.49999") << true << 2;
    QTest::newRow("0.5") << QByteArray("0.5") << true << 0;
    QTest::newRow(".6") << QByteArray(".6") << true << 1;
    QTest::newRow("-.6") << QByteArray("-.6") << true << -1;
    QTest::newRow("two points") << QByteArray("1.2.7") << true << 1;
    QTest::newRow("point then letter") << QByteArray("3.x") << true << 3;
    QTest::newRow("32767.4") << QByteArray("32767.4") << true << 32767;
    // The range is applied after rounding: 32766.5 goes to the even 32766 and -32768.5 to -32768,
    // which fit, while 32767.5 goes to 32768 and fails.
    QTest::newRow("32766.5") << QByteArray("32766.5") << true << 32766;
    QTest::newRow("32767.5 does not fit") << QByteArray("32767.5") << false << 0;
    QTest::newRow("-32768.5") << QByteArray("-32768.5") << true << -32768;
    QTest::newRow("-32769.5 does not fit") << QByteArray("-32769.5") << false << 0;
    // Close to 10 to the power 400, which is beyond a double as well, and still has to end as a
    // load error.
    QTest::newRow("far too long") << QByteArray(400, '9') << false << 0;
}

void tst_SavedGameFile::numbers() {
    QFETCH(QByteArray, line);
    QFETCH(bool, loads);
    QFETCH(int, value);
    QByteArrayList lines = Lines(StartGame());
    // Index 102 is value 103, the last one. A line of blanks must count as a value here: if it
    // were passed over like an empty line, the file would be one value short and not load.
    lines[102] = line;
    SavedGameFile game;
    QCOMPARE(Read(Join(lines), game), loads);
    if (loads) {
        QCOMPARE(int(game.Turn), value);
        QCOMPARE(game.BlueSeconds, 0);
    }
}

void tst_SavedGameFile::failedLoadLeavesGameAlone() {
    SavedGameFile game = StartGame();
    game.RedSeconds = 77;
    const SavedGameFile before = game;
    QByteArrayList lines = Lines(StartGame());
    // With the last line left out, the failure comes after 102 good values; a reader that stored
    // them as it went would have changed cell (1, 1) from 5 to 1.
    lines[0] = " 1 ";
    QVERIFY(!Read(Join(lines.mid(0, 102)), game));
    QVERIFY(game == before);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("bad.orv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Value 51, cell (7, 3), does not fit 16 bits, so this load fails midway, and through the
    // overload that takes a path. A missing file must be told apart from it as NotOpened.
    lines[50] = " 99999 ";
    file.write(Join(lines));
    file.close();
    QCOMPARE(SavedGameFile::Read(Path(dir, "bad.orv"), game), SavedGameLoad::LoadError);
    QVERIFY(game == before);
    QCOMPARE(SavedGameFile::Read(Path(dir, "none.orv"), game), SavedGameLoad::NotOpened);
    QVERIFY(game == before);
}

void tst_SavedGameFile::pathsThatDoNotOpen() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One game goes through all the calls and must still equal a new one at the end. The empty
    // name in the loop stands for the temporary folder, so the empty path is tried on its own
    // after it.
    SavedGameFile game;
    // "*.orv" is what a cancelled dialog leaves; here it is a name like any other.
    for (const char* name : {"missing.orv", "*.orv", ""})
        QCOMPARE(SavedGameFile::Read(Path(dir, name), game), SavedGameLoad::NotOpened);
    QCOMPARE(SavedGameFile::Read(std::string(), game), SavedGameLoad::NotOpened);
    // Not regular files: reading them could fail, block or never end.
    for (const char* path : {"/dev/zero", "/dev/null"})
        if (QFile::exists(path))
            QCOMPARE(SavedGameFile::Read(path, game), SavedGameLoad::NotOpened);
    QCOMPARE(SavedGameFile::ReadPosura(QDir::tempPath().toStdString(), game),
             SavedGameLoad::NotOpened);
    QVERIFY(game == SavedGameFile{});
}

void tst_SavedGameFile::garbage() {
    // 103 lines of bytes that start no number: every value is 0, every right lost.
    QRandomGenerator random(2107);
    // The generator has a fixed seed, so a failure comes back with the same bytes on the next run.
    QByteArrayList lines;
    for (int i = 0; i < SavedGameFile::LineCount; ++i) {
        QByteArray line;
        while (line.size() < 300) {
            const char c = char(random.bounded(256));
            if (c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '+' && c != '-' &&
                c != '.' && (c < '0' || c > '9'))
                line += c;
        }
        lines << line;
    }
    // Starts with a full board, so that equality with an empty game shows the load replaced the
    // pieces and rights.
    SavedGameFile game = StartGame();
    QVERIFY(Read(Join(lines), game));
    QVERIFY(game == SavedGameFile{});

    // Any bytes at all: either a game or an error, and a game read writes itself back the same.
    for (int round = 0; round < 20; ++round) {
        // Of 65536 random bytes about 512 are CR or LF (2 in 256), normally enough for 103 lines,
        // so a blob is not refused just for being short.
        QByteArray blob(1 << 16, '\0');
        for (char& c : blob)
            c = char(random.bounded(256));
        SavedGameFile read;
        if (Read(blob, read)) {
            SavedGameFile again;
            QVERIFY(Read(QByteArray::fromStdString(read.Text()), again));
            QVERIFY(again == read);
        }
    }
}

void tst_SavedGameFile::longLines_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("lineEnds");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("value");
    // 16 MiB in the first line, which is cell (1, 1). Cutting the line short would lose the 5 and
    // the -3 that stand after the padding.
    const qsizetype size = 16 << 20;
    QTest::newRow("zeros then 5") << QByteArray(size, '0') + "5" << true << true << 5;
    QTest::newRow("blanks then -3") << QByteArray(size, ' ') + "-3" << true << true << -3;
    QTest::newRow("4 then letters") << "4" + QByteArray(size, 'x') << true << true << 4;
    QTest::newRow("a long fraction") << "1." + QByteArray(size, '4') + "9" << true << true << 1;
    QTest::newRow("nines") << QByteArray(size, '9') << true << false << 0;
    // Here first is the whole file: one line that would read 0, and then nothing for values 2 to
    // 103.
    QTest::newRow("no line end anywhere") << QByteArray(size, 'x') << false << false << 0;
}

void tst_SavedGameFile::longLines() {
    QFETCH(QByteArray, first);
    QFETCH(bool, lineEnds);
    QFETCH(bool, loads);
    QFETCH(int, value);
    QByteArrayList lines = Lines(StartGame());
    lines[0] = first;
    SavedGameFile game;
    QCOMPARE(Read(lineEnds ? Join(lines) : first, game), loads);
    if (loads) {
        QCOMPARE(int(game.Board(1, 1)), value);
        // Turn comes from the last line, so Blue shows that the lines after the long one were
        // still read in step.
        QCOMPARE(game.Turn, Blue);
    }
}

// A million lines, written to a temporary file: only the first 103 (or so) are read.
void tst_SavedGameFile::millionLines_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("clock");
    QTest::newRow("a game, then garbage")
        << Join(Lines(StartGame())) << QByteArray("rest 12345") << 5 << 0;
    // Empty lines come in pairs, and the second of each pair is the value.
    QTest::newRow("empty lines") << QByteArray() << QByteArray() << 0 << 0;
    // 6 is a piece code, fits a clock and is not True, so the load succeeds with the rights lost.
    QTest::newRow("sixes") << QByteArray() << QByteArray(" 6 ") << 6 << 6;
}

void tst_SavedGameFile::millionLines() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, line);
    QFETCH(int, cell);
    QFETCH(int, clock);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("million.orv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(head);
    // 100 chunks of 10000 lines make the million without holding all of it in memory.
    const QByteArray chunk = (line + "\r\n").repeated(10000);
    for (int i = 0; i < 100; ++i)
        QVERIFY(file.write(chunk) == chunk.size());
    file.close();
    SavedGameFile game;
    QCOMPARE(SavedGameFile::Read(Path(dir, "million.orv"), game), SavedGameLoad::Loaded);
    QCOMPARE(int(game.Board(1, 1)), cell);
    QCOMPARE(game.RedSeconds, clock);
    // Without a head, the line read for this right is empty or holds 6, and neither is True.
    QCOMPARE(game.CastleP2QueenSide, head.isEmpty() ? FlagFalse : FlagTrue);
    // ReadPosura passes over no empty line, but since both lines of a pair would read 0, the two
    // readers agree on the cell.
    QCOMPARE(SavedGameFile::ReadPosura(Path(dir, "million.orv"), game), SavedGameLoad::Loaded);
    QCOMPARE(int(game.Board(1, 1)), cell);
}

ORVIK_TEST(tst_SavedGameFile)
#include "tst_savedgamefile.moc"
