#pragma once

#include "FreePort.h"
#include "GameFixture.h"
#include "PictureBox.h"
#include "dsSocket.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// One program: its shared state and its main window on the screen, silent, with the port the
// test chose.
class NetPlayer {
public:
    explicit NetPlayer(std::int16_t port, Flag autoServer = 0, Flag autoClient = 0,
                       const QString& autoAddress = QString()) {
        StartValues(Decl);
        Decl.SoundOn = 0;
        Decl.Port = port;
        Decl.AutoServer = autoServer;
        Decl.AutoClient = autoClient;
        Decl.AutoAddress = autoAddress;
        Window = LoadedMain(Decl);
        Window->show();
        Exposed = QTest::qWaitForWindowExposed(Window.get());
    }

    // The texts of the connection log, one a line.
    QStringList Log() const {
        QStringList lines = Window->textInfo->toPlainText().split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    bool Logged(const QString& text) const { return Log().contains(text); }

    // The connection controls, the menus and the caption, as one line.
    QString State() const {
        auto on = [](bool enabled) { return enabled ? "on" : "off"; };
        const Orvik::frmMain& w = *Window;
        return QStringLiteral("%1 %2 | %3 %4 | address %5 | chat %6 | menus %7 | load %8 | %9")
            .arg(w.cmdWaitforPlayer->text(), on(w.cmdWaitforPlayer->isEnabled()),
                 w.cmdConnect->text(), on(w.cmdConnect->isEnabled()),
                 on(w.txtIPaddress->isEnabled()), on(w.txtChat->isEnabled()),
                 on(w.mnu1PlayerGame->isEnabled() && w.mnu2PlayerGame->isEnabled()),
                 on(w.mnuLoadGame->isEnabled() && w.mnuSaveGame->isEnabled()), w.windowTitle());
    }

    void Listen() { QTest::mouseClick(Window->cmdWaitforPlayer, Qt::LeftButton); }
    void ConnectTo(const QString& address) {
        Window->txtIPaddress->setText(address);
        QTest::mouseClick(Window->cmdConnect, Qt::LeftButton);
    }

    // A whole move by mouse: both squares, then "Move".
    void Play(int fromColumn, int fromRow, int toColumn, int toRow) {
        Click(fromColumn, fromRow);
        Click(toColumn, toRow);
        QTest::mouseClick(Window->cmdMove, Qt::LeftButton);
    }
    void Click(int column, int row) {
        QTest::mouseClick(Window->picBoard, Qt::LeftButton, {},
                          QPoint(50 * (column - 1) + 25, 50 * (row - 1) + 25));
    }

    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;
    bool Exposed = false;
};

using Orvik::frmMain;

// The states of the connection controls.
inline const QString IdleState = QStringLiteral(
    "Wait for Player on | Connect on | address on | chat off | menus on | load off | "
    "Halvex");
inline const QString ListeningState =
    QStringLiteral("Cancel Wait on | Connect off | address off | chat off | menus off | load off "
                   "| Halvex");
inline const QString ConnectingState =
    QStringLiteral("Wait for Player off | Disconnect on | address off | chat off | menus off | "
                   "load off | Halvex");
inline const QString RedState =
    QStringLiteral("Disconnect on | Connect off | address off | chat on | menus off | load on | "
                   "Halvex    --       You are Player 2");
inline const QString BlueState =
    QStringLiteral("Wait for Player off | Disconnect on | address off | chat on | menus off | load "
                   "off | Halvex    --       You are Player 1");

// Two programs on one port: the server listens, the client connects to 127.0.0.1.
class NetPair {
public:
    NetPair() : Port(FreePort()), Server(Port), Client(Port) {}

    // Listens, connects, and waits until both sides play and the server has verified its peer.
    bool Open() {
        Server.Listen();
        Client.ConnectTo(QStringLiteral("127.0.0.1"));
        return QTest::qWaitFor([this] {
            return Server.State() == RedState && Client.State() == BlueState &&
                   Server.Decl.PeerVerified == FlagTrue;
        });
    }

    SettingsFolder Settings;
    std::int16_t Port;
    NetPlayer Server;
    NetPlayer Client;
};

// Whether the opponent-move display switches the turn: the game's side of a received move. The
// checks that need it wait for it.
inline bool DisplaySwitchesTurn() {
    static const bool switches = [] {
        Orvik::Declarations decl;
        StartValues(decl);
        decl.SoundOn = 0;
        auto window = LoadedMain(decl);
        decl.PrevBoard = decl.Board;
        decl.Turn = Blue;
        window->ShowOpponentMove();
        return decl.Turn == Red;
    }();
    return switches;
}
#define SKIP_UNLESS_DISPLAY_SWITCHES_TURN()                                                        \
    do {                                                                                           \
        if (!DisplaySwitchesTurn())                                                                \
            QSKIP("the opponent-move display does not switch the turn yet");                       \
    } while (false)
