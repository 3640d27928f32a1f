#pragma once

#include "Declarations.h"
#include "ValidMove.h"

#include <QImage>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>

class CommonDialog;
class PictureBox;
class QAction;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Wave;
class dsSocket;
struct NetMessage;

namespace Orvik {

// The main window: the board, the right-hand panel and the menu bar. Controls and pictures are
// public members under their own names, as the other windows and the tests reach them.
//
// Menu entries: every entry of the menu bar exists from construction on (BuildMenus), each under
// its own QAction* member, in menu order, with its caption, shortcut and initial state. A
// handler is a member named entry_Click, wired in ConnectMenus with ConnectEntry, which keeps the
// tick under the handler's control (Qt would otherwise flip a checkable entry before the handler
// runs, so handlers read and set isChecked() as the old ticks were read and set).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Declarations& declarations, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up and shut-down.
    // Returns 0 on success; non-zero when the board picture could not be loaded (the user has
    // been told, naming the file; start-up then ends the program).
    int Form_Load();
    void Form_Unload();
    void initSettings();

    // Board drawing.
    void ClearBoard();
    void UpdateBoard();
    void UpdateBoardMove();
    void PieceSelect(std::int16_t x, std::int16_t y);
    void PieceDeSelect(std::int16_t x, std::int16_t y);
    void PieceDeSelectCancel(std::int16_t x, std::int16_t y);
    void BoardFlipped();

    // Event handlers.
    void mnuSaveSettings_Click();
    void mnuFlipBoard_Click();
    void mnuAlternateBoard_Click();
    void mnuAlternatePieces_Click();
    void picBoard_Paint();

