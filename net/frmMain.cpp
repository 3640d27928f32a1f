// frmMain's network play: connections, the connection log, network messages and the chat line.
#include "frmMain.h"

#include "ControlHook.h"
#include "InterfaceFont.h"
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "NumberText.h"
#include "PictureBox.h"
#include "PieceStart.h"
#include "TimeOfDay.h"
#include "Wait.h"
#include "dsSocket.h"
#include "frmNetSetup.h"
#include "frmVeskChat.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextOption>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace Orvik {

namespace {

const QString CRLF = QStringLiteral("\r\n");

const QString CaptionIdle = QStringLiteral("Halvex");
const QString CaptionRed = QStringLiteral("Halvex    --       You are Player 2");
const QString CaptionBlue = QStringLiteral("Halvex    --       You are Player 1");

// These captions are also the state of the two buttons: WaitforPlayer and Connect choose their
// branch by comparing the button's text, so code that sets a caption has to use these constants.
const QString WaitCaption = QStringLiteral("Wait for Player");
const QString CancelWaitCaption = QStringLiteral("Cancel Wait");
const QString ConnectCaption = QStringLiteral("Connect");
const QString DisconnectCaption = QStringLiteral("Disconnect");

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

// A run of socket steps whose failures are trapped: a failing step is skipped and the next
// runs; afterwards the last failure tells what went wrong.
class Trap {
public:
    // The socket call is the argument, so it has already run when Step sees its result, and an
    // earlier failure stops nothing. The description is read at once, before the next call on the
    // socket can replace it. Results 0, 7, 0 leave Number at 7.
    void Step(int failure, const dsSocket& socket) {
        if (failure != 0) {
            Number = failure;
            Description = socket.LastErrorDesc();
        }
    }
    bool Failed() const { return Number != 0; }
    // "n:t" as the log writes it.
    QString Text() const { return QString::number(Number) + QLatin1Char(':') + Description; }

