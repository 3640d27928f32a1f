#include "LocalGame.h"
#include "NoticeAnswerer.h"
#include "PictureBox.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

using namespace Orvik;

namespace {

// A position written as pieces "K51 k58 R12": the kind's letter (K Q B N R P), capital for
// Red and small for Blue, then the column and the row.
void Place(Declarations& decl, const QString& pieces) {
    const QString kinds = QStringLiteral("KQBNRP");
    for (const QString& piece : pieces.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto kind = static_cast<PieceCode>(kinds.indexOf(piece[0].toUpper()) + 1);
        QVERIFY2(kind > 0 && piece.size() == 3, qPrintable(piece));
        decl.Board(piece[1].digitValue(), piece[2].digitValue()) =
            piece[0].isUpper() ? kind : static_cast<PieceCode>(-kind);
    }
}

// A two-player game on a position of the test's own, with the given side to move and no castling
// right; sound off, so that the notices can be dismissed at once (game-over ones after 0.5 s).
class VerdictGame : public LocalGame {
public:
    VerdictGame(const QString& pieces, Side turn) {
        Decl.SoundOn = 0;
        EmptyBoard();
        Place(Decl, pieces);
        Decl.Turn = turn;
        Decl.CastleP1KingSide = Decl.CastleP1QueenSide = 0;
        Decl.CastleP2KingSide = Decl.CastleP2QueenSide = 0;
        Decl.PendingCastleP1KingSide = Decl.PendingCastleP1QueenSide = 0;
        Decl.PendingCastleP2KingSide = Decl.PendingCastleP2QueenSide = 0;
        Redraw();
    }
};

// Counts the paints that reach the board on the screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

} // namespace