    // Move input, commit and cancel; game control, clocks and sounds; the small windows.
    // (game/frmMain.cpp)
    // The board's mouse arrives as its control raised it: MouseMove with the pointer, MouseDown
    // at a press, Click when the same button is released over the board, and DblClick in place
    // of the second press of a double click, whose first press and release made a Click.
    void picBoard_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, float x, float y);
    void picBoard_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void picBoard_Click();
    void picBoard_DblClick();
    void cmdMove_Click();
    void cmdCancelMove_Click();
    // Every local move ends here: turn, verdict, castling rights, clocks, the engine's answer.
    void MovePiece();
    // Takes back the tentative move, or drops the selection.
    void MoveCancel();

    void GameOff();
    void RestartGame();
    void mnu2PlayerGame_Click();
    void mnuRestartGame_Click();
    void TimerGame_Timer();
    void mnuTimers_Click();
    void mnuSound_Click();
    void SND_Move();
    void SND_Invalid();
    void SND_Check();
    void SND_MoveDone();
    void mnuQuit_Click();
    void mnuAbout_Click();
    void mnuPieces_Click();
    void mnuHelp_Click();

    // What a pawn reaching the last row becomes: the promotion chooser, shown modally. Tests put
    // their own answer here.
    PromotionChooser ChoosePromotion;
    // Ends the process at once; Quit calls it after the unload. Tests put a recorder here.
    std::function<void()> EndProgram;

    // Position verdict, opponent-move display, saved games. (game/frmMain.cpp)
    // Judges the position for the side now to move and shows its notice; returns CheckMate's
    // answer.
    Flag ShowPositionVerdict();
    // Shows a position that did not come from the local mouse: Board holds it, PrevBoard what
    // the screen shows.
    void ShowOpponentMove();
    // File > "Save Game" and "Load Game": the running game to and from a saved game file.
    void mnuSaveGame_Click();
    void mnuLoadGame_Click();
    // Shows a position that replaced the running game (Board, Turn and both side clocks): turn
    // image, no selection or tentative move, the whole board redrawn, the side clocks.
    void ShowLoadedGame();
    // The turn image of Turn: imgPlayer2Turn for Red (1), imgPlayer1Turn for any other value.
    void ShowTurn();
    // The blink's pauses; empty, they are WaitWithoutEvents. Tests look at the board here.
    std::function<void(double seconds)> BlinkPause;

    // Network play: connections, messages, chat, setup dialogs. (net/frmMain.cpp)
    // Wires the sockets, the connection buttons and the chat keys; called once at construction.
    void ConnectNetwork();
    void AutoConnect();
    void WaitforPlayer();
    void Connect();
    void DisconnectRestart();
    // Appends one text (ended by the caller with CRLF) to the connection log. The box lays out
    // each line whole, so a text is shown only up to LogTextLimit characters, LogLineLimit
    // lines or the first character on the screen built of more than LogClusterLimit code units,
    // followed by the count of characters left out; a line longer than LogWordWrapLimit has the
    // box wrap anywhere, not only between words, until the box is next emptied. The limit of a
    // text lies above the longest line the chat box holds (32767 characters) with its "Snd: ".
    void UpdateChatInfo(const QString& text);
    static constexpr qsizetype LogTextLimit = 40 * 1024;
    static constexpr qsizetype LogLineLimit = 1000;
    static constexpr qsizetype LogClusterLimit = 32;
    static constexpr qsizetype LogWordWrapLimit = 1024;
    // Sends a whole message over the game connection; a failure is reported here and the caller
    // goes on. The bytes go as they are (text as UTF-8).
    void SendMessage(const std::string& message);
    void SendMessage(const QString& message);
    // The messages of a committed move, a restart and a loaded game (the one in Board, the
    // committed castling rights, RedSeconds, BlueSeconds and Turn). A board holding a code that
    // no piece has cannot travel: it is logged instead.
    void SendBoardMessage();
    void SendRestartMessage();
    void SendLoadedGameMessage();
    void Socket1_Accept(int SocketID);
    void Socket1_Exception(int ErrorCode, const QString& ErrorDesc);
    void Socket1_SendReady();
    void Socket2_Connect();
    void Socket2_Close();
    void Socket2_Exception(int ErrorCode, const QString& ErrorDesc);
    void Socket2_SendReady();
    void Socket2_Receive(const QByteArray& ReceiveData);
    void cmdWaitforPlayer_Click();
    void cmdconnect_Click();
    // Key handlers: KeyAscii is the typed character's code; setting it to 0 drops the key.
    void txtIPaddress_KeyPress(int& KeyAscii);
    void txtChat_KeyPress(int& KeyAscii);
    void txtChat_GotFocus();
    void textinfo_KeyPress(int& KeyAscii);
    void picBoard_KeyPress(int& KeyAscii);
    void cmdMove_KeyPress(int& KeyAscii);
    void cmdCancelMove_KeyPress(int& KeyAscii);
    void cmdWaitforPlayer_KeyPress(int& KeyAscii);
    void cmdconnect_KeyPress(int& KeyAscii);
    void mnuNetSetup_Click();
    void mnuVeskChatLocation_Click();
    void mnuLaunchVeskChat_Click();
    // Hands a chat-service address to the desktop's browser; true when it was taken. Only http
    // and https addresses ever reach it. Tests put a recorder here.
    std::function<bool(const QString& address)> OpenChatAddress;
    // How long SendMessage waits for a socket that cannot take data, in seconds.
    double SendWaitSeconds = 15.0;
    // Steps of the network play.
    void SetGameMenus(bool enabled);
    void HandOverKey(int KeyAscii);
    void SendChatLine();
    void ReportSendFailure(int number, const QString& description);
    void CarryOutBoard(const NetMessage& message);
    void CarryOutLoadedGame(const NetMessage& message);
    void WrongIdentification();
    // Set while the wrong-identification notice is up: what the refused peer sends meanwhile
    // is not looked at, so that the notice comes once.
    bool RefusingPeer = false;

    // Computer opponent: the engine run and the game setup. (engine/frmMain.cpp)
    // Plays one move for the engine's side: hands the position to the engine starter in the
    // engine folder, waits for its answer and shows that as an opponent's move. A failed run
    // tells the player why and passes the turn to the player, as an empty answer does.
    void ComputerMove();
    // File > "1 Player Game": ends any game and starts one against the engine.
    void mnu1PlayerGame_Click();
    // Clears every committed castling right whose king or rook has left its home square.
    void CastlingRefresh();
    // The longest wait for the engine's answer in milliseconds; 0 takes the level's time per
    // move plus a margin above the starter's own worst case. Tests shorten it.
    std::int32_t EngineWaitLimitMs = 0;
    // How often in milliseconds the wait looks for the answer when nothing in the engine folder
    // has woken it; 0 takes the game's own interval. Tests lengthen it to see the folder's watch
    // alone at work.
    std::int32_t EnginePollMs = 0;
    // The engine run's watch on the engine folder, made by the first run.
    QFileSystemWatcher* EngineWatch = nullptr;
    // Set while an engine run is under way, so that nothing starts a second one inside it.
    bool EngineRunning = false;

    Declarations& Decl;

    // Drawing yields to the event loop where the redraws always did; benchmarks switch it off
    // to count the drawing alone.
    bool DrawingYields = true;

    // Menus, in menu-bar order.
    QMenu* mnuFile = nullptr;
    QAction* mnuLoadGame = nullptr;
    QAction* mnuSaveGame = nullptr;
    QAction* mnuSpace3 = nullptr;
    QAction* mnu1PlayerGame = nullptr;
    QAction* mnu2PlayerGame = nullptr;
    QAction* mnuRestartGame = nullptr;
    QAction* mnuSaveSettings = nullptr;
    QAction* mnuLaunchVeskChat = nullptr;
    QAction* mnuSpace = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuNetSetup = nullptr;
    QAction* mnuVeskChatLocation = nullptr;
    QAction* mnuFlipBoard = nullptr;
    QAction* mnuTimers = nullptr;
    QAction* mnuSound = nullptr;
    QAction* mnuAlternatePieces = nullptr;
    QAction* mnuAlternateBoard = nullptr;
    QMenu* mnuHelpMain = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuSpace2 = nullptr;
    QAction* mnuPieces = nullptr;
    QAction* mnuHelp = nullptr;

    // Visible controls, relative to the client area below the menu bar.
    PictureBox* picBoard = nullptr;
    QLabel* imgPlayer1Turn = nullptr;
    QLabel* imgPlayer2Turn = nullptr;
    QPushButton* cmdWaitforPlayer = nullptr;
    QPushButton* cmdConnect = nullptr;
    QLabel* lblConnect = nullptr;
    QLineEdit* txtIPaddress = nullptr;
    QGroupBox* FrameTimer = nullptr;
    QPushButton* cmdMove = nullptr;
    QPushButton* cmdCancelMove = nullptr;
    QLabel* lblGameTime2 = nullptr;
    QLabel* lblGameTime = nullptr;
    QLabel* lblPlayer1Time2 = nullptr;
    QLabel* lblPlayer2time = nullptr;
    QLabel* lblPlayer2Time2 = nullptr;
    QLabel* lblPlayer1time = nullptr;
    QLineEdit* txtChat = nullptr;
    QPlainTextEdit* textInfo = nullptr;

    // Controls without a place on the screen.
    Wave* MMSndMove = nullptr;
    Wave* MMSndInvalid = nullptr;
    Wave* MMSndCheck = nullptr;
    Wave* MMSndMoveDone = nullptr;
    QTimer* TimerGame = nullptr;
    std::unique_ptr<CommonDialog> Dialog1;
    // The listener and the connection of a network game; their events are wired by the network
    // play.
    dsSocket* Socket1 = nullptr;
    dsSocket* Socket2 = nullptr;

    // Work pictures of the drawing, all Format_RGB32; index 0 and 1 as BoardType and PieceType.
    QImage picCleanBoard[2];
    QImage picPlayer1[2];
    QImage picPlayer2[2];
    QImage picPlayerMask[2];
    QImage PicTakenP1;
    QImage PicTakenP2;
    QImage PicTakenMask;
    QImage picSelect;
    QImage picSelectMask;
    QImage picTemp;
    QImage picTemp2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void ConnectMenus();
    void ConnectEntry(QAction* entry, void (frmMain::*handler)());
    void BuildControls();
    void PlaceTwips(QWidget* control, int left, int top, int width, int height);
    void ApplyOuterSize();
    int LoadBoardPicture(std::int16_t boardType);

    void Yield();
    int BoardStyle() const;
    int PieceStyle() const;
    void DrawMasked(int x, int y, int w, int h, const QImage& mask, const QImage& sprite, int sx);
    void DrawPiece(int column, int row, PieceCode code);
    void DrawTray(int row, PieceCode code);
    QPoint SquareCorner(std::int16_t x, std::int16_t y) const;
    BoardGrid DisplayCopy(const BoardGrid& board) const;

    // Move input and game control.
    void ConnectGameControls();
    void ShowClock(QLabel* label, std::int32_t seconds);

    // The room below the menu bar that the board and the connection log need.
    static constexpr QSize BoardRoom{629, 404};
    int OuterWidth = 635;
    int OuterHeight = 447;
    bool Unloaded = false;
};

} // namespace Orvik