    int Number = 0;
    QString Description;
};

// Bytes received or sent, as the log shows them.
QString LogText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A text as the connection log shows it. The box's layout takes time for every character, every
// line and every character drawn on top of another, and a line that wraps between words only
// takes time with the square of its length (each row looks for the line's next blank): texts
// far beyond anything typed or pasted are cut, and a long line has the box wrap anywhere.
struct ShownText {
    QString Text;
    bool LongLine = false;
};

// Whether the character at i ends a line of the box whatever its width: a character that inserts
// a paragraph or breaks the line; a CR LF ends it once, at its LF.
bool EndsLogLine(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r')
        return i + 1 == text.size() || text[i + 1] != u'\n';
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
           c == 0xFDD0 || c == 0xFDD1;
}

// CR LF, a lone LF or CR, or nothing.
qsizetype LineEndLength(QStringView text) {
    if (text.endsWith(u"\r\n"))
        return 2;
    return text.endsWith(u'\n') || text.endsWith(u'\r') ? 1 : 0;
}

ShownText LogShown(const QString& text) {
    const qsizetype end = text.size() - LineEndLength(text);
    // A cut falls between two characters as the screen shows them (a CR LF is one); one past
    // the limit is as far as the scan needs to look to find it.
    const qsizetype scanned = std::min(end, frmMain::LogTextLimit + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.constData(), scanned);
    qsizetype cut = -1;
    qsizetype lines = 0;
    qsizetype lineStart = 0;
    qsizetype longest = 0;
    for (qsizetype at = 0; at < scanned;) {
        const qsizetype next = characters.toNextBoundary();
        if (next > frmMain::LogTextLimit || next - at > frmMain::LogClusterLimit) {
            cut = at;
            break;
        }
        for (qsizetype i = at; i < next; ++i)
            if (EndsLogLine(text, i)) {
                longest = std::max(longest, i - lineStart);
                lineStart = i + 1;
                ++lines;
            }
        if (lines >= frmMain::LogLineLimit && next < end) {
            cut = next;
            break;
        }
        at = next;
    }
    longest = std::max(longest, (cut < 0 ? end : cut) - lineStart);
    const bool longLine = longest > frmMain::LogWordWrapLimit;
    if (cut < 0)
        return {text, longLine};
    qsizetype leftOut = 0;
    for (qsizetype i = cut; i < end; ++i)
        if (!text[i].isLowSurrogate() || i == cut || !text[i - 1].isHighSurrogate())
            ++leftOut;
    const QString count = leftOut == 1
                              ? QStringLiteral("... (1 character left out)")
                              : QStringLiteral("... (%1 characters left out)").arg(leftOut);
    return {text.left(cut) + count + text.right(text.size() - end), longLine};
}

void SetWrapMode(QPlainTextEdit& box, QTextOption::WrapMode mode) {
    // Every change lays the whole box out anew.
    if (box.wordWrapMode() != mode)
        box.setWordWrapMode(mode);
}

// The desktop's browser takes only web pages: anything else (a file, a script, a program path)
// never leaves the game.
bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme alone is not enough: an address without a host is turned down as well. One typed
    // without a scheme has an empty scheme and fails too.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A message that a builder could make goes out; one it could not stays here, with a log line.
void SendBuilt(frmMain& window, const std::optional<std::string>& message, const QString& what) {
    if (message)
        window.SendMessage(*message);
    else
        window.UpdateChatInfo(
            QStringLiteral("The %1 holds a code that no piece has: not sent to PLAYER.").arg(what) +
            CRLF);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void frmMain::ConnectNetwork() {
    // Socket1 listens; Socket2 carries the game on both sides, as Socket1_Accept hands the
    // accepted connection over to it. Call this once, after the sockets and controls exist: a
    // second call would run each handler twice per signal.
    connect(Socket1, &dsSocket::Accept, this, [this](int id) { Socket1_Accept(id); });
    connect(Socket1, &dsSocket::Exception, this,
            [this](int code, const QString& desc) { Socket1_Exception(code, desc); });
    connect(Socket1, &dsSocket::SendReady, this, [this] { Socket1_SendReady(); });
    connect(Socket2, &dsSocket::Connect, this, [this] { Socket2_Connect(); });
    connect(Socket2, &dsSocket::Close, this, [this] { Socket2_Close(); });
    connect(Socket2, &dsSocket::Exception, this,
            [this](int code, const QString& desc) { Socket2_Exception(code, desc); });
    connect(Socket2, &dsSocket::SendReady, this, [this] { Socket2_SendReady(); });
    connect(Socket2, &dsSocket::Receive, this,
            [this](const QByteArray& data) { Socket2_Receive(data); });

    connect(cmdWaitforPlayer, &QPushButton::clicked, this, [this] { cmdWaitforPlayer_Click(); });
    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdconnect_Click(); });

    ControlHook::OnKeyPress(*txtIPaddress, [this](int& key) { txtIPaddress_KeyPress(key); });
    ControlHook::OnKeyPress(*txtChat, [this](int& key) { txtChat_KeyPress(key); });
    ControlHook::AfterGotFocus(*txtChat, [this] { txtChat_GotFocus(); });
    ControlHook::OnKeyPress(*textInfo, [this](int& key) { textinfo_KeyPress(key); });
    // The board takes the focus that the log hands it, and with it the keys.
    if (picBoard->focusPolicy() == Qt::NoFocus)
        picBoard->setFocusPolicy(Qt::StrongFocus);
    ControlHook::AfterKeyPress(*picBoard, [this](int& key) { picBoard_KeyPress(key); });
    ControlHook::AfterKeyPress(*cmdMove, [this](int& key) { cmdMove_KeyPress(key); });
    ControlHook::AfterKeyPress(*cmdCancelMove, [this](int& key) { cmdCancelMove_KeyPress(key); });
    ControlHook::AfterKeyPress(*cmdWaitforPlayer,
                               [this](int& key) { cmdWaitforPlayer_KeyPress(key); });
    ControlHook::AfterKeyPress(*cmdConnect, [this](int& key) { cmdconnect_KeyPress(key); });

    OpenChatAddress = [](const QString& address) {
        return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    };
}

