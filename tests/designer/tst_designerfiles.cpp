#include "DesignerFixture.h"
#include "ModalAnswerer.h"
#include "PieceStart.h"
#include "SavedGameFile.h"
#include "TestRegistry.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using Plexan::frmMain;

namespace {

// One cell to overwrite in a position. Column and Row count from 1, as in BoardGrid.
struct Placement {
    int Column;
    int Row;
    // Positive codes are Red's pieces, negative ones Blue's, and 0 empties the cell. It is cast to
    // PieceCode when it is put on the board.
    int Code;
};

// A file as Orvik writes it, through the shared writer.
SavedGameFile GameOf(const BoardState& state, std::int32_t red, std::int32_t blue) {
    // The clocks travel beside the state, Red's first, as they do in the file.
    return SavedGameFile::FromState(state, red, blue);
}

// Turn is assigned after PieceStart, so the side passed in holds whatever the setup leaves there.
BoardState StartPosition(Side turn) {
    BoardState state;
    PieceStart(state);
    state.Turn = turn;
    return state;
}

} // namespace

// Lets QtTest carry the placements of a data row in a QVariant. The macro must stand outside any
// namespace and ahead of the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(QList<Placement>)

// The designer's files: "Load Posura" and "Save Posura" with the game's own format, and files
// going from one program to the other.
class tst_DesignerFiles : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and again for each data row, so no row sees
    // files from another.
    void init();
    // QtTest pairs a slot ending in _data with the slot of the same name and runs the latter once
    // for each row.
    void dialogSettings_data();
    void dialogSettings();
    void savedFile();
    void saveTurn_data();
    void saveTurn();
    void castling_data();
    void castling();
    void trayPassesThrough();
    void loadReplacesPosition();
    void loadTurn_data();
    void loadTurn();
    void valuesThatLoad_data();
    void valuesThatLoad();
    void nothingChanges_data();
    void nothingChanges();
    void plexanToOrvik();
    void orvikToPlexan();

private:
    // Gives a full path inside the current test's folder. It dereferences Folder, so it may be
    // used only after init has run.
    QString Path(const char* name) const { return Folder->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> Folder;
};

void tst_DesignerFiles::init() {
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and the
    // files in it.
    Folder = std::make_unique<QTemporaryDir>();
}

void tst_DesignerFiles::dialogSettings_data() {
    // way picks the control that is used: 0 and 1 load, by button and by menu, and 2 and 3 save.
    // open has to agree with it, because it also decides which dialog kind and which result are
    // expected.
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("open");
    QTest::newRow("Load Posura button") << 0 << true;
    QTest::newRow("File > Load Posura") << 1 << true;
    QTest::newRow("Save Posura button") << 2 << false;
    QTest::newRow("File > Save Posura") << 3 << false;
}

void tst_DesignerFiles::dialogSettings() {
    QFETCH(int, way);
    QFETCH(bool, open);
    Designer designer;
    frmMain& window = *designer.Window;
    const QString path = Path("way.orv");
    // A load row needs a file to read. A save row starts without one, so the 103 lines counted at
    // the end can only come from the save.
    if (open)
        QVERIFY(GameOf(StartPosition(Red), 0, 0).Write(path.toStdString()));
    DialogAnswer answer(path);
    if (way == 0)
        ClickControl(window.cmdLoadBoard);
    else if (way == 1)
        window.mnuLoadGame->trigger();
    else if (way == 2)
        ClickControl(window.cmdSaveBoard);
    else
        window.mnuSaveGame->trigger();

    // Exactly one showing: a command wired up twice would give two, and a control wired to nothing
    // would give none.
    QCOMPARE(answer.Seen.size(), 1);
    const DialogAnswer::Showing& shown = answer.Seen.front();
    QCOMPARE(shown.Kind, open ? CommonDialog::Kind::Open : CommonDialog::Kind::Save);
    QCOMPARE(shown.FileName, QStringLiteral("*.orv"));
    QCOMPARE(shown.InitDir, QCoreApplication::applicationDirPath());
    QCOMPARE(shown.Filter, QStringLiteral("Orvik (*.orv)|*.orv|All Files (*.*)|*.*|"));
    QCOMPARE(shown.FilterIndex, 1);
    // Checks that the path given by the dialog was really used: the start position has Red's king
    // on (5, 1), and a complete file has 103 lines.
    if (open)
        QCOMPARE(designer.Decl.Board(5, 1), King);
    else
        QCOMPARE(FileLines(path).size(), 103);
}

