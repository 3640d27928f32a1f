#pragma once

#include "PieceStart.h"
#include "SavedGameFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QTest>
#include <istream>
#include <streambuf>

// Small helpers shared by the reader tests: the start position as a file, files edited line by
// line, and reading straight from a QByteArray without copying it.
namespace SavedGameText {

// Reads a QByteArray in place, so that tests of very long lines hold the text only once.
class ArrayBuffer : public std::streambuf {
public:
    explicit ArrayBuffer(const QByteArray& bytes) {
        char* begin = const_cast<char*>(bytes.constData());
        setg(begin, begin, begin + bytes.size());
    }
};

// The start position with Blue to move and both clocks at 0.
inline SavedGameFile StartGame() {
    BoardState state;
    PieceStart(state);
    state.Turn = Blue;
    return SavedGameFile::FromState(state, 0, 0);
}

// The 103 lines of game without their line ends.
inline QByteArrayList Lines(const SavedGameFile& game) {
    QByteArrayList lines = QByteArray::fromStdString(game.Text()).split('\n');
    lines.removeLast(); // after the final line end
    for (QByteArray& line : lines)
        line.chop(1); // the CR
    return lines;
}

inline QByteArray Join(const QByteArrayList& lines, const QByteArray& end = "\r\n") {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + end;
    return text;
}

// Value number n (1..103) of game in file order, a right as -1 or 0.
inline int Value(const SavedGameFile& game, int n) {
    if (n <= SavedGameFile::CellLines)
        return game.Board((n - 1) / 8 + 1, (n - 1) % 8 + 1);
    switch (n) {
    case 97:
        return game.CastleP2QueenSide;
    case 98:
        return game.CastleP2KingSide;
    case 99:
        return game.CastleP1QueenSide;
    case 100:
        return game.CastleP1KingSide;
    case 101:
        return game.RedSeconds;
    case 102:
        return game.BlueSeconds;
    default:
        return game.Turn;
    }
}

// "" when every (value number, expected value) pair of checks holds, else what differs.
inline QString Mismatch(const SavedGameFile& game, const QList<int>& checks) {
    for (qsizetype i = 0; i + 1 < checks.size(); i += 2)
        if (Value(game, checks[i]) != checks[i + 1])
            return QStringLiteral("value %1 is %2, expected %3")
                .arg(checks[i])
                .arg(Value(game, checks[i]))
                .arg(checks[i + 1]);
    return QString();
}

// The start position's file after edit(lines), or with one line (1..103) replaced.
template <class Edit> QByteArray EditedStart(Edit edit) {
    QByteArrayList lines = Lines(StartGame());
    edit(lines);
    return Join(lines);
}

inline QByteArray StartWithLine(int n, const QByteArray& text) {
    return EditedStart([&](QByteArrayList& lines) { lines[n - 1] = text; });
}

template <class Reader> bool ReadBytes(Reader reader, const QByteArray& text, SavedGameFile& game) {
    ArrayBuffer buffer(text);
    std::istream in(&buffer);
    return reader(in, game);
}

inline bool Read(const QByteArray& text, SavedGameFile& game) {
    return ReadBytes([](std::istream& in, SavedGameFile& g) { return SavedGameFile::Read(in, g); },
                     text, game);
}

inline bool ReadPosura(const QByteArray& text, SavedGameFile& game) {
    return ReadBytes(
        [](std::istream& in, SavedGameFile& g) { return SavedGameFile::ReadPosura(in, g); }, text,
        game);
}

// A reader table's columns: the file, whether it loads, (value number, expected value) pairs,
// and whether the whole start position must come out.
inline void AddReaderColumns() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QList<int>>("checks");
    QTest::addColumn<bool>("sameAsStart");
}

// Rows of a reader table that hold for both readers: every cell, the tray too, holds a code some
// piece has (a fraction taken to the nearest whole number first); anything else is a load error.
inline void AddPieceCodeRows() {
    const auto row = [](const char* name, int line, const char* text, int value) {
        const bool loads = value >= -Pawn && value <= Pawn;
        QTest::newRow(name) << StartWithLine(line, text) << loads
                            << (loads ? QList<int>{line, value} : QList<int>{}) << false;
    };
    row("cell 6", 20, " 6 ", 6);
    row("cell -6", 20, "-6 ", -6);
    row("tray cell 6", 96, " 6 ", 6);
    row("cell 6.5 to even", 20, " 6.5 ", 6);
    row("cell 7", 20, " 7 ", 7);
    row("cell 9", 1, " 9 ", 9);
    row("cell 50", 20, " 50 ", 50);
    row("cell -7", 64, "-7 ", -7);
    row("cell 32767", 20, " 32767 ", 32767);
    row("cell -32768", 20, "-32768 ", -32768);
    row("tray cell 7", 65, " 7 ", 7);
    row("tray cell -32768", 96, "-32768 ", -32768);
    row("cell 6.6 to 7", 20, " 6.6 ", 7);
}

// The current row of a reader table, read with read.
inline void CheckReaderRow(bool (*read)(const QByteArray&, SavedGameFile&)) {
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    QFETCH(QList<int>, checks);
    QFETCH(bool, sameAsStart);
    SavedGameFile game;
    QCOMPARE(read(text, game), loads);
    const QString mismatch = Mismatch(game, checks);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    if (sameAsStart)
        QVERIFY(game == StartGame());
}

} // namespace SavedGameText