// Goes off when this side listens or connects; a path back to idle has to call it with true, or
// the menus stay disabled.
void frmMain::SetGameMenus(bool enabled) {
    mnu1PlayerGame->setEnabled(enabled);
    mnu2PlayerGame->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Connections

void frmMain::AutoConnect() {
    if (Decl.AutoServer == FlagTrue) {
        WaitforPlayer();
    } else if (Decl.AutoClient == FlagTrue) {
        // Connect reads the address from the box, so it has to be there first. With both flags
        // set, AutoServer wins and this is not reached.
        txtIPaddress->setText(Decl.AutoAddress);
        Connect();
    }
}

void frmMain::cmdWaitforPlayer_Click() {
    WaitforPlayer();
}

void frmMain::cmdconnect_Click() {
    Connect();
}

void frmMain::WaitforPlayer() {
    GameOff();
    const QString caption = cmdWaitforPlayer->text();
    Trap trap;
    if (caption == WaitCaption) {
        trap.Step(Socket1->LocalPort(Decl.Port), *Socket1);
        trap.Step(Socket1->BindAddress(QStringLiteral("0.0.0.0")), *Socket1);
        trap.Step(Socket1->Action(dsSocket::ActionListen), *Socket1);
        if (!trap.Failed()) {
            UpdateChatInfo(QStringLiteral("Listening for PLAYER...") + CRLF);
            SetCaption(*cmdWaitforPlayer, CancelWaitCaption);
            SetGameMenus(false);
            cmdConnect->setEnabled(false);
            txtIPaddress->setEnabled(false);
        } else {
            UpdateChatInfo(QStringLiteral("Error listening for connection.  ") + trap.Text() +
                           QStringLiteral("...") + CRLF);
        }
    } else if (caption == CancelWaitCaption) {
        trap.Step(Socket1->Action(dsSocket::ActionClose), *Socket1);
        if (!trap.Failed()) {
            UpdateChatInfo(QStringLiteral("Listen cancelled...") + CRLF);
            SetCaption(*cmdWaitforPlayer, WaitCaption);
            cmdConnect->setEnabled(true);
            txtIPaddress->setEnabled(true);
            SetGameMenus(true);
            txtChat->setEnabled(false);
        } else {
            UpdateChatInfo(trap.Description + QStringLiteral("...") + CRLF);
        }
    } else {
        trap.Step(Socket2->Action(dsSocket::ActionClose), *Socket2);
        if (!trap.Failed()) {
            UpdateChatInfo(QStringLiteral("Disconnected from PLAYER") + CRLF);
            setWindowTitle(CaptionIdle);
            DisconnectRestart();
        } else {
            UpdateChatInfo(trap.Description + QStringLiteral("...") + CRLF);
        }
    }
}

void frmMain::Connect() {
    GameOff();
    Trap trap;
    if (cmdConnect->text() == ConnectCaption) {
        trap.Step(Socket2->RemoteHost(QString()), *Socket2);
        trap.Step(Socket2->RemoteAddress(txtIPaddress->text()), *Socket2);
        trap.Step(Socket2->RemotePort(Decl.Port), *Socket2);
        if (Socket2->State() == dsSocket::StateInUse) {
            QMessageBox box(QMessageBox::NoIcon, CaptionIdle,
                            QStringLiteral("Socket already in use!"), QMessageBox::Ok, this);
            box.exec();
            return;
        }
        UpdateChatInfo(QStringLiteral("Connecting to server...") + CRLF);
        trap.Step(Socket2->Action(dsSocket::ActionConnect), *Socket2);
        if (!trap.Failed()) {
            UpdateChatInfo(QStringLiteral("Trying to Connect to: ") + txtIPaddress->text() + CRLF);
            SetCaption(*cmdConnect, DisconnectCaption);
            cmdWaitforPlayer->setEnabled(false);
            SetGameMenus(false);
            txtIPaddress->setEnabled(false);
        } else {
            UpdateChatInfo(trap.Text() + QStringLiteral("...") + CRLF);
        }
    } else {
        trap.Step(Socket2->Action(dsSocket::ActionClose), *Socket2);
        if (!trap.Failed()) {
            UpdateChatInfo(QStringLiteral("Disconnected from ") + txtIPaddress->text() +
                           QStringLiteral("...") + CRLF);
            setWindowTitle(CaptionIdle);
            DisconnectRestart();
        } else {
            UpdateChatInfo(trap.Description + QStringLiteral("...") + CRLF);
        }
    }
}

void frmMain::Socket1_Accept(int SocketID) {
    // A new peer starts unverified, with nothing of an earlier connection in the buffer.
    Decl.ResetReceiver(FlagFalse);
    Trap trap;
    trap.Step(Socket2->SocketHandle(SocketID), *Socket2);
    trap.Step(Socket1->Action(dsSocket::ActionClose), *Socket1);
    if (!trap.Failed()) {
        UpdateChatInfo(QStringLiteral("Connected to: ") + Socket1->RemoteAddress() + CRLF);
        SetCaption(*cmdWaitforPlayer, DisconnectCaption);
        txtChat->setEnabled(true);
        Decl.NetGame = FlagTrue;
        Decl.GameOn = FlagTrue;
        Decl.NetSide = Red;
        Decl.Turn = Blue;
        PieceStart(Decl);
        TimerGame->start();
        Decl.GameStartTime = TimeOfDay::RoundedSeconds();
        Decl.ClockMark = Decl.GameStartTime;
        imgPlayer1Turn->show();
        imgPlayer2Turn->hide();
        mnuLoadGame->setEnabled(true);
        mnuSaveGame->setEnabled(true);
        setWindowTitle(CaptionRed);
    } else {
        UpdateChatInfo(QStringLiteral("Error CONNECTING.  ") + trap.Text() + QStringLiteral("...") +
                       CRLF);
        SetCaption(*cmdWaitforPlayer, WaitCaption);
        cmdConnect->setEnabled(true);
        SetGameMenus(true);
        txtIPaddress->setEnabled(true);
        txtChat->setEnabled(false);
    }
}

void frmMain::Socket1_Exception(int, const QString& ErrorDesc) {
    UpdateChatInfo(QStringLiteral("Error: ") + ErrorDesc + QStringLiteral(" Closing.") + CRLF);
    Socket1->Action(dsSocket::ActionClose);
    SetCaption(*cmdWaitforPlayer, WaitCaption);
    cmdConnect->setEnabled(true);
    txtIPaddress->setEnabled(true);
    txtChat->setEnabled(false);
    SetGameMenus(true);
}

void frmMain::Socket2_Connect() {
    SetGameMenus(false);
    UpdateChatInfo(QStringLiteral("Connected to PLAYER ") + txtIPaddress->text() + CRLF);
    // The connecting side checks nothing of its peer; its buffer starts empty.
    Decl.ResetReceiver(FlagTrue);
    SendMessage(IdentMessage());
    txtChat->setEnabled(true);
    Decl.NetSide = Blue;
    Decl.Turn = Blue;
    Decl.NetGame = FlagTrue;
    Decl.GameOn = FlagTrue;
    ClearBoard();
    PieceStart(Decl);
    UpdateBoard();
    TimerGame->start();
    Decl.GameStartTime = TimeOfDay::RoundedSeconds();
    Decl.ClockMark = Decl.GameStartTime;
    imgPlayer2Turn->hide();
    imgPlayer1Turn->show();
    setWindowTitle(CaptionBlue);
}

void frmMain::Socket2_Close() {
    UpdateChatInfo(QStringLiteral("Closing Connection.") + CRLF);
    DisconnectRestart();
    setWindowTitle(CaptionIdle);
}

void frmMain::Socket2_Exception(int ErrorCode, const QString& ErrorDesc) {
    if (ErrorCode == dsSocket::ErrorReset || ErrorCode == dsSocket::ErrorOther) {
        UpdateChatInfo(ErrorDesc + CRLF);
    } else if (ErrorCode == dsSocket::ErrorRefused) {
        // Nobody listens yet: ask again (the socket reports a refusal no sooner than a second
        // after the request, so this does not spin).
        Socket2->Action(dsSocket::ActionClose);
        SetCaption(*cmdConnect, ConnectCaption);
        Connect();
        return;
    } else {
        UpdateChatInfo(ErrorDesc + QStringLiteral(". Closing Connection.") + CRLF);
        Socket2->Action(dsSocket::ActionClose);
    }
    cmdConnect->setEnabled(true);
    cmdWaitforPlayer->setEnabled(true);
    txtIPaddress->setEnabled(true);
    txtChat->setEnabled(false);
    SetGameMenus(true);
    SetCaption(*cmdConnect, ConnectCaption);
}

void frmMain::DisconnectRestart() {
    cmdWaitforPlayer->setEnabled(true);
    cmdConnect->setEnabled(true);
    Decl.HighlightShown = 0;
    txtIPaddress->setEnabled(true);
    txtChat->setEnabled(false);
    Decl.NetGame = 0;
    Decl.GameOn = 0;
    TimerGame->stop();
    SetCaption(*cmdConnect, ConnectCaption);
    SetCaption(*cmdWaitforPlayer, WaitCaption);
    SetGameMenus(true);
    mnuLoadGame->setEnabled(false);
    mnuSaveGame->setEnabled(false);
    RestartGame();
}

void frmMain::UpdateChatInfo(const QString& text) {
    const ShownText shown = LogShown(text);
    ++Decl.InfoLines;
    if (Decl.InfoLines > 50) {
        textInfo->clear();
        Decl.InfoLines = 1;
        // The long lines are gone: words wrap whole again.
        SetWrapMode(*textInfo, QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    if (shown.LongLine)
        SetWrapMode(*textInfo, QTextOption::WrapAnywhere);
    QTextCursor cursor = textInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown.Text);
    textInfo->setTextCursor(cursor);
    textInfo->ensureCursorVisible();
    // The board takes the focus back, unless a modal window keeps the main window out of reach.
    if (Decl.MainShown == FlagTrue) {
        QWidget* modal = QApplication::activeModalWidget();
        const bool blocked = modal != nullptr && modal != this;
        if (!blocked && picBoard->isVisible() && picBoard->isEnabled())
            picBoard->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------------------------
// Network messages

void frmMain::SendMessage(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    SendMessage(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void frmMain::SendMessage(const std::string& message) {
    const QPointer<frmMain> self(this);
    // Cleared before the try, so that readiness left over from an earlier message cannot end the
    // wait below at once.
    Decl.CanSend = 0;
    const int failure = Socket2->Send(message);
    if (failure == 0) {
        Decl.CanSend = FlagTrue;
        return;
    }
    const QString description = Socket2->LastErrorDesc();
    if (failure != dsSocket::ErrorWouldBlock) {
        ReportSendFailure(failure, description);
        return;
    }
    // The socket holds too much unsent: wait for it to drain, with events running, measured
    // on the steady clock from the start taken to the whole second.
    const double start = RoundHalfEven(TimeOfDay::Steady());
    // Because start is rounded, the limit shifts by up to half a second: at 10.4 the start is 10
    // and the wait ends 0.4 seconds early, at 10.6 it is 11 and the wait ends 0.4 seconds late.
    while (Decl.CanSend == 0 && TimeOfDay::Steady() - start < SendWaitSeconds) {
        // Events must run here, or Socket2_SendReady could not set CanSend. They may also destroy
        // the window, so self is tested before the member Unloaded is read.
        WaitHandlingEvents(0.01);
        if (!self || Unloaded)
            return;
    }
    const bool ready = Decl.CanSend != 0;
    const int again = Socket2->Send(message);
    if (again != 0)
        ReportSendFailure(again, Socket2->LastErrorDesc());
    else if (ready)
        Decl.CanSend = FlagTrue;
    else
        ReportSendFailure(failure, description);
}

// The box runs events until it is answered and the window may be gone by then, so the log line is
// written only if it still exists.
void frmMain::ReportSendFailure(int number, const QString& description) {
    const QPointer<frmMain> self(this);
    QMessageBox box(QMessageBox::NoIcon, CaptionIdle,
                    QStringLiteral("Error sending data to PLAYER.\n") + QString::number(number) +
                        QStringLiteral(" : ") + description,
                    QMessageBox::Ok, this);
    box.exec();
    if (self)
        UpdateChatInfo(description + QStringLiteral(". Game is Corrupted!") + CRLF);
}

void frmMain::SendBoardMessage() {
    SendBuilt(*this, BoardMessage(Decl.Board), QStringLiteral("board"));
}

void frmMain::SendRestartMessage() {
    SendMessage(RestartMessage());
}

void frmMain::SendLoadedGameMessage() {
    // The clocks travel as arguments of their own, and CarryOutLoadedGame stores them separately
    // on the other side.
    SendBuilt(*this, LoadedGameMessage(Decl, Decl.RedSeconds, Decl.BlueSeconds),
              QStringLiteral("loaded board"));
}

void frmMain::Socket1_SendReady() {
    Decl.CanSend = FlagTrue;
}

void frmMain::Socket2_SendReady() {
    Decl.CanSend = FlagTrue;
}

void frmMain::Socket2_Receive(const QByteArray& ReceiveData) {
    // True while WrongIdentification shows its box; bytes that arrive then are dropped and do not
    // reach the buffer.
    if (RefusingPeer)
        return;
    const QPointer<frmMain> self(this);
    // The receiver lasts for this event only, while the buffer and the scan marks live in Decl, so
    // a message split over two events is completed by the second.
    NetReceiver receiver(Decl);
    receiver.Append(
        std::string_view(ReceiveData.constData(), static_cast<std::size_t>(ReceiveData.size())));
    // Each message has left the buffer before it is carried out; a Receive that runs inside it
    // (a notice is modal) adds to the buffer, and the next scan finds what it left.
    while (const auto message = receiver.Next()) {
        switch (message->Kind) {
        case NetKind::RestartMessage:
            // RestartMsgState stays at MsgPaired during this call; the following Next, or the end
            // of the receiver, takes it back.
            RestartGame();
            break;
        case NetKind::BoardMessage:
            CarryOutBoard(*message);
            break;
        case NetKind::LoadedGameMessage:
            CarryOutLoadedGame(*message);
            break;
        case NetKind::ChatMessage:
            // Chat text still carries its own line feed, so no CRLF is added here, unlike for the
            // refused text below.
            UpdateChatInfo(QStringLiteral("Rec: ") + LogText(message->Text));
            break;
        case NetKind::RefusedMessage:
            UpdateChatInfo(LogText(message->Text) + CRLF);
            break;
        case NetKind::DroppedText:
            UpdateChatInfo(QStringLiteral("%1 characters from PLAYER without a line end "
                                          "dropped.")
                               .arg(message->Text.size()) +
                           CRLF);
            break;
        case NetKind::WrongIdentification:
            WrongIdentification();
            return;
        }
        if (!self)
            return;
    }
}

void frmMain::CarryOutBoard(const NetMessage& message) {
    const QPointer<frmMain> self(this);
    // Stays 0 until the new position has been shown and judged, so code that runs from events in
    // between does not find the board marked ready.
    Decl.BoardReady = 0;
    // Has to come before ShowOpponentMove: from here on Board holds the received position and
    // PrevBoard the one before it. A board message carries no side to move, so Turn is not changed
    // by this call.
    ApplyBoardCells(message.Cells, Decl);
    ShowOpponentMove();
    if (!self)
        return;
    ShowPositionVerdict();
    if (!self)
        return;
    Decl.BoardReady = FlagTrue;
}

void frmMain::CarryOutLoadedGame(const NetMessage& message) {
    ApplyLoadedGame(message, Decl);
    // ApplyLoadedGame leaves the clocks alone, so they are set here, before the game is shown.
    Decl.RedSeconds = message.RedSeconds;
    Decl.BlueSeconds = message.BlueSeconds;
    // From here on a received game is shown exactly as one loaded from a file.
    ShowLoadedGame();
}

void frmMain::WrongIdentification() {
    const QPointer<frmMain> self(this);
    // Set before the box opens, because exec runs events and Socket2_Receive would otherwise go on
    // scanning bytes of the refused peer.
    RefusingPeer = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Network Error"),
                    QStringLiteral("Previous Version or Wrong Game connected!"), QMessageBox::Ok,
                    this);
    box.exec();
    if (!self)
        return;
    RefusingPeer = false;
    Trap trap;
    trap.Step(Socket2->Action(dsSocket::ActionClose), *Socket2);
    if (trap.Failed()) {
        UpdateChatInfo(trap.Description + QStringLiteral("...") + CRLF);
        return;
    }
    UpdateChatInfo(QStringLiteral("Disconnected from ") + txtIPaddress->text() +
                   QStringLiteral("...") + CRLF);
    setWindowTitle(CaptionIdle);
    DisconnectRestart();
    // Empties what the refused peer left in the buffer and makes the next scan ask for an
    // identification again.
    Decl.ResetReceiver(FlagFalse);
}

// ---------------------------------------------------------------------------------------------
// Keys: the address box, the chat line and the hand-over to it

void frmMain::txtIPaddress_KeyPress(int& KeyAscii) {
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    // Digits, the dot and Backspace are enough for a dotted IPv4 address. Single keys are checked,
    // not the whole text, so "999..1" can still be typed.
    if (!digit && KeyAscii != '.' && KeyAscii != KeyBackspace)
        KeyAscii = 0;
}

void frmMain::SendChatLine() {
    // Callers make sure that the line is not empty. The text is copied first and the box cleared
    // last, so the same words go out and into the log even if SendMessage runs events in between.
    const QString text = txtChat->text();
    SendMessage(ChatMessage(text.toStdString()));
    UpdateChatInfo(QStringLiteral("Snd: ") + text + CRLF);
    txtChat->clear();
}

void frmMain::txtChat_KeyPress(int& KeyAscii) {
    // The length is tested before the key is added: at 250 characters one more still goes in,
    // while at 251 Enter keeps its code, so a full line can be sent.
    if (txtChat->text().size() > 250 && KeyAscii != KeyEnter)
        KeyAscii = 0;
    if (KeyAscii == KeyEnter) {
        if (!txtChat->text().isEmpty())
            SendChatLine();
        KeyAscii = 0;
    }
}

void frmMain::txtChat_GotFocus() {
    // Picks up the key that HandOverKey stored when it moved the focus here; otherwise the first
    // letter typed on the board would be lost. A stored "h" is added to the end of the line; a
    // stored Enter sends a line that is already waiting.
    const int code = Decl.LastKey.unicode();
    if (code != 0 && code != KeyEnter) {
        txtChat->setText(txtChat->text() + Decl.LastKey);
        txtChat->end(false);
    } else if (code == KeyEnter && !txtChat->text().isEmpty()) {
        SendChatLine();
    }
    // Without this, the same key would be added again the next time the line gets the focus.
    Decl.LastKey = QChar(0);
}

void frmMain::textinfo_KeyPress(int& KeyAscii) {
    KeyAscii = 0;
}

void frmMain::HandOverKey(int KeyAscii) {
    // LastKey is stored before the focus moves, as txtChat_GotFocus reads it then. Outside a
    // network game, or with the chat line disabled, the focus stays where it is.
    Decl.LastKey = QChar(static_cast<char16_t>(KeyAscii));
    if (Decl.NetGame == FlagTrue && txtChat->isEnabled())
        txtChat->setFocus(Qt::OtherFocusReason);
}

// The board and the four buttons below pass their keys on in the same way, so a chat line can be
// started from each of them.
void frmMain::picBoard_KeyPress(int& KeyAscii) {
    HandOverKey(KeyAscii);
}

void frmMain::cmdMove_KeyPress(int& KeyAscii) {
    HandOverKey(KeyAscii);
}

void frmMain::cmdCancelMove_KeyPress(int& KeyAscii) {
    HandOverKey(KeyAscii);
}

void frmMain::cmdWaitforPlayer_KeyPress(int& KeyAscii) {
    HandOverKey(KeyAscii);
}

void frmMain::cmdconnect_KeyPress(int& KeyAscii) {
    HandOverKey(KeyAscii);
}

// ---------------------------------------------------------------------------------------------
// The setup dialogs and the chat service

void frmMain::mnuNetSetup_Click() {
    frmNetSetup dialog(Decl, *this);
    dialog.Form_Load();
    dialog.exec();
}

void frmMain::mnuVeskChatLocation_Click() {
    frmVeskChat dialog(Decl, *this);
    dialog.Form_Load();
    dialog.exec();
}

void frmMain::mnuLaunchVeskChat_Click() {
    // Only a web page is handed on, as typed, to the desktop's opener; never to a shell.
    if (IsWebAddress(Decl.ChatLocation) && OpenChatAddress && OpenChatAddress(Decl.ChatLocation))
        return;
    // One box answers three cases: an address that is not a web page, no opener set, and an opener
    // that returned false.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Browser Error!"),
                    QStringLiteral("No Browser, or Incorrect VeskChat Url."), QMessageBox::Ok,
                    this);
    box.exec();
}

} // namespace Orvik