void tst_DesignerFiles::savedFile() {
    // "Reset Board", "Turn P2" and a save give the game's own start file, Blue to move, byte
    // for byte.
    Designer designer;
    frmMain& window = *designer.Window;
    ClickControl(window.cmdReset);
    ClickControl(window.OptPlayer[1]);
    const QString path = Path("start.orv");
    DialogAnswer answer(path);
    window.SaveGame();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares raw bytes, CR LF ends included, which FileLines would strip. The clocks are 0 in
    // both files.
    QCOMPARE(file.readAll().toStdString(), GameOf(StartPosition(Blue), 0, 0).Text());

    // Saving over it asks nothing and replaces it.
    ModalAnswerer answerer;
    ClickControl(window.cmdClear);
    window.SaveGame();
    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(FileLines(path).size(), 103);
    QCOMPARE(FileLines(path)[0], QByteArray(" 0 "));
}

void tst_DesignerFiles::saveTurn_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("Turn P1 saves Red to move") << 0 << QByteArray(" 1 ");
    QTest::newRow("Turn P2 saves Blue to move") << 1 << QByteArray("-1 ");
}

void tst_DesignerFiles::saveTurn() {
    QFETCH(int, option);
    QFETCH(QByteArray, line);
    Designer designer;
    frmMain& window = *designer.Window;
    // The other option is clicked first, so that the second click is a real change of selection
    // even when the wanted option is the one selected at the start.
    ClickControl(window.OptPlayer[1 - option]);
    ClickControl(window.OptPlayer[option]);
    const QString path = Path("turn.orv");
    DialogAnswer answer(path);
    ClickControl(window.cmdSaveBoard);
    QCOMPARE(FileLines(path).value(102), line);
}

void tst_DesignerFiles::castling_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QList<Placement>>("placements");
    // The four lines are Red's queen side and king side, then Blue's queen side and king side. In
    // the flags' names P2 is Red and P1 is Blue, the reverse of the Turn P1 and Turn P2 options.
    QTest::addColumn<QByteArrayList>("lines");
    const QByteArray t = "True";
    const QByteArray f = "False";
    QTest::newRow("start position") << true << QList<Placement>{} << QByteArrayList{t, t, t, t};
    QTest::newRow("empty board") << false << QList<Placement>{} << QByteArrayList{f, f, f, f};
    QTest::newRow("red king and queen's rook")
        << false << QList<Placement>{{5, 1, King}, {1, 1, Rook}} << QByteArrayList{t, f, f, f};
    // Both rooks are at home, but a right needs the king on column 5 as well, so both of Red's are
    // lost.
    QTest::newRow("red king on 4,1")
        << false << QList<Placement>{{4, 1, King}, {1, 1, Rook}, {8, 1, Rook}}
        << QByteArrayList{f, f, f, f};
    QTest::newRow("blue king and king's rook")
        << false << QList<Placement>{{5, 8, -King}, {8, 8, -Rook}} << QByteArrayList{f, f, f, t};
    // The piece in the corner must be the king's own rook. Blue's rook on (1, 1) gives Red no
    // queen side, while Red's rook on (8, 1) still gives the king side.
    QTest::newRow("blue rook in red's corner")
        << false << QList<Placement>{{5, 1, King}, {1, 1, -Rook}, {8, 1, Rook}}
        << QByteArrayList{f, t, f, f};
    // Code 0 takes the king off (5, 8), which costs Blue both rights and leaves Red's alone.
    QTest::newRow("start without blue's king")
        << true << QList<Placement>{{5, 8, 0}} << QByteArrayList{t, t, f, f};
    QTest::newRow("start with a queen for a rook")
        << true << QList<Placement>{{1, 8, -Queen}} << QByteArrayList{t, t, f, t};
}