// The verdict after a move and the display of a move that came from elsewhere.
class VerdictTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void verdictAfterAMove_data() {
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<int>("turn");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("isStaleMate");
        QTest::newRow("check to Blue")
            << "K51 k58 R12" << 1 << QPoint(1, 2) << QPoint(1, 8) << "frmCheckBlue Check" << 7;
        QTest::newRow("check to Red")
            << "K51 k58 r17" << -1 << QPoint(1, 7) << QPoint(1, 1) << "frmCheckRed Check" << 7;
        // A rook along the first row; the king's own pawns shut it in.
        QTest::newRow("mate of Red") << "K81 P72 P82 k58 r15" << -1 << QPoint(1, 5) << QPoint(1, 1)
                                     << "frmCheckMateRed CheckMate" << 0;
        // The bishop checks along the long diagonal, and the one pawn step that would block it
        // is a double step beside an enemy pawn, which the move input refuses.
        QTest::newRow("mate of Blue, the block refused beside a pawn")
            << "K14 B31 P45 k88 b78 p57 p87" << 1 << QPoint(3, 1) << QPoint(2, 2)
            << "frmCheckMateBlue CheckMate" << 0;
        QTest::newRow("mate of Red, the block refused beside a pawn")
            << "k15 b38 p44 K81 B71 P52 P82" << -1 << QPoint(3, 8) << QPoint(2, 7)
            << "frmCheckMateRed CheckMate" << 0;
        // The queen takes every square around the Blue king without attacking it.
        QTest::newRow("stalemate of Blue") << "K11 Q71 k88" << 1 << QPoint(7, 1) << QPoint(7, 6)
                                           << "frmCheckMateBlue StaleMate" << -1;
        // The last piece besides the kings is taken.
        QTest::newRow("only the kings left") << "K51 n52 k58" << 1 << QPoint(5, 1) << QPoint(5, 2)
                                             << "frmCheckMateBlue StaleMate" << -1;
        QTest::newRow("nothing to tell")
            << "K51 R12 k58" << 1 << QPoint(1, 2) << QPoint(1, 3) << "" << 7;
    }

    void verdictAfterAMove() {
        QFETCH(QString, pieces);
        QFETCH(int, turn);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, notice);
        QFETCH(int, isStaleMate);
        VerdictGame game(pieces, Side(turn));
        QVERIFY(game.Exposed);
        game.Decl.IsStaleMate = 7; // kept unless a game-over notice comes
        NoticeAnswerer notices;
        // A local commit stops the game clock while its notice is up.
        QStringList clockWhileShown;
        notices.WhileShown = [&] {
            clockWhileShown << (game.Window->TimerGame->isActive() ? "running" : "stopped");
        };
        game.Play(from.x(), from.y(), to.x(), to.y());
        QCOMPARE(notices.Shown.join(", "), notice);
        QCOMPARE(game.Decl.IsStaleMate, Flag(isStaleMate));
        QCOMPARE(game.Decl.Turn, Side(-turn));
        if (!notice.isEmpty())
            QCOMPARE(clockWhileShown, QStringList{"stopped"});
        QVERIFY(game.Window->TimerGame->isActive());
        QCOMPARE(game.Decl.BoardReady, FlagTrue);
        QVERIFY(game.ScreenShowsBoard());
        // No notice ends the game: the side to move can still take up a piece.
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        const QString own =
            pieces.split(' ').filter(QRegularExpression(turn == 1 ? "^k" : "^K"))[0];
        game.Click(own[1].digitValue(), own[2].digitValue());
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
    }

    void verdictItself_data() {
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<int>("turn");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("noMove");
        // Kings side by side: no safe move, and in check.
        QTest::newRow("two kings, Red in check")
            << "K54 k55" << 1 << "frmCheckMateRed CheckMate" << -1;
        QTest::newRow("two kings apart, Red")
            << "K51 k58" << 1 << "frmCheckMateRed StaleMate" << -1;
        QTest::newRow("mate of Blue") << "k18 Q17 K26" << -1 << "frmCheckMateBlue CheckMate" << -1;
        QTest::newRow("check of Blue") << "k58 Q57 K11" << -1 << "frmCheckBlue Check" << 0;
        QTest::newRow("start position") << "" << -1 << "" << 0;
    }

    void verdictItself() {
        QFETCH(QString, pieces);
        QFETCH(int, turn);
        QFETCH(QString, notice);
        QFETCH(int, noMove);
        VerdictGame game(pieces, Side(turn));
        if (pieces.isEmpty()) {
            PieceStart(game.Decl);
            game.Redraw();
        }
        const BoardGrid board = game.Decl.Board;
        NoticeAnswerer notices;
        QCOMPARE(game.Window->ShowPositionVerdict(), Flag(noMove));
        QCOMPARE(notices.Shown.join(", "), notice);
        QVERIFY(game.Decl.Board == board);
        QCOMPARE(game.Decl.Turn, Side(turn));
    }

    void opponentMove_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QStringList>("blinking");
        QTest::newRow("plain move") << "K51 k58 p57"
                                    << "K51 k58 p55" << false << QStringList{"5,5"};
        QTest::newRow("castling") << "K51 R81 k58"
                                  << "K71 R61 k58" << false << QStringList{"6,1", "7,1"};
        QTest::newRow("capture") << "K51 P44 k58 p55"
                                 << "K51 k58 p44" << false << QStringList{"4,4"};
        QTest::newRow("several squares, column by column")
            << "K51 k58 N32 p37 P62"
            << "K51 k58 B32 n37 P64 Q65" << false << QStringList{"3,2", "3,7", "6,4", "6,5"};
        QTest::newRow("turned view") << "K51 R81 k58"
                                     << "K71 R61 k58" << true << QStringList{"6,1", "7,1"};
        QTest::newRow("identical board") << "K51 k58"
                                         << "K51 k58" << false << QStringList{};
    }

    void opponentMove() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, turned);
        QFETCH(QStringList, blinking);
        VerdictGame game(before, Blue);
        game.Decl.SoundOn = FlagTrue;
        if (turned)
            game.Window->mnuFlipBoard->trigger();
        QCOMPARE(game.Decl.Flipped, turned ? FlagTrue : FlagFalse);
        QVERIFY(game.ScreenShowsBoard());
        game.EmptyBoard();
        Place(game.Decl, after);
        // A capture puts its piece into the tray, which never blinks.
        if (QTest::currentDataTag() == QByteArray("capture"))
            game.Decl.Board(11, 1) = Pawn;

        struct Pause {
            double Seconds;
            QImage Screen;
            bool Painted;
        };
        std::vector<Pause> pauses;
        PaintCounter paints(*game.Window->picBoard);
        int paintsSeen = 0;
        game.Window->BlinkPause = [&](double seconds) {
            pauses.push_back(
                {seconds, game.Window->picBoard->Image().copy(), paints.Count > paintsSeen});
            paintsSeen = paints.Count;
        };
        const auto sounds = game.Played();
        game.Window->ShowOpponentMove();
        QCOMPARE(game.SoundsSince(sounds), QString("movedone"));
        QCOMPARE(game.Decl.Turn, Red);
        QVERIFY(game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(!game.Window->imgPlayer2Turn->isHidden());
        // The blink leaves the board as a full redraw would draw it.
        const QImage plain = game.Window->picBoard->Image().copy();
        QVERIFY(game.ScreenShowsBoard());

        // Each pause shows the frame on one square or on none.
        const auto framed = [&](const QImage& screen) {
            QStringList squares;
            for (int x = 1; x <= 8; ++x)
                for (int y = 1; y <= 8; ++y) {
                    const QPoint centre = game.Centre(x, y);
                    const QRect square(centre - QPoint(25, 25), QSize(50, 50));
                    if (screen.copy(square) != plain.copy(square))
                        squares << QString("%1,%2").arg(x).arg(y);
                }
            return squares.isEmpty() ? QString("-") : squares.join('+');
        };
        QStringList seen, expected;
        for (const Pause& pause : pauses) {
            seen << framed(pause.Screen);
            QCOMPARE(pause.Seconds, 0.25);
            QVERIFY(pause.Painted);
        }
        for (const QString& square : blinking)
            for (int i = 0; i < 3; ++i)
                expected << square << "-";
        QCOMPARE(seen, expected);
        // The frame is the selection's own.
        if (!blinking.isEmpty()) {
            const QStringList first = blinking[0].split(',');
            game.Window->PieceSelect(std::int16_t(first[0].toInt()),
                                     std::int16_t(first[1].toInt()));
            QCOMPARE(game.Window->picBoard->Image(), pauses[0].Screen);
        }
    }

    void blinkRunsNoEvents() {
        // The real pauses: a timer due in the middle of the blink waits for its end.
        VerdictGame game("K51 k58 p57", Red);
        game.EmptyBoard();
        Place(game.Decl, "K51 k58 p56");
        bool fired = false;
        QTimer::singleShot(1000, [&fired] { fired = true; });
        QElapsedTimer elapsed;
        elapsed.start();
        game.Window->ShowOpponentMove();
        QVERIFY(elapsed.elapsed() >= 1500);
        QVERIFY(!fired);
        QCOMPARE(game.Decl.Turn, Blue);
        QVERIFY(!game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(game.Window->imgPlayer2Turn->isHidden());
        QTRY_VERIFY(fired);
        QVERIFY(game.ScreenShowsBoard());
    }
};

ORVIK_TEST(VerdictTest)
#include "tst_verdict.moc"
