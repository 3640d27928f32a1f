#include "frmMain.h"

#include "BitBlt.h"
#include "CastlingCorner.h"
#include "CenterOnScreen.h"
#include "Check.h"
#include "CheckMate.h"
#include "CommonDialog.h"
#include "InterfaceFont.h"
#include "NumberText.h"
#include "PictureBox.h"
#include "PieceStart.h"
#include "PieceToTray.h"
#include "PlaceFrame.h"
#include "ProfileString.h"
#include "SavedGameFile.h"
#include "TimeOfDay.h"
#include "TwipsPerPixel.h"
#include "VisibleFrame.h"
#include "Wait.h"
#include "Wave.h"
#include "WhenFramed.h"
#include "dsSocket.h"
#include "frmAbout.h"
#include "frmCheckBlue.h"
#include "frmCheckMateBlue.h"
#include "frmCheckMateRed.h"
#include "frmCheckRed.h"
#include "frmPieces.h"
#include "frmQueened.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace Orvik {

namespace {

// Sprites and masks come through here in one pixel format, so the raster operations in DrawMasked
// combine like with like.
QImage LoadArt(const char* name) {
    return QImage(QString::fromLatin1(":/art/%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, bool rightAligned,
                  const QColor& colour = QColor()) {
    auto* label = new QLabel(caption, parent);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A default QColor is invalid, and the label then keeps the palette it has.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

// Type 0 is one picture and any other value the second, the same split as in BoardStyle, so the
// file and its slot in picCleanBoard agree.
QString BoardFile(std::int16_t boardType) {
    return boardType == 0 ? QStringLiteral("\\data\\board.bmp")
                          : QStringLiteral("\\data\\board2.bmp");
}

// "h:mm:ss", the hours counted modulo 24 as a time of day would show them.
QString ClockText(std::int32_t seconds) {
    constexpr std::int32_t day = 24 * 3600;
    // The C++ remainder takes the sign of the dividend, so a day is added and the remainder taken
    // again: -5 becomes 86395 and shows as 23:59:55, while 3725 shows as 1:02:05.
    const std::int32_t inDay = (seconds % day + day) % day;
    return QStringLiteral("%1:%2:%3")
        .arg(inDay / 3600)
        .arg(inDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(inDay % 60, 2, 10, QLatin1Char('0'));
}

// The squares and the tray, the part of a board that a move changes.
void CopyCells(BoardGrid& to, const BoardGrid& from) {
    // Columns 1 to 8 are the squares and 9 to 12 the tray, so captured pieces travel with the
    // position. The castling rights are not cells and have to be restored separately, as
    // MoveCancel does.
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            to(column, row) = from(column, row);
}

// Swapping instead of copying leaves MoveCancel with both positions, which UpdateBoardMove needs
// to find the cells that differ.
void SwapCells(BoardGrid& one, BoardGrid& other) {
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            std::swap(one(column, row), other(column, row));
}

// Turns Qt's mouse events on the board into the events the board's handlers expect. Qt sends a
// double click as press, release, double click, release; the double click takes the place of
// the second press, and its release makes no click.
class BoardMouse : public QObject {
public:
    // The window is the parent and so owns the filter.
    explicit BoardMouse(frmMain& window) : QObject(&window), Window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The mouse events handled below return true and go no further to the board widget; its
        // other events pass through.
        if (watched != Window.picBoard)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click is one button pressed and released alone.
            Pressed = mouse->buttons() == mouse->button() ? mouse->button() : Qt::NoButton;
            // The position is recorded first, because picBoard_Click reads it from Decl and gets
            // no coordinates of its own.
            Move(*mouse);
            Window.picBoard_MouseDown(mouse->button(), mouse->modifiers(), X(*mouse), Y(*mouse));
            return true;
        }
        case QEvent::MouseMove:
            Move(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The button that went down alone has to come up over the board. If the right button
            // goes down while the left is held, buttons() holds both and Pressed becomes NoButton,
            // so neither release makes a click.
            const bool click = mouse->button() == Pressed &&
                               Window.picBoard->rect().contains(mouse->position().toPoint());
            Pressed = Qt::NoButton;
            if (click) {
                Move(*mouse);
                Window.picBoard_Click();
            }
            return true;
        }
        case QEvent::MouseButtonDblClick:
            Pressed = Qt::NoButton;
            Move(*static_cast<QMouseEvent*>(event));
            Window.picBoard_DblClick();
            return true;
        default:
            return false;
        }
    }

private:
    static float X(const QMouseEvent& mouse) { return static_cast<float>(mouse.position().x()); }
    static float Y(const QMouseEvent& mouse) { return static_cast<float>(mouse.position().y()); }
    void Move(const QMouseEvent& mouse) {
        Window.picBoard_MouseMove(mouse.buttons(), mouse.modifiers(), X(mouse), Y(mouse));
    }

    frmMain& Window;
    Qt::MouseButton Pressed = Qt::NoButton;
};

} // namespace

// The Connect steps come last because they need the menus and widgets to exist. The window cannot
// be played on yet: Form_Load still has to read the board picture and set up the position.
frmMain::frmMain(Declarations& declarations, QWidget* parent)
    : QMainWindow(parent), Decl(declarations) {
    setWindowTitle(QStringLiteral("Halvex"));
    // Fixed single border with a minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(InterfaceFont());

    // Style 0 loads picPlayer1_0, picPlayer2_0 and picPlayerMask_0, style 1 the same names ending
    // in _1. PieceStyle gives the index when drawing.
    for (int style = 0; style < 2; ++style) {
        const std::string suffix = "_" + std::to_string(style);
        picPlayer1[style] = LoadArt(("picPlayer1" + suffix).c_str());
        picPlayer2[style] = LoadArt(("picPlayer2" + suffix).c_str());
        picPlayerMask[style] = LoadArt(("picPlayerMask" + suffix).c_str());
    }
    PicTakenP1 = LoadArt("PicTakenP1");
    PicTakenP2 = LoadArt("PicTakenP2");
    PicTakenMask = LoadArt("PicTakenMask");
    picSelect = LoadArt("picSelect");
    picSelectMask = LoadArt("picSelectMask");
    // Work area for composing pictures. The largest block that passes through it is the 50 by 50
    // highlight, so 73 by 73 is enough. picTemp2 has the same size but keeps its content between
    // calls: the square under the highlight.
    picTemp = QImage(73, 73, QImage::Format_RGB32);
    picTemp.fill(Qt::black);
    picTemp2 = picTemp.copy();

    BuildMenus();
    BuildControls();
    ConnectMenus();
    ConnectGameControls();
    ConnectNetwork();
}

// takeCentralWidget gives up the window's ownership, so the base class does not delete the widget
// a second time.
frmMain::~frmMain() {
    // The controls go while this is still a whole frmMain: their event filters and hooks reach
    // back into the window, and the base class would otherwise destroy them (sending them
    // events) after the frmMain part is gone.
    delete takeCentralWidget();
}

// ---------------------------------------------------------------------------------------------
// Construction

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(InterfaceFont());
    auto entry = [this](QMenu* menu, const QString& caption, QKeySequence shortcut = {},
                        bool checkable = false) {
        auto* action = menu->addAction(caption);
        action->setShortcut(shortcut);
        action->setCheckable(checkable);
        return action;
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuLoadGame = entry(mnuFile, QStringLiteral("&Load Game"), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Load and save wait for a game: mnu2PlayerGame_Click enables them and GameOff disables them
    // again.
    mnuLoadGame->setEnabled(false);
    mnuSaveGame = entry(mnuFile, QStringLiteral("&Save Game"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveGame->setEnabled(false);
    mnuSpace3 = mnuFile->addSeparator();
    mnu1PlayerGame =
        entry(mnuFile, QStringLiteral("1 &Player Game"), QKeySequence(Qt::CTRL | Qt::Key_P), true);
    mnu2PlayerGame = entry(mnuFile, QStringLiteral("2 Pl&ayer Local Game"),
                           QKeySequence(Qt::CTRL | Qt::Key_A), true);
    mnuRestartGame =
        entry(mnuFile, QStringLiteral("&Restart Game"), QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuSaveSettings = entry(mnuFile, QStringLiteral("S&ave Settings"));
    mnuLaunchVeskChat = entry(mnuFile, QStringLiteral("La&unch VeskChat"));
    mnuSpace = mnuFile->addSeparator();
    mnuQuit = entry(mnuFile, QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuOptions = bar->addMenu(QStringLiteral("&Options"));
    mnuNetSetup = entry(mnuOptions, QStringLiteral("Network Setup"));
    mnuVeskChatLocation = entry(mnuOptions, QStringLiteral("VeskChat Location"));
    mnuFlipBoard =
        entry(mnuOptions, QStringLiteral("&Flip Board"), QKeySequence(Qt::CTRL | Qt::Key_F), true);
    mnuTimers = entry(mnuOptions, QStringLiteral("Timers"), {}, true);
    // These are only the starting ticks. initSettings unticks sound when it is off and ticks the
    // alternate pieces for type 0; Form_Load does the same for the board.
    mnuTimers->setChecked(true);
    mnuSound = entry(mnuOptions, QStringLiteral("Sound Effects"), {}, true);
    mnuSound->setChecked(true);
    mnuAlternatePieces = entry(mnuOptions, QStringLiteral("Alternate Pieces"), {}, true);
    mnuAlternateBoard = entry(mnuOptions, QStringLiteral("Alternate Board"), {}, true);

    mnuHelpMain = bar->addMenu(QStringLiteral("&Help"));
    mnuAbout = entry(mnuHelpMain, QStringLiteral("About"));
    mnuSpace2 = mnuHelpMain->addSeparator();
    mnuPieces = entry(mnuHelpMain, QStringLiteral("Piece Description"));
    mnuHelp = entry(mnuHelpMain, QStringLiteral("Help"));
}

// Links a menu entry to its handler so that the handler sees the tick as it was before the click.
// With Flip Board unticked, Qt ticks it, the lambda unticks it, and BoardFlipped then sets it to
// match Decl.Flipped.
void frmMain::ConnectEntry(QAction* entry, void (frmMain::*handler)()) {
    connect(entry, &QAction::triggered, this, [this, entry, handler] {
        // Undo Qt's own flip of the tick: the handler decides it.
        if (entry->isCheckable()) {
            // Keeps the correction from announcing itself as another toggle.
            const QSignalBlocker blocker(entry);
            entry->setChecked(!entry->isChecked());
        }
        (this->*handler)();
    });
}

void frmMain::ConnectMenus() {
    ConnectEntry(mnuSaveSettings, &frmMain::mnuSaveSettings_Click);
    ConnectEntry(mnuFlipBoard, &frmMain::mnuFlipBoard_Click);
    ConnectEntry(mnuAlternatePieces, &frmMain::mnuAlternatePieces_Click);
    ConnectEntry(mnuAlternateBoard, &frmMain::mnuAlternateBoard_Click);
    ConnectEntry(mnu1PlayerGame, &frmMain::mnu1PlayerGame_Click);
    ConnectEntry(mnu2PlayerGame, &frmMain::mnu2PlayerGame_Click);
    ConnectEntry(mnuRestartGame, &frmMain::mnuRestartGame_Click);
    ConnectEntry(mnuQuit, &frmMain::mnuQuit_Click);
    ConnectEntry(mnuTimers, &frmMain::mnuTimers_Click);
    ConnectEntry(mnuSound, &frmMain::mnuSound_Click);
    ConnectEntry(mnuAbout, &frmMain::mnuAbout_Click);
    ConnectEntry(mnuPieces, &frmMain::mnuPieces_Click);
    ConnectEntry(mnuHelp, &frmMain::mnuHelp_Click);
    ConnectEntry(mnuSaveGame, &frmMain::mnuSaveGame_Click);
    ConnectEntry(mnuLoadGame, &frmMain::mnuLoadGame_Click);
    ConnectEntry(mnuNetSetup, &frmMain::mnuNetSetup_Click);
    ConnectEntry(mnuVeskChatLocation, &frmMain::mnuVeskChatLocation_Click);
    ConnectEntry(mnuLaunchVeskChat, &frmMain::mnuLaunchVeskChat_Click);
    // The saved-game, network and engine entries are wired here by their handlers' authors.
}

void frmMain::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    picBoard = new PictureBox(client);
    connect(picBoard, &PictureBox::Paint, this, &frmMain::picBoard_Paint);

    imgPlayer1Turn = new QLabel(client);
    imgPlayer1Turn->setPixmap(QPixmap::fromImage(LoadArt("imgPlayer1Turn")));
    imgPlayer1Turn->hide();
    imgPlayer2Turn = new QLabel(client);
    imgPlayer2Turn->setPixmap(QPixmap::fromImage(LoadArt("imgPlayer2Turn")));
    imgPlayer2Turn->hide();

    cmdWaitforPlayer = new QPushButton(QStringLiteral("Wait for Player"), client);
    cmdConnect = new QPushButton(QStringLiteral("Connect"), client);
    lblConnect = MakeLabel(client, QStringLiteral("Connect to:"), true);
    txtIPaddress = new QLineEdit(QStringLiteral("0.0.0.0"), client);

    FrameTimer = new QGroupBox(client);
    cmdMove = new QPushButton(QStringLiteral("Move"), FrameTimer);
    cmdMove->setEnabled(false);
    cmdCancelMove = new QPushButton(QStringLiteral("Cancel"), FrameTimer);
    cmdCancelMove->setEnabled(false);
    lblGameTime2 = MakeLabel(FrameTimer, QStringLiteral("Game:"), true);
    lblGameTime = MakeLabel(FrameTimer, QStringLiteral("0:00:00"), false);
    // Go by the rows here and not by the names. "Player 1:" is Blue, and the label beside it is
    // lblPlayer2time, which shows Decl.BlueSeconds; lblPlayer1time stands beside "Player 2:" and
    // shows Decl.RedSeconds.
    lblPlayer1Time2 = MakeLabel(FrameTimer, QStringLiteral("Player 1:"), true, QColor(0, 0, 255));
    lblPlayer2time = MakeLabel(FrameTimer, QStringLiteral("0:00:00"), false);
    lblPlayer2Time2 = MakeLabel(FrameTimer, QStringLiteral("Player 2:"), true, QColor(255, 0, 0));
    lblPlayer1time = MakeLabel(FrameTimer, QStringLiteral("0:00:00"), false);

    txtChat = new QLineEdit(client);
    txtChat->setEnabled(false);
    textInfo = new QPlainTextEdit(client);
    textInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The frame's controls at their designed places (twips inside the frame); the load moves
    // some of them for the screen's font size.
    PlaceTwips(cmdMove, 120, 240, 852, 372);
    PlaceTwips(cmdCancelMove, 120, 720, 852, 372);
    PlaceTwips(lblGameTime2, 1320, 240, 612, 252);
    PlaceTwips(lblGameTime, 2160, 240, 696, 252);
    PlaceTwips(lblPlayer1Time2, 1080, 480, 852, 252);
    PlaceTwips(lblPlayer2time, 2160, 480, 690, 255);
    PlaceTwips(lblPlayer2Time2, 1080, 720, 855, 255);
    PlaceTwips(lblPlayer1time, 2160, 720, 690, 255);

    MMSndMove = new Wave(this);
    MMSndInvalid = new Wave(this);
    MMSndCheck = new Wave(this);
    MMSndMoveDone = new Wave(this);
    TimerGame = new QTimer(this);
    // A late tick does no harm, since TimerGame_Timer works from the time of day and does not
    // count ticks.
    TimerGame->setInterval(500);
    Dialog1 = std::make_unique<CommonDialog>(this);
    Socket1 = new dsSocket(this);
    Socket2 = new dsSocket(this);
}

// Places a control inside its parent from twips. A stored ratio of zero or less means that
// start-up has not set it, and the screen's own is taken.
void frmMain::PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    const int tx = Decl.TwipsX > 0 ? Decl.TwipsX : TwipsPerPixelX();
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();
    control->setGeometry(TwipsToPixels(left, tx), TwipsToPixels(top, ty), TwipsToPixels(width, tx),
                         TwipsToPixels(height, ty));
}

void frmMain::ApplyOuterSize() {
    const std::optional<FrameReading> reading = ReadFrame(*this);
    const QMargins frame = reading ? reading->Frame : QMargins();
    // The outer size was made for a thin frame; a thicker one takes room from inside, and the
    // board and the connection log must stay whole: the window grows by what is missing then.
    const int menuHeight = menuBar()->heightForWidth(OuterWidth);
    const QSize inner(
        std::max(OuterWidth - frame.left() - frame.right(), BoardRoom.width()),
        std::max(OuterHeight - frame.top() - frame.bottom(), BoardRoom.height() + menuHeight));
    if (size() != inner || minimumSize() != inner)
        setFixedSize(inner);
}

// ---------------------------------------------------------------------------------------------
// Load and unload

int frmMain::LoadBoardPicture(std::int16_t boardType) {
    const QString path = Decl.ProgramPath(BoardFile(boardType));
    QImageReader reader(path);
    const QImage picture = reader.read();
    // Returning before anything is stored leaves the decision to the callers: Form_Load gives up,
    // while mnuAlternateBoard_Click keeps the old board.
    if (picture.isNull())
        return 1;
    // This copy never gets pieces drawn on it; the drawing code takes from it the background that
    // erases a piece or a highlight.
    picCleanBoard[boardType == 0 ? 0 : 1] = picture.convertToFormat(QImage::Format_RGB32);
    picBoard->SetPicture(picCleanBoard[boardType == 0 ? 0 : 1]);
    return 0;
}

int frmMain::Form_Load() {
    const int tx = Decl.TwipsX > 0 ? Decl.TwipsX : TwipsPerPixelX();
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();

    // The board picture of the chosen style. Without it there is nothing to play on.
    mnuAlternateBoard->setChecked(Decl.BoardType == 0);
    if (LoadBoardPicture(Decl.BoardType) != 0) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Picture Error"),
                        QStringLiteral("The board picture %1 could not be loaded. "
                                       "The program ends.")
                            .arg(Decl.ProgramPath(BoardFile(Decl.BoardType))),
                        QMessageBox::Ok);
        box.exec();
        return 1;
    }

    // Outer size in twips, as pixels times twips per pixel.
    OuterWidth = TwipsToPixels(tx * 635, tx);
    OuterHeight = TwipsToPixels(ty == 12 ? ty * 457 : ty * 447, ty);
    ApplyOuterSize();
    // The outer size counts the window manager's frame, known only once the manager has framed
    // the shown window: the client area is fitted to it then, once, before the window is placed
    // again with it. Without a window manager the window keeps this size.
    WhenFramed(*this, [this] { ApplyOuterSize(); });

    // The turn pictures, the connection controls and the clock frame.
    imgPlayer1Turn->setGeometry(424, 0, 200, 23);
    imgPlayer2Turn->setGeometry(424, 0, 200, 23);
    cmdWaitforPlayer->setGeometry(424, 25, 97, 25);
    cmdConnect->setGeometry(528, 25, 97, 25);
    lblConnect->setGeometry(428, 56, TwipsToPixels(1092, tx), TwipsToPixels(252, ty));
    txtIPaddress->setGeometry(504, 53, 121, 17);
    FrameTimer->setGeometry(424, 77, 201, 81);

    // Large fonts have a layout of their own for the clock labels and "To IP:", in which
    // their larger captions fit.
    auto moveLeft = [&](QWidget* control, int left) {
        control->move(TwipsToPixels(left, tx), control->y());
    };
    if (tx == 12) {
        cmdMove->resize(cmdMove->width(), TwipsToPixels(252, ty));
        PlaceTwips(cmdCancelMove, 120, 600, 852, 252);
        PlaceTwips(lblGameTime2, 960, 240, 612, 252);
        PlaceTwips(lblGameTime, 1680, 240, 700, 252);
        lblPlayer1Time2->setText(QStringLiteral("Plr 1"));
        moveLeft(lblPlayer1Time2, 720);
        PlaceTwips(lblPlayer2time, 1680, 480, 700, 255);
        lblPlayer2Time2->setText(QStringLiteral("Plr 2"));
        PlaceTwips(lblPlayer2Time2, 720, 680, 855, 255);
        PlaceTwips(lblPlayer1time, 1680, 700, 700, 255);
        lblConnect->setText(QStringLiteral("To IP:"));
        lblConnect->move(400, lblConnect->y());
    } else {
        moveLeft(lblGameTime, 2160);
        moveLeft(lblPlayer1Time2, 1200);
        moveLeft(lblPlayer2time, 2160);
        moveLeft(lblPlayer2Time2, 1200);
        moveLeft(lblPlayer1time, 2160);
    }

    // The chat line and the connection log.
    txtChat->setGeometry(424, 160, 201, 20);
    textInfo->setGeometry(424, 184, 201, 217);
    // Every control in its place: a caption too wide for it takes a narrower font.
    FitCaptions(*this);

    // The saved place, or the middle of the screen.
    if (Decl.WindowXPos == -1) {
        CenterOnScreen(*this);
    } else {
        // A window manager with a placement of its own takes the saved place only as a hint.
        const QPoint saved(TwipsToPixels(Decl.WindowXPos, tx), TwipsToPixels(Decl.WindowYPos, ty));
        PlaceFrame(*this, [saved](QSize) { return saved; });
    }

    initSettings();
    picBoard->raise();
    ClearBoard();
    PieceStart(Decl);
    UpdateBoard();
    AutoConnect();
    return 0;
}

// Puts the shared game state in Decl at its start, with no game on. SoundOn and PieceType are only
// read, so the menu ticks follow the values that Decl held before.
void frmMain::initSettings() {
    Decl.LastKey = QChar(0);
    Decl.Flipped = 0;
    Decl.LocalAddress = QStringLiteral("0.0.0.0");
    Decl.BoardReady = FlagTrue;
    Decl.CompGame = 0;
    // BuildMenus has ticked the entry, so only the off case needs a change.
    if (Decl.SoundOn == 0)
        mnuSound->setChecked(false);
    Decl.HighlightShown = 0;
    Decl.ClickMode = ClickNormal;
    Decl.CRLF = QStringLiteral("\r\n");
    Decl.InfoLines = 0;
    Decl.RecvBuffer.clear();
    Decl.PieceSelected = 0;
    Decl.NetGame = 0;
    Decl.GameOn = 0;
    Decl.NetSide = 0;
    Decl.SelectedX = 0;
    Decl.SelectedY = 0;
    Decl.BoardMsgState = 0;
    Decl.RestartMsgState = 0;
    Decl.Turn = Red;
    Decl.MovePending = 0;
    Decl.GameSeconds = 0;
    Decl.RedSeconds = 0;
    Decl.BlueSeconds = 0;
    Decl.GameStartTime = 0;
    Decl.CanSend = 0;
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            Decl.Board(column, row) = NoPiece;
    // A missing sound file is skipped here; the player then stays silent.
    MMSndMove->SetWaveFile(Decl.ProgramPath(QStringLiteral("\\data\\move.wav")));
    MMSndInvalid->SetWaveFile(Decl.ProgramPath(QStringLiteral("\\data\\invalid.wav")));
    MMSndCheck->SetWaveFile(Decl.ProgramPath(QStringLiteral("\\data\\check.wav")));
    MMSndMoveDone->SetWaveFile(Decl.ProgramPath(QStringLiteral("\\data\\move2.wav")));
    mnuAlternatePieces->setChecked(Decl.PieceType == 0);
}

// Does its work once, whether the window is closed or Quit is chosen. The flag is set before the
// sockets close, so a second call arriving meanwhile returns at once.
void frmMain::Form_Unload() {
    if (Unloaded)
        return;
    Unloaded = true;
    // A failure of either close is skipped. Nothing is saved.
    Socket1->Action(dsSocket::ActionClose);
    Socket2->Action(dsSocket::ActionClose);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmMain::mnuSaveSettings_Click() {
    const int tx = Decl.TwipsX > 0 ? Decl.TwipsX : TwipsPerPixelX();
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();
    const QRect outer = VisibleFrameGeometry(*this);
    const std::string file = Declarations::SettingsFile;
    WritePrivateProfileString("Window Position", "XPos",
                              NumberText(static_cast<long long>(outer.x()) * tx), file);
    WritePrivateProfileString("Window Position", "YPos",
                              NumberText(static_cast<long long>(outer.y()) * ty), file);
    WritePrivateProfileString("SoundEnabled", "Enabled", Decl.SoundOn != 0 ? "True" : "False",
                              file);
    WritePrivateProfileString("Network Settings", "Port", NumberText(Decl.Port), file);
    WritePrivateProfileString("Piece Type", "Pieces", NumberText(Decl.PieceType), file);
    WritePrivateProfileString("Board Type", "Board", NumberText(Decl.BoardType), file);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void frmMain::Yield() {
    // A click, a menu command or even the destruction of the window can happen in here, in the
    // middle of a redraw. That is why ShowOpponentMove and the game loading code test a QPointer
    // to the window after drawing.
    if (DrawingYields)
        QCoreApplication::processEvents();
}

int frmMain::BoardStyle() const {
    return Decl.BoardType == 0 ? 0 : 1;
}

int frmMain::PieceStyle() const {
    return Decl.PieceType == 0 ? 0 : 1;
}

// Composes the picture in picTemp and puts it on the board in one copy, so the half-built stages
// never reach the board. AND with the mask keeps the clean background where the mask is white and
// blackens the shape; OR then lays the sprite into the black. The sprite has to be black outside
// its shape. sx is the left edge of the wanted picture in its strip.
void frmMain::DrawMasked(int x, int y, int w, int h, const QImage& mask, const QImage& sprite,
                         int sx) {
    BitBlt(picTemp, 0, 0, w, h, picCleanBoard[BoardStyle()], x, y, SRCCOPY);
    BitBlt(picTemp, 0, 0, w, h, mask, sx, 0, SRCAND);
    BitBlt(picTemp, 0, 0, w, h, sprite, sx, 0, SRCPAINT);
    BitBlt(*picBoard, x, y, w, h, picTemp, 0, 0, SRCCOPY);
}

// Squares are 50 pixels apart and the pictures are 45 wide, set in by 2. Code -4 at column 3, row
// 2 goes to x 102, y 52 and takes the fourth picture of picPlayer2, at offset 135. A code of 0
// would give an offset of -45, so callers pass filled cells only.
void frmMain::DrawPiece(int column, int row, PieceCode code) {
    const int style = PieceStyle();
    DrawMasked(50 * (column - 1) + 2, 50 * (row - 1) + 2, 45, 45, picPlayerMask[style],
               code > 0 ? picPlayer1[style] : picPlayer2[style], 45 * (std::abs(code) - 1));
}

// The sign of the code picks the half of the tray strip: row 3 is at y 50 for a positive code and
// at y 250 for a negative one. Row 8 of the upper half ends at 190, before the lower half begins
// at 202.
void frmMain::DrawTray(int row, PieceCode code) {
    const int y = 24 * (row - 1) + (code > 0 ? 2 : 202);
    DrawMasked(402, y, 15, 20, PicTakenMask, code > 0 ? PicTakenP1 : PicTakenP2,
               15 * (std::abs(code) - 1));
}

// Gives the board as the screen shows it, so the drawing loops need not know about the flip. When
// flipped, board cell (1, 1) lands at (8, 8), while the tray columns are copied as they stand.
// Being a copy, it also stays the same while events run between two pictures.
BoardGrid frmMain::DisplayCopy(const BoardGrid& board) const {
    BoardGrid display;
    const bool turned = Decl.Flipped == FlagTrue;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            display(x, y) = turned ? board(9 - x, 9 - y) : board(x, y);
    for (int x = 9; x <= 12; ++x)
        for (int y = 1; y <= 8; ++y)
            display(x, y) = board(x, y);
    return display;
}

// Takes a board square and gives its top left pixel on the screen. Square (3, 2) is at (100, 50);
// flipped it becomes column 6, row 7, at (250, 300).
QPoint frmMain::SquareCorner(std::int16_t x, std::int16_t y) const {
    const bool turned = Decl.Flipped == FlagTrue;
    const int column = turned ? 9 - x : x;
    const int row = turned ? 9 - y : y;
    return QPoint(50 * (column - 1), 50 * (row - 1));
}

// Wipes pieces, tray and highlight together by copying the whole clean picture. UpdateBoard draws
// filled cells only, so a caller whose position has lost pieces has to come here first.
void frmMain::ClearBoard() {
    const QImage& clean = picCleanBoard[BoardStyle()];
    BitBlt(*picBoard, 0, 0, clean.width(), clean.height(), clean, 0, 0, SRCCOPY);
    Yield();
}

void frmMain::UpdateBoard() {
    const BoardGrid display = DisplayCopy(Decl.Board);
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (display(x, y) != NoPiece) {
                DrawPiece(x, y, display(x, y));
                Yield();
            }
    // Only columns 9 and 11 of the tray are drawn. Both use the same strip on the screen, where
    // DrawTray separates them by the sign of the code.
    for (int column : {9, 11})
        for (int row = 1; row <= 8; ++row)
            if (display(column, row) != NoPiece) {
                DrawTray(row, display(column, row));
                Yield();
            }
}

// Redraws only the cells in which Board differs from PrevBoard, so PrevBoard has to describe what
// the screen shows; otherwise old pictures stay behind. A piece that goes from (5, 2) to (5, 4)
// costs two cells: the first gets its clean background back and the second gets the piece.
void frmMain::UpdateBoardMove() {
    const BoardGrid now = DisplayCopy(Decl.Board);
    const BoardGrid before = DisplayCopy(Decl.PrevBoard);
    const QImage& clean = picCleanBoard[BoardStyle()];
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) {
            if (now(x, y) == before(x, y))
                continue;
            if (now(x, y) == NoPiece) {
                const int left = 50 * (x - 1) + 2;
                const int top = 50 * (y - 1) + 2;
                BitBlt(*picBoard, left, top, 45, 45, clean, left, top, SRCCOPY);
            } else {
                DrawPiece(x, y, now(x, y));
            }
            Yield();
        }
    for (int column : {9, 11})
        for (int row = 1; row <= 8; ++row) {
            if (now(column, row) == before(column, row))
                continue;
            if (now(column, row) == NoPiece) {
                // The cell is empty now, so the sign of the piece that was there tells which half
                // of the strip to wipe.
                const int top = 24 * (row - 1) + (before(column, row) > 0 ? 2 : 202);
                BitBlt(*picBoard, 402, top, 15, 20, clean, 402, top, SRCCOPY);
            } else {
                DrawTray(row, now(column, row));
            }
            Yield();
        }
}

// Saves the square in picTemp2 before drawing the highlight, which lets PieceDeSelectCancel put it
// back exactly. There is one such store, so a second highlight overwrites the first square's
// picture. The piece has to be on the board already when this runs.
void frmMain::PieceSelect(std::int16_t x, std::int16_t y) {
    const QPoint p = SquareCorner(x, y);
    BitBlt(picTemp2, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, picSelectMask, 0, 0, SRCAND);
    BitBlt(picTemp, 0, 0, 50, 50, picSelect, 0, 0, SRCPAINT);
    BitBlt(*picBoard, p.x(), p.y(), 50, 50, picTemp, 0, 0, SRCCOPY);
}

// Blackens the highlight's shape and then lays the clean board over the block with OR. The OR also
// changes the pixels of a piece standing there, so this suits a square that is empty or is redrawn
// afterwards, as picBoard_Click and MoveCancel arrange.
void frmMain::PieceDeSelect(std::int16_t x, std::int16_t y) {
    const QPoint p = SquareCorner(x, y);
    BitBlt(picTemp, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, picSelectMask, 0, 0, SRCAND);
    BitBlt(picTemp, 0, 0, 50, 50, picCleanBoard[BoardStyle()], p.x(), p.y(), SRCPAINT);
    BitBlt(*picBoard, p.x(), p.y(), 50, 50, picTemp, 0, 0, SRCCOPY);
}

// Works only for the square last given to PieceSelect and with the view not flipped since, as
// picTemp2 does not record where its picture came from.
void frmMain::PieceDeSelectCancel(std::int16_t x, std::int16_t y) {
    const QPoint p = SquareCorner(x, y);
    BitBlt(*picBoard, p.x(), p.y(), 50, 50, picTemp2, 0, 0, SRCCOPY);
}

void frmMain::BoardFlipped() {
    if (Decl.Flipped == FlagTrue) {
        Decl.Flipped = 0;
        mnuFlipBoard->setChecked(false);
    } else {
        Decl.Flipped = FlagTrue;
        mnuFlipBoard->setChecked(true);
    }
    ClearBoard();
    UpdateBoard();
    // The highlight comes last, because PieceSelect saves the square with its piece already drawn.
    // SelectedX and SelectedY are board squares, which SquareCorner turns for the new view.
    if (Decl.HighlightShown == FlagTrue)
        PieceSelect(Decl.SelectedX, Decl.SelectedY);
}

void frmMain::mnuFlipBoard_Click() {
    BoardFlipped();
}

void frmMain::mnuAlternateBoard_Click() {
    // The tick stands for type 0 and still shows the state before the click, so a ticked entry
    // asks for type 1.
    const std::int16_t boardType = mnuAlternateBoard->isChecked() ? 1 : 0;
    // An unreadable picture leaves the board, its style and the tick as they were.
    if (LoadBoardPicture(boardType) != 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Picture Error"),
                        QStringLiteral("The board picture %1 could not be loaded. "
                                       "The board stays as it was.")
                            .arg(Decl.ProgramPath(BoardFile(boardType))),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    mnuAlternateBoard->setChecked(boardType == 0);
    Decl.BoardType = boardType;
    // No ClearBoard is needed, since LoadBoardPicture has just given picBoard the new picture
    // without pieces.
    UpdateBoard();
    if (Decl.HighlightShown == FlagTrue)
        PieceSelect(Decl.SelectedX, Decl.SelectedY);
}

void frmMain::mnuAlternatePieces_Click() {
    if (mnuAlternatePieces->isChecked()) {
        mnuAlternatePieces->setChecked(false);
        Decl.PieceType = 1;
    } else {
        mnuAlternatePieces->setChecked(true);
        Decl.PieceType = 0;
    }
    ClearBoard();
    UpdateBoard();
    if (Decl.HighlightShown == FlagTrue)
        PieceSelect(Decl.SelectedX, Decl.SelectedY);
}

void frmMain::picBoard_Paint() {
    UpdateBoard();
    if (Decl.HighlightShown == FlagTrue)
        PieceSelect(Decl.SelectedX, Decl.SelectedY);
}

// ---------------------------------------------------------------------------------------------
// Move input, commit and cancel

void frmMain::ConnectGameControls() {
    // Without tracking, Qt reports mouse moves only while a button is held down.
    picBoard->setMouseTracking(true);
    picBoard->installEventFilter(new BoardMouse(*this));
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    connect(cmdCancelMove, &QPushButton::clicked, this, [this] { cmdCancelMove_Click(); });
    connect(TimerGame, &QTimer::timeout, this, [this] { TimerGame_Timer(); });
    // ValidMove receives this hook for asking which piece to promote to. The choice comes back
    // through Decl.PromotePiece, which picBoard_Click then puts on the board in place of the moved
    // piece.
    ChoosePromotion = [this](Side) {
        frmQueened chooser(Decl, this);
        chooser.exec();
        return Decl.PromotePiece;
    };
    EndProgram = [] {
        // Nothing runs after the unload: no destructor, no posted event, no window of a nested
        // wait or modal window that would go on once its loop returned.
        std::fflush(nullptr);
        std::_Exit(0);
    };
}

void frmMain::picBoard_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) {
    Decl.MouseX = x;
    Decl.MouseY = y;
}

// Decides at the press what the coming click will mean. While MovePiece holds BoardReady at 0 the
// click is ignored. A right press cancels at once, and its click then does nothing because
// ClickMode is no longer ClickNormal.
void frmMain::picBoard_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, float, float) {
    if (Decl.BoardReady != FlagTrue) {
        Decl.ClickMode = ClickIgnore;
    } else if (button == Qt::RightButton) {
        Decl.ClickMode = ClickRight;
        MoveCancel();
    } else {
        Decl.ClickMode = ClickNormal;
    }
}

// The first click selects a piece and the second tries a move. The square comes from the last
// recorded position: x 120 gives 2.4, cut to 2, so column 3, or column 6 when flipped. x 410 gives
// column 9, or 0 when flipped, and the range test below turns both away.
void frmMain::picBoard_Click() {
    auto column = static_cast<std::int16_t>(static_cast<int>(Decl.MouseX / 50.0f) + 1);
    auto row = static_cast<std::int16_t>(static_cast<int>(Decl.MouseY / 50.0f) + 1);
    // Cleared before the movement rule runs, so that a piece chosen for an earlier promotion is
    // not placed by this move.
    Decl.PromotePiece = NoPiece;
    if (Decl.Flipped == FlagTrue) {
        column = static_cast<std::int16_t>(9 - column);
        row = static_cast<std::int16_t>(9 - row);
    }
    if (Decl.ClickMode != ClickNormal)
        return;
    // The tray strip right of the squares is no square in either view.
    if (Decl.GameOn != FlagTrue || column < 1 || column > 8 || row < 1 || row > 8)
        return;

    const PieceCode p = Decl.Board(column, row);
    const bool nothingSelected = Decl.PieceSelected == 0;
    // Positive codes are Red's pieces and negative ones Blue's. In a local game the side to move
    // may select unless the engine plays it; in a network game it also has to be the side in
    // NetSide.
    const bool selects =
        nothingSelected &&
        ((Decl.NetGame == 0 && p > 0 && Decl.Turn == Red && Decl.CompSide != Red) ||
         (Decl.NetGame == 0 && p < 0 && Decl.Turn == Blue && Decl.CompSide != Blue) ||
         (Decl.NetGame == FlagTrue && p > 0 && Decl.Turn == Red && Decl.NetSide == Red) ||
         (Decl.NetGame == FlagTrue && p < 0 && Decl.Turn == Blue && Decl.NetSide == Blue));
    if (selects) {
        SND_Move();
        Decl.PieceSelected = FlagTrue;
        Decl.HighlightShown = FlagTrue;
        Decl.SelectedX = column;
        Decl.SelectedY = row;
        PieceSelect(column, row);
        cmdCancelMove->setEnabled(true);
        return;
    }
    // While a tentative move stands, further clicks do nothing until it is committed or cancelled.
    // PieceSelected remains set for that time, so no other piece can be selected either.
    if (Decl.PieceSelected != FlagTrue || Decl.MovePending != 0)
        return;

    const PieceCode g = Decl.Board(Decl.SelectedX, Decl.SelectedY);
    // Taken before ValidMove, which may already move a castling rook on Board. The copy undoes
    // that rook's move, tells UpdateBoardMove what to redraw, and gives MoveCancel the position to
    // return to.
    CopyCells(Decl.PrevBoard, Decl.Board);
    if (!ValidMove(Decl, g, column, row, ChoosePromotion)) {
        // The selection stays after a refused move, so the player can click another target
        // straight away.
        SND_Invalid();
        return;
    }
    if (Check(Decl, g, column, row) == FlagTrue) {
        // Puts back a castling rook that the movement rule has moved already.
        CopyCells(Decl.Board, Decl.PrevBoard);
        SND_Check();
        return;
    }

    SND_Move();
    Decl.HighlightShown = 0;
    // Set before the redraw, which yields: a click arriving meanwhile finds a tentative move.
    Decl.MovePending = FlagTrue;
    // The order matters: the captured piece goes to the tray while it is still on its square, and
    // only then is the target overwritten, by the promoted piece if one was chosen.
    Decl.Board(Decl.SelectedX, Decl.SelectedY) = NoPiece;
    if (Decl.Board(column, row) != NoPiece)
        PieceToTray(Decl.Board, Decl.Board(column, row));
    Decl.Board(column, row) = Decl.PromotePiece != NoPiece ? Decl.PromotePiece : g;
    UpdateBoardMove();
    // The redraw has wiped the inner 45 by 45 pixels of the square just left; this takes the
    // highlight off the rim of its 50 by 50 block as well.
    PieceDeSelect(Decl.SelectedX, Decl.SelectedY);
    Decl.PromotePiece = NoPiece;
    cmdMove->setEnabled(true);
}

// The first press and release of a double click have already run picBoard_Click. On a valid target
// that made the tentative move and enabled cmdMove, so the double click commits it at once; with
// the button disabled nothing happens.
void frmMain::picBoard_DblClick() {
    if (Decl.ClickMode == ClickNormal && cmdMove->isEnabled())
        MovePiece();
}

void frmMain::cmdMove_Click() {
    MovePiece();
}

void frmMain::cmdCancelMove_Click() {
    MoveCancel();
}

void frmMain::MovePiece() {
    TimerGame->stop();
    cmdCancelMove->setEnabled(false);
    cmdMove->setEnabled(false);
    Decl.BoardReady = 0;
    Decl.Turn = Decl.Turn == Red ? Blue : Red;
    ShowTurn();
    Decl.PieceSelected = 0;
    Decl.MovePending = 0;
    // In a network game the new board goes to the peer here, before the verdict.
    if (Decl.NetGame == FlagTrue)
        SendBoardMessage();
    const Flag noMove = ShowPositionVerdict();

    // The rights the move leaves, then none for a corner that has lost its rook (captured there).
    for (const CastlingCorner& corner : CastlingCorners) {
        Decl.*corner.right = Decl.*corner.pendingRight;
        const auto rook = static_cast<PieceCode>(corner.side * Rook);
        if (Decl.Board(corner.rookColumn, corner.homeRow) != rook)
            Decl.*corner.right = 0;
    }
    Decl.ClockMark = TimeOfDay::RoundedSeconds();
    TimerGame->start();
    Decl.BoardReady = FlagTrue;
    if (Decl.CompGame == FlagTrue && Decl.CompSide == Decl.Turn && noMove == FlagFalse)
        ComputerMove();
}

// Undoes what stands at the moment, a tentative move or only a selection. It is reached from the
// Cancel button and from a right press on the board.
void frmMain::MoveCancel() {
    if (Decl.MovePending == FlagTrue) {
        cmdMove->setEnabled(false);
        cmdCancelMove->setEnabled(false);
        // Board is the position before the move again, castling rook and tray included;
        // PrevBoard the tentative one, which the screen shows until the redraw.
        SwapCells(Decl.Board, Decl.PrevBoard);
        Decl.PieceSelected = 0;
        Decl.MovePending = 0;
        UpdateBoardMove();
    } else {
        Decl.PieceSelected = 0;
        Decl.HighlightShown = 0;
        // So that the redraw puts back the piece under the highlight.
        Decl.PrevBoard(Decl.SelectedX, Decl.SelectedY) = NoPiece;
        PieceDeSelect(Decl.SelectedX, Decl.SelectedY);
        UpdateBoardMove();
        cmdMove->setEnabled(false);
        cmdCancelMove->setEnabled(false);
    }
    // The pending rights return to the committed ones; MovePiece would otherwise adopt those of
    // the cancelled move together with the next one.
    for (const CastlingCorner& corner : CastlingCorners)
        Decl.*corner.pendingRight = Decl.*corner.right;
}

// ---------------------------------------------------------------------------------------------
// Game control, clocks and sounds

void frmMain::GameOff() {
    setWindowTitle(QStringLiteral("Halvex"));
    Decl.GameOn = 0;
    Decl.NetGame = 0;
    Decl.CompGame = 0;
    Decl.PieceSelected = 0;
    // A tentative move left standing would otherwise block the next game's second clicks.
    Decl.MovePending = 0;
    cmdMove->setEnabled(false);
    cmdCancelMove->setEnabled(false);
    Decl.HighlightShown = 0;
    // The start position is set before it is drawn, and the whole board is wiped in between
    // because UpdateBoard skips empty cells and would leave old pieces on them.
    PieceStart(Decl);
    ClearBoard();
    UpdateBoard();
    cmdWaitforPlayer->setEnabled(true);
    cmdConnect->setEnabled(true);
    TimerGame->stop();
    Decl.GameSeconds = 0;
    Decl.GameStartTime = 0;
    Decl.RedSeconds = 0;
    Decl.BlueSeconds = 0;
    Decl.ClockMark = 0;
    imgPlayer1Turn->hide();
    imgPlayer2Turn->hide();
    mnuLoadGame->setEnabled(false);
    mnuSaveGame->setEnabled(false);
    // No side belongs to the engine any more; picBoard_Click would otherwise go on refusing that
    // side's pieces in a local game.
    Decl.CompSide = 0;
}

void frmMain::RestartGame() {
    Decl.Turn = Blue;
    PieceStart(Decl);
    ClearBoard();
    UpdateBoard();
    Decl.HighlightShown = 0;
    Decl.MovePending = 0;
    Decl.PieceSelected = 0;
    cmdCancelMove->setEnabled(false);
    cmdMove->setEnabled(false);
    Decl.GameSeconds = 0;
    Decl.RedSeconds = 0;
    Decl.BlueSeconds = 0;
    Decl.GameStartTime = TimeOfDay::RoundedSeconds();
    ShowClock(lblGameTime, 0);
    ShowClock(lblPlayer1time, 0);
    ShowClock(lblPlayer2time, 0);
    imgPlayer1Turn->setVisible(Decl.GameOn == FlagTrue);
    imgPlayer2Turn->hide();
    // In a network game the restart goes to the peer here, unless the peer asked for it.
    if (Decl.NetGame == FlagTrue && Decl.RestartMsgState != NetReceiverState::MsgPaired)
        SendRestartMessage();
    // Blue moves first: an engine playing Blue starts at once, as after a game start.
    if (Decl.CompGame == FlagTrue && Decl.CompSide == Decl.Turn)
        ComputerMove();
}

void frmMain::mnu2PlayerGame_Click() {
    GameOff();
    if (mnu2PlayerGame->isChecked()) {
        mnu2PlayerGame->setChecked(false);
        mnu1PlayerGame->setChecked(false);
        return;
    }
    setWindowTitle(QStringLiteral("Halvex - 2 Player, Local Game"));
    Decl.GameOn = FlagTrue;
    Decl.NetGame = 0;
    mnu2PlayerGame->setChecked(true);
    mnu1PlayerGame->setChecked(false);
    Decl.CompGame = 0;
    Decl.Turn = Blue;
    cmdWaitforPlayer->setEnabled(false);
    cmdConnect->setEnabled(false);
    TimerGame->start();
    Decl.GameStartTime = TimeOfDay::RoundedSeconds();
    Decl.ClockMark = Decl.GameStartTime;
    ShowClock(lblGameTime, 0);
    ShowClock(lblPlayer1time, 0);
    ShowClock(lblPlayer2time, 0);
    imgPlayer1Turn->show();
    imgPlayer2Turn->hide();
    mnuLoadGame->setEnabled(true);
    mnuSaveGame->setEnabled(true);
    Decl.CompSide = 0;
}

void frmMain::mnuRestartGame_Click() {
    RestartGame();
}

void frmMain::ShowClock(QLabel* label, std::int32_t seconds) {
    SetCaption(*label, ClockText(seconds));
}

void frmMain::TimerGame_Timer() {
    const double now = TimeOfDay::Seconds();
    // Past midnight the time of day starts again from 0: the game clock goes on from its value.
    if (now - Decl.GameStartTime < -1)
        Decl.GameStartTime = -Decl.GameSeconds;
    Decl.GameSeconds = RoundToInt32Clamped(now - Decl.GameStartTime);
    ShowClock(lblGameTime, Decl.GameSeconds);
    if (now - Decl.ClockMark < -1)
        Decl.ClockMark = RoundToInt32Clamped(now);
    // A clock at the limit of its 32 bits stops there, as the saved file and the label show it.
    if (Decl.Turn == Red) {
        Decl.RedSeconds = RoundToInt32Clamped(now - Decl.ClockMark + Decl.RedSeconds);
        Decl.ClockMark = RoundToInt32Clamped(now);
        ShowClock(lblPlayer1time, Decl.RedSeconds);
    }
    if (Decl.Turn == Blue) {
        Decl.BlueSeconds = RoundToInt32Clamped(now - Decl.ClockMark + Decl.BlueSeconds);
        Decl.ClockMark = RoundToInt32Clamped(now);
        ShowClock(lblPlayer2time, Decl.BlueSeconds);
    }
}

void frmMain::mnuTimers_Click() {
    // Only the labels are hidden. TimerGame keeps running, so the times are up to date when they
    // are shown again.
    const bool shown = !mnuTimers->isChecked();
    mnuTimers->setChecked(shown);
    for (QLabel* label : {lblGameTime2, lblGameTime, lblPlayer1Time2, lblPlayer1time,
                          lblPlayer2Time2, lblPlayer2time})
        label->setVisible(shown);
}

void frmMain::mnuSound_Click() {
    // The tick decides: after a notice has switched sound off, the first click only unticks.
    if (mnuSound->isChecked()) {
        mnuSound->setChecked(false);
        Decl.SoundOn = 0;
    } else {
        mnuSound->setChecked(true);
        Decl.SoundOn = FlagTrue;
    }
}

// A player that cannot play (its file gone or unreadable) stays silent; the game goes on.
void frmMain::SND_Move() {
    // The result of the play command is dropped, so a failure here leaves SoundOn as it was,
    // unlike a failure in NoticeWindow, which switches sound off.
    if (Decl.SoundOn == FlagTrue)
        MMSndMove->SetPlayCommand(1);
}

void frmMain::SND_Invalid() {
    if (Decl.SoundOn == FlagTrue)
        MMSndInvalid->SetPlayCommand(1);
}

void frmMain::SND_Check() {
    if (Decl.SoundOn == FlagTrue)
        MMSndCheck->SetPlayCommand(1);
}

void frmMain::SND_MoveDone() {
    if (Decl.SoundOn == FlagTrue)
        MMSndMoveDone->SetPlayCommand(1);
}

// ---------------------------------------------------------------------------------------------
// The small windows and Quit

void frmMain::mnuQuit_Click() {
    // The sockets are closed first, because EndProgram leaves through _Exit and no destructor runs
    // after it.
    Form_Unload();
    EndProgram();
}

void frmMain::mnuAbout_Click() {
    frmAbout about(Decl, this);
    about.exec();
}

void frmMain::mnuPieces_Click() {
    frmPieces pieces(Decl, this);
    pieces.exec();
}

void frmMain::mnuHelp_Click() {
    // The desktop's opener starts the viewer and returns; the game does not wait for it.
    const QString page = Decl.ProgramPath(QStringLiteral("\\orvik.html"));
    // The file is looked for first, since a true result from openUrl does not prove that the page
    // exists.
    if (QFileInfo(page).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        return;
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Help"),
        QStringLiteral("The help page %1 could not be opened. The game goes on.").arg(page),
        QMessageBox::Ok, this);
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Position verdict, opponent-move display, saved games

namespace {

// Every showing is a fresh window, so its load steps run each time. The notice belongs to the
// main window; should the main window go while the notice is up, the notice goes with it.
template <class Notice> void ShowNotice(Declarations& decl, frmMain& main) {
    // The pointer becomes null if the main window destroys the notice during exec, and deleting
    // null does nothing.
    const QPointer<Notice> notice = new Notice(decl, &main);
    notice->exec();
    delete notice.data();
}

} // namespace

// Judges the position for the side in Decl.Turn and shows at most one notice. Having no move is
// checkmate when in check and stalemate otherwise; check with a move left gets the check notice.
// The result tells MovePiece whether the engine still has a move to make.
Flag frmMain::ShowPositionVerdict() {
    const Flag inCheck = Check(Decl, NoMove, 0, 0);
    const Flag noMove = CheckMate(Decl);
    if (noMove == FlagTrue) {
        // Set before the notice is shown, because NoticeWindow::Form_Load reads it to choose the
        // button's caption.
        Decl.IsStaleMate = inCheck == FlagTrue ? FlagFalse : FlagTrue;
        if (Decl.Turn == Red)
            ShowNotice<frmCheckMateRed>(Decl, *this);
        else
            ShowNotice<frmCheckMateBlue>(Decl, *this);
    } else if (inCheck == FlagTrue) {
        if (Decl.Turn == Red)
            ShowNotice<frmCheckRed>(Decl, *this);
        else
            ShowNotice<frmCheckBlue>(Decl, *this);
    }
    return noMove;
}

// Shows a move already made on Decl.Board, with PrevBoard holding the position before it, and
// passes the turn. Each changed square that now holds a piece blinks three times, with six pauses
// of 0.25 seconds, or 1.5 seconds in all. Castling changes two such squares, king and rook, and so
// takes 3 seconds.
void frmMain::ShowOpponentMove() {
    const QPointer<frmMain> self(this);
    UpdateBoardMove();
    // The redraw may have run events that destroyed the window, and then no member may be touched
    // any more.
    if (!self)
        return;
    SND_MoveDone();
    Decl.Turn = Decl.Turn == Red ? Blue : Red;
    ShowTurn();
    // No event runs until the whole blink is over, so the board is put on the screen at once
    // after each change of the frame.
    const auto pause = [this] {
        picBoard->repaint();
        if (BlinkPause)
            BlinkPause(0.25);
        else
            WaitWithoutEvents(0.25);
    };
    for (std::int16_t x = 1; x <= 8; ++x)
        for (std::int16_t y = 1; y <= 8; ++y) {
            if (Decl.PrevBoard(x, y) == Decl.Board(x, y) || Decl.Board(x, y) == NoPiece)
                continue;
            for (int blink = 0; blink < 3; ++blink) {
                PieceSelect(x, y);
                pause();
                // Puts back the saved square with its piece unchanged, which PieceDeSelect would
                // not do.
                PieceDeSelectCancel(x, y);
                pause();
            }
        }
}

void frmMain::ShowTurn() {
    // Only 1 is Red's turn; any other value, a loaded 0 too, shows Blue's.
    imgPlayer2Turn->setVisible(Decl.Turn == Red);
    imgPlayer1Turn->setVisible(Decl.Turn != Red);
}

// Brings the window into line with a game just put into Decl. The selection and the tentative move
// belong to the old position, so they are dropped before the redraw, during which a click could
// arrive.
void frmMain::ShowLoadedGame() {
    ShowTurn();
    Decl.PieceSelected = 0;
    Decl.HighlightShown = 0;
    cmdMove->setEnabled(false);
    cmdCancelMove->setEnabled(false);
    Decl.MovePending = 0;
    const QPointer<frmMain> self(this);
    ClearBoard();
    if (!self)
        return;
    UpdateBoard();
    if (!self)
        return;
    ShowClock(lblPlayer1time, Decl.RedSeconds);
    ShowClock(lblPlayer2time, Decl.BlueSeconds);
}

namespace {

// Both commands set the dialog alike before showing it.
void PrepareGameDialog(CommonDialog& dialog, const Declarations& decl) {
    dialog.FileName = QString::fromLatin1(SavedGameFile::DialogFileName);
    dialog.InitDir = decl.ProgramFolderPath();
    dialog.Filter = QString::fromLatin1(SavedGameFile::DialogFilter);
    dialog.FilterIndex = SavedGameFile::DialogFilterIndex;
}

std::string LocalPath(const QString& path) {
    // Uses the encoding that the system expects for file names, which need not be UTF-8.
    return QFile::encodeName(path).toStdString();
}

} // namespace

void frmMain::mnuSaveGame_Click() {
    PrepareGameDialog(*Dialog1, Decl);
    if (Dialog1->ShowSave() != 0)
        return;
    // A file that cannot be written ends the command without a word; the game is untouched. A
    // tentative move is not saved: the file gets the position it was entered on, and the move
    // stays on the board, waiting for Move or Cancel.
    SavedGameFile::FromState(Decl, Decl.RedSeconds, Decl.BlueSeconds, Decl.MovePending)
        .Write(LocalPath(Dialog1->FileName));
}

void frmMain::mnuLoadGame_Click() {
    PrepareGameDialog(*Dialog1, Decl);
    if (Dialog1->ShowOpen() != 0)
        return;
    // The file is read whole before anything of the game changes: a file that does not read as
    // a game leaves no part of itself behind, and one that cannot be opened changes nothing.
    SavedGameFile game;
    const SavedGameLoad load = SavedGameFile::Read(LocalPath(Dialog1->FileName), game);
    // A file that cannot be opened ends the command silently, whereas one that opens but does not
    // read as a game resets the board below.
    if (load == SavedGameLoad::NotOpened)
        return;
    const QPointer<frmMain> self(this);
    if (load == SavedGameLoad::LoadError) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("File Load Error"),
                        QStringLiteral("Error during Game Load. Game Resetting!"), QMessageBox::Ok,
                        this);
        box.exec();
        if (!self)
            return;
        // Unlike GameOff, this keeps the mode, so the same players go on from the start position.
        RestartGame();
        if (!self)
            return;
        ClearBoard();
        if (!self)
            return;
        UpdateBoard();
        return;
    }
    game.ApplyTo(Decl);
    // The clocks are set here, next to ApplyTo, just as mnuSaveGame_Click hands them to FromState
    // separately. ShowLoadedGame reads them from Decl for the labels.
    Decl.RedSeconds = game.RedSeconds;
    Decl.BlueSeconds = game.BlueSeconds;
    // The loaded position is drawn before the peer is told or the engine starts. The engine moves
    // only if the loaded turn is its own.
    ShowLoadedGame();
    if (!self)
        return;
    if (Decl.NetGame == FlagTrue)
        SendLoadedGameMessage();
    if (!self)
        return;
    if (Decl.CompGame == FlagTrue && Decl.CompSide == Decl.Turn)
        ComputerMove();
}

} // namespace Orvik