void tst_DesignerFiles::castling() {
    QFETCH(bool, reset);
    QFETCH(QList<Placement>, placements);
    QFETCH(QByteArrayList, lines);
    Designer designer;
    frmMain& window = *designer.Window;
    if (reset)
        window.cmdReset_Click();
    // The pieces go straight into Decl.Board without a click, so the expected flags have to be
    // worked out from the placement by the save itself.
    for (const Placement& placement : placements)
        designer.Decl.Board(placement.Column, placement.Row) =
            static_cast<PieceCode>(placement.Code);
    const QString path = Path("castling.orv");
    DialogAnswer answer(path);
    window.SaveGame();
    QCOMPARE(FileLines(path).mid(96, 4), lines);
    // The flags in memory are the ones written.
    const Flag flags[4] = {designer.Decl.CastleP2QueenSide, designer.Decl.CastleP2KingSide,
                           designer.Decl.CastleP1QueenSide, designer.Decl.CastleP1KingSide};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(flags[i], lines[i] == "True" ? FlagTrue : FlagFalse);

    // A file that says every right is lost comes back out with the rights its placement gives.
    SavedGameFile lost = SavedGameFile::FromState(designer.Decl, 0, 0);
    lost.CastleP2QueenSide = lost.CastleP2KingSide = FlagFalse;
    lost.CastleP1QueenSide = lost.CastleP1KingSide = FlagFalse;
    QVERIFY(lost.Write(path.toStdString()));
    // The load takes the flags as the file states them, even against the placement. They are
    // worked out again by the save below, which writes to the same path.
    window.LoadGame();
    QCOMPARE(designer.Decl.CastleP2QueenSide, FlagFalse);
    window.SaveGame();
    QCOMPARE(FileLines(path).mid(96, 4), lines);
}

void tst_DesignerFiles::trayPassesThrough() {
    Designer designer;
    frmMain& window = *designer.Window;
    // The strip click of the red rook at 405,120 lands on line 67.
    ClickControl(window.OptPieces[2]);
    ClickBoard(window, QPoint(405, 120));
    const QString clicked = Path("clicked.orv");
    {
        DialogAnswer answer(clicked);
        window.SaveGame();
    }
    QCOMPARE(FileLines(clicked).value(66), QByteArray(" 5 "));

    // Every tray line of a game file, any piece code (a king too, which no capture puts there),
    // comes back out as it went in.
    BoardState state = StartPosition(Red);
    // The index (column + row) % 8 takes each tray column through all eight entries, starting one
    // further on in each next column: (9, 1) gets entry 2, an empty cell, and (10, 1) gets entry
    // 3, the king.
    const PieceCode tray[8] = {Queen, -Rook, 0, King, -Bishop, Knight, Pawn, -King};
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            state.Board(column, row) = tray[(column + row) % 8];
    const QString in = Path("tray-in.orv");
    const QString out = Path("tray-out.orv");
    // Two different clocks other than 0 show a clock that is dropped or swapped on the way
    // through.
    QVERIFY(GameOf(state, 5, 6).Write(in.toStdString()));
    {
        // The block ends this answer's hook before the save installs its own. A DialogAnswer
        // clears the one shared hook when it is destroyed, whoever set it last.
        DialogAnswer answer(in);
        window.LoadGame();
    }
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(designer.Decl.Board(column, row), state.Board(column, row));
    {
        DialogAnswer answer(out);
        window.SaveGame();
    }
    QCOMPARE(FileLines(out).mid(64, 32), FileLines(in).mid(64, 32));
    QCOMPARE(FileLines(out), FileLines(in));
}

