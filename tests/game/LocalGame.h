#pragma once

#include "GameFixture.h"
#include "PictureBox.h"
#include "Wave.h"

#include <QAction>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// A main window on the screen with a two-player game started from its menu, played with real
// mouse events on the board. Squares are given as (column, row) of the board; the fixture finds
// them on the screen in the view as it is turned.
class LocalGame {
public:
    LocalGame() {
        StartValues(Decl);
        Window = LoadedMain(Decl);
        Window->show();
        Exposed = QTest::qWaitForWindowExposed(Window.get());
        Window->mnu2PlayerGame->trigger();
    }

    // Empties the squares and the tray, keeping the game and its rights as they are.
    void EmptyBoard() {
        for (int column = 1; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                Decl.Board(column, row) = NoPiece;
    }

    // Shows Board as it now stands, after a test has set it up by hand.
    void Redraw() {
        Decl.PrevBoard = Decl.Board;
        Window->ClearBoard();
        Window->UpdateBoard();
    }

    QPoint Centre(int column, int row) const {
        if (Decl.Flipped == FlagTrue) {
            column = 9 - column;
            row = 9 - row;
        }
        return QPoint(50 * (column - 1) + 25, 50 * (row - 1) + 25);
    }

    void Click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        ClickAt(Centre(column, row), button);
    }

    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Window->picBoard, button, {}, at);
    }

    // A double click as Qt delivers it: press, release, double click, release.
    void DoubleClick(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = Centre(column, row);
        QTest::mouseClick(Window->picBoard, button, {}, at);
        QTest::mouseDClick(Window->picBoard, button, {}, at);
        QTest::mouseRelease(Window->picBoard, button, {}, at);
    }

    void PressMove() { QTest::mouseClick(Window->cmdMove, Qt::LeftButton); }
    void PressCancel() { QTest::mouseClick(Window->cmdCancelMove, Qt::LeftButton); }

    // A whole move: both clicks, then "Move".
    void Play(int fromColumn, int fromRow, int toColumn, int toRow) {
        Click(fromColumn, fromRow);
        Click(toColumn, toRow);
        PressMove();
    }

    // The sounds started so far, to be compared with SoundsSince.
    struct Sounds {
        int Move = 0;
        int Invalid = 0;
        int Check = 0;
        int MoveDone = 0;
    };
    Sounds Played() const {
        return {Window->MMSndMove->Plays(), Window->MMSndInvalid->Plays(),
                Window->MMSndCheck->Plays(), Window->MMSndMoveDone->Plays()};
    }
    // The sounds started since before, by name in a fixed order ("move invalid"), or "none".
    QString SoundsSince(const Sounds& before) const {
        const Sounds now = Played();
        QStringList names;
        auto add = [&names](int count, const char* name) {
            for (int i = 0; i < count; ++i)
                names << QString::fromLatin1(name);
        };
        add(now.Move - before.Move, "move");
        add(now.Invalid - before.Invalid, "invalid");
        add(now.Check - before.Check, "check");
        add(now.MoveDone - before.MoveDone, "movedone");
        return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(' '));
    }

    // The state of the move being entered: the three flags and the two buttons.
    QString EntryState() const {
        return QStringLiteral("selected %1 pending %2 highlight %3 move %4 cancel %5")
            .arg(Decl.PieceSelected)
            .arg(Decl.MovePending)
            .arg(Decl.HighlightShown)
            .arg(Window->cmdMove->isEnabled() ? "on" : "off")
            .arg(Window->cmdCancelMove->isEnabled() ? "on" : "off");
    }
    static QString NothingSelected() {
        return QStringLiteral("selected 0 pending 0 highlight 0 move off cancel off");
    }
    static QString PieceSelected() {
        return QStringLiteral("selected -1 pending 0 highlight -1 move off cancel on");
    }
    static QString TentativeMove() {
        return QStringLiteral("selected -1 pending -1 highlight 0 move on cancel on");
    }

    // Whether the screen shows Board (and the highlight while it is shown) exactly as a full
    // redraw would.
    bool ScreenShowsBoard() {
        const QImage shown = Window->picBoard->Image().copy();
        Window->ClearBoard();
        Window->UpdateBoard();
        if (Decl.HighlightShown == FlagTrue)
            Window->PieceSelect(Decl.SelectedX, Decl.SelectedY);
        return Window->picBoard->Image() == shown;
    }

    SettingsFolder Settings;
    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;
    bool Exposed = false;
};