void tst_DesignerFiles::loadReplacesPosition() {
    Designer designer;
    frmMain& window = *designer.Window;
    Plexan::Declarations& decl = designer.Decl;
    ClickControl(window.OptPieces[8]);
    ClickBoard(window, QPoint(30, 180), Qt::RightButton);
    // A queen in a tray cell that is empty in the file: the load must clear it, not merely add the
    // file's pieces.
    decl.Board(9, 5) = Queen;

    BoardState state;
    state.Board(2, 3) = -Knight;
    state.Board(7, 7) = King;
    state.Board(12, 8) = Pawn;
    state.Turn = Red;
    // No blue king stands on (5, 8), so this right cannot come from the placement. Finding it set
    // after the load shows that it was read from the file.
    state.CastleP1KingSide = FlagTrue;
    SavedGameFile game = GameOf(state, 100, 32767);
    // Blanks and commas are read as well as the game's own lines.
    QByteArray text = QByteArray::fromStdString(game.Text());
    // Removes every line end, so the whole file becomes one line with its values set apart by
    // blanks and commas.
    text.replace("\r\n", " ,  ");
    const QString path = Path("commas.orv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    DialogAnswer answer(path);
    window.LoadGame();
    // Compares all twelve columns, so the tray is covered along with the squares.
    QCOMPARE(decl.Board, state.Board);
    QCOMPARE(decl.CastleP1KingSide, FlagTrue);
    QCOMPARE(decl.CastleP2QueenSide, FlagFalse);
    QCOMPARE(decl.RedSeconds, 100);
    QCOMPARE(decl.BlueSeconds, 32767);
    QCOMPARE(decl.Turn, Red);
    QCOMPARE(window.picBoard->Image(), ExpectedPicture(window, decl.Board));
    // The palette and the click mode stay.
    QCOMPARE(decl.SelectedPiece, -Rook);
    QVERIFY(window.OptPieces[8]->isChecked());
    QCOMPARE(decl.ClickMode, Plexan::ClickRight);
}

void tst_DesignerFiles::loadTurn_data() {
    QTest::addColumn<int>("fileTurn");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<int>("turn");
    // Only 1 means Red. In the rows where Turn P2 is selected beforehand the option does not
    // change, yet Turn must still end as -1 and not as the 0 or 7 from the file.
    QTest::newRow("1 selects Turn P1") << 1 << 1 << 0 << 1;
    QTest::newRow("-1 selects Turn P2") << -1 << 0 << 1 << -1;
    QTest::newRow("0 selects Turn P2") << 0 << 0 << 1 << -1;
    QTest::newRow("0 with Turn P2 already selected") << 0 << 1 << 1 << -1;
    QTest::newRow("7 with Turn P2 already selected") << 7 << 1 << 1 << -1;
}

void tst_DesignerFiles::loadTurn() {
    QFETCH(int, fileTurn);
    QFETCH(int, selectedBefore);
    QFETCH(int, selectedAfter);
    QFETCH(int, turn);
    Designer designer;
    frmMain& window = *designer.Window;
    ClickControl(window.OptPlayer[selectedBefore]);
    const QString path = Path("turn.orv");
    QVERIFY(GameOf(StartPosition(static_cast<Side>(fileTurn)), 0, 0).Write(path.toStdString()));
    DialogAnswer answer(path);
    window.LoadGame();
    QVERIFY(window.OptPlayer[selectedAfter]->isChecked());
    QVERIFY(!window.OptPlayer[1 - selectedAfter]->isChecked());
    QCOMPARE(designer.Decl.Turn, turn);
    // What is selected is what the next save writes.
    window.SaveGame();
    // Shows that an odd turn value is not carried on: a file with 7 is written back with "-1 ".
    QCOMPARE(FileLines(path).value(102),
             QByteArray::fromStdString(SavedGameFile::NumberLine(turn)));
}

// Each row: the two clocks and one cell of the file, and whether it loads. The clocks must fit 16
// bits; a cell must hold a code some piece has.
void tst_DesignerFiles::valuesThatLoad_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("loads");
    const QPoint queen(3, 3);
    QTest::newRow("32767 loads") << 32767 << 0 << queen << int(Queen) << true;
    QTest::newRow("-32768 loads") << 0 << -32768 << queen << int(Queen) << true;
    QTest::newRow("red 32768 refused") << 32768 << 0 << queen << int(Queen) << false;
    QTest::newRow("blue 40000 refused") << 10 << 40000 << queen << int(Queen) << false;
    QTest::newRow("red -32769 refused") << -32769 << 0 << queen << int(Queen) << false;
    QTest::newRow("tray cell -6 loads") << 0 << 0 << QPoint(12, 8) << -Pawn << true;
    QTest::newRow("cell 9 refused") << 0 << 0 << queen << 9 << false;
    QTest::newRow("cell -7 refused") << 0 << 0 << QPoint(1, 8) << -7 << false;
    // 32767 fits 16 bits and is accepted as a clock, so here it is refused for being no piece's
    // code and not for its size.
    QTest::newRow("cell 32767 refused") << 0 << 0 << QPoint(8, 8) << 32767 << false;
    QTest::newRow("tray cell 50 refused") << 0 << 0 << QPoint(9, 1) << 50 << false;
}

void tst_DesignerFiles::valuesThatLoad() {
    QFETCH(int, red);
    QFETCH(int, blue);
    QFETCH(QPoint, cell);
    QFETCH(int, code);
    QFETCH(bool, loads);
    Designer designer;
    frmMain& window = *designer.Window;
    Plexan::Declarations& decl = designer.Decl;
    // Sets up a state that differs from the file in the side to move and the clocks, with a piece
    // on (1, 1) and one in tray cell (9, 8). After a refused load these show what was reset, what
    // was kept and whether anything of the file slipped in.
    ClickControl(window.OptPlayer[1]);
    ClickBoard(window, QPoint(10, 10));
    ClickBoard(window, QPoint(410, 370));
    decl.RedSeconds = 11;
    decl.BlueSeconds = 22;

    BoardState state;
    state.Board(3, 3) = Queen;
    // Written after the queen, so a row that names (3, 3) replaces it, while the other rows keep
    // the queen as a second, valid piece.
    state.Board(cell.x(), cell.y()) = static_cast<PieceCode>(code);
    state.Turn = Red;
    const QString path = Path("values.orv");
    QVERIFY(GameOf(state, red, blue).Write(path.toStdString()));
    DialogAnswer answer(path);
    // Must exist before the load, because a refused file brings up a modal message box that waits
    // for an answer.
    ModalAnswerer answerer;
    window.LoadGame();

    if (loads) {
        QCOMPARE(answerer.Count(), 0);
        QCOMPARE(decl.RedSeconds, red);
        QCOMPARE(decl.BlueSeconds, blue);
        QCOMPARE(decl.Board(cell.x(), cell.y()), PieceCode(code));
        const QString again = Path("again.orv");
        // Takes over the hook from answer, which is still alive. Going out of scope it leaves no
        // hook at all, so no dialog may be opened after this block; the return sees to that.
        DialogAnswer saving(again);
        window.SaveGame();
        QCOMPARE(FileLines(again).mid(100, 2),
                 (QByteArrayList{QByteArray::fromStdString(SavedGameFile::NumberLine(red)),
                                 QByteArray::fromStdString(SavedGameFile::NumberLine(blue))}));
        return;
    }
    QCOMPARE(answerer.Count(), 1);
    QCOMPARE(answerer.Seen.front().Title, QStringLiteral("File Load Error"));
    QCOMPARE(answerer.Seen.front().Text, QStringLiteral("Error during Game Load. Game Resetting!"));
    QCOMPARE(answerer.Seen.front().ClassName, QStringLiteral("QMessageBox"));
    // The board is reset as "Reset Board" does and shows what Board holds; the tray, the side to
    // move, its option and the clocks stay.
    BoardState start = StartPosition(Red);
    // Squares leaves the tray out, because the king clicked into (9, 8) survives the reset and
    // would make whole boards differ.
    QCOMPARE(Squares(decl.Board), Squares(start.Board));
    QCOMPARE(decl.Board(9, 8), King);
    QCOMPARE(decl.CastleP2QueenSide, FlagTrue);
    QCOMPARE(decl.Turn, Blue);
    QVERIFY(window.OptPlayer[1]->isChecked());
    QCOMPARE(decl.RedSeconds, 11);
    QCOMPARE(decl.BlueSeconds, 22);
    QCOMPARE(window.picBoard->Image(), ExpectedPicture(window, decl.Board));
}

void tst_DesignerFiles::nothingChanges_data() {
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("answer");
    QTest::newRow("load cancelled") << true << QString();
    QTest::newRow("save cancelled") << false << QString();
    QTest::newRow("load of a missing file") << true << "missing.orv";
    // The path is the test's own folder, which exists but cannot be read as a file.
    QTest::newRow("load of a folder") << true << ".";
    QTest::newRow("save into a missing folder") << false << "no/such/folder.orv";
}

void tst_DesignerFiles::nothingChanges() {
    QFETCH(bool, load);
    QFETCH(QString, answer);
    Designer designer;
    frmMain& window = *designer.Window;
    Plexan::Declarations& decl = designer.Decl;
    window.cmdReset_Click();
    ClickControl(window.OptPlayer[1]);
    // The start position would give this right, so a save that worked out the flags before knowing
    // that it can write would turn it back to true. The check below wants it still false.
    decl.CastleP2KingSide = FlagFalse;
    decl.RedSeconds = 7;
    const Plexan::Declarations before = decl;
    const QImage picture = window.picBoard->Image();

    const QDir folder(Folder->path());
    // Stays unset for the two cancelled rows, which makes the dialog hook answer with no path.
    std::optional<QString> chosen;
    if (!answer.isEmpty())
        chosen = folder.filePath(answer);
    DialogAnswer dialog(chosen);
    ModalAnswerer answerer;
    if (load)
        ClickControl(window.cmdLoadBoard);
    else
        ClickControl(window.cmdSaveBoard);
    QCOMPARE(dialog.Seen.size(), 1);
    // A file that cannot be opened is passed over silently, unlike one with refused values, which
    // brings up the load error message.
    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(decl.Board, before.Board);
    QCOMPARE(decl.Turn, before.Turn);
    QCOMPARE(decl.CastleP2KingSide, FlagFalse);
    QCOMPARE(decl.RedSeconds, 7);
    QCOMPARE(window.picBoard->Image(), picture);
    QVERIFY(window.OptPlayer[1]->isChecked());
    // No file was written, least of all one called "*.orv".
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    // "*.orv" is the name the dialog starts with and the program's folder is where it starts, so a
    // cancelled save that went on regardless would leave its file here.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/*.orv")));
}

void tst_DesignerFiles::plexanToOrvik() {
    // A position set up with the mouse and saved by the designer reads in the game's reader with
    // the same cells, rights and side to move.
    Designer designer;
    frmMain& window = *designer.Window;
    window.cmdReset_Click();
    ClickBoard(window, QPoint(350, 10), Qt::RightButton); // Red's rook on (8, 1) goes
    ClickControl(window.OptPieces[7]);
    ClickBoard(window, QPoint(210, 210)); // a blue queen on (5, 5)
    // x 412 is column 9 and y 30 is row 1, the first tray cell.
    ClickBoard(window, QPoint(412, 30));  // and one in the tray
    ClickControl(window.OptPlayer[1]);
    designer.Decl.RedSeconds = 301;
    designer.Decl.BlueSeconds = 302;
    const QString path = Path("designed.orv");
    DialogAnswer answer(path);
    window.SaveGame();

    SavedGameFile game;
    // Read reports its outcome and fills game, and ApplyTo then moves the position into a
    // BoardState. The clocks are checked on game itself.
    QCOMPARE(SavedGameFile::Read(path.toStdString(), game), SavedGameLoad::Loaded);
    BoardState orvik;
    game.ApplyTo(orvik);
    QCOMPARE(orvik.Board, designer.Decl.Board);
    QCOMPARE(orvik.Board(5, 5), -Queen);
    QCOMPARE(orvik.Board(9, 1), -Queen);
    QCOMPARE(orvik.Board(8, 1), NoPiece);
    QCOMPARE(orvik.CastleP2QueenSide, FlagTrue);
    // Red's rook was taken off (8, 1) and its king still stands on (5, 1), so only the king side
    // is lost.
    QCOMPARE(orvik.CastleP2KingSide, FlagFalse);
    QCOMPARE(orvik.CastleP1QueenSide, FlagTrue);
    QCOMPARE(orvik.CastleP1KingSide, FlagTrue);
    QCOMPARE(orvik.PendingCastleP2KingSide, FlagFalse);
    QCOMPARE(orvik.Turn, Blue);
    QCOMPARE(game.RedSeconds, 301);
    QCOMPARE(game.BlueSeconds, 302);
}

void tst_DesignerFiles::orvikToPlexan() {
    // A game in progress, saved by the game's writer: Blue's king has moved (its rights are
    // lost), pieces have been taken, clocks run, Blue to move.
    BoardState state = StartPosition(Blue);
    // The king's move takes two assignments, since writing a cell does not clear the one the piece
    // came from.
    state.Board(5, 8) = NoPiece;
    state.Board(5, 7) = -King;
    state.Board(4, 2) = NoPiece;
    state.Board(10, 1) = Pawn;
    state.Board(11, 1) = -Knight;
    state.CastleP1QueenSide = state.CastleP1KingSide = FlagFalse;
    const QString path = Path("game.orv");
    // Written before the window exists, so the designer meets the file as one made elsewhere.
    QVERIFY(GameOf(state, 1234, 4321).Write(path.toStdString()));

    Designer designer;
    frmMain& window = *designer.Window;
    DialogAnswer answer(path);
    ModalAnswerer answerer;
    window.LoadGame();
    QCOMPARE(answerer.Count(), 0);
    // Covers the two taken pieces in tray columns 10 and 11 as well as the squares.
    QCOMPARE(designer.Decl.Board, state.Board);
    QCOMPARE(designer.Decl.Turn, Blue);
    QVERIFY(window.OptPlayer[1]->isChecked());
    QCOMPARE(designer.Decl.RedSeconds, 1234);
    QCOMPARE(designer.Decl.BlueSeconds, 4321);
    QCOMPARE(designer.Decl.CastleP1KingSide, FlagFalse);
    QCOMPARE(window.picBoard->Image(), ExpectedPicture(window, designer.Decl.Board));
}

// A Q_OBJECT class declared in a .cpp file needs its .moc file included after the class, hence the
// include that closes the file.
ORVIK_TEST(tst_DesignerFiles)
#include "tst_designerfiles.moc"
