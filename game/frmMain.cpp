#include "frmMain.h"

#include "BitBlt.h"
#include "CenterOnScreen.h"
#include "CommonDialog.h"
#include "InterfaceFont.h"
#include "NumberText.h"
#include "PictureBox.h"
#include "PieceStart.h"
#include "ProfileString.h"
#include "TwipsPerPixel.h"
#include "Wave.h"
#include "dsSocket.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace Orvik {

namespace {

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
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QString BoardFile(std::int16_t boardType) {
    return boardType == 0 ? QStringLiteral("\\data\\board.bmp")
                          : QStringLiteral("\\data\\board2.bmp");
}

} // namespace

frmMain::frmMain(Declarations& declarations, QWidget* parent)
    : QMainWindow(parent), Decl(declarations) {
    setWindowTitle(QStringLiteral("Halvex"));
    // Fixed single border with a minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(InterfaceFont());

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
    picTemp = QImage(73, 73, QImage::Format_RGB32);
    picTemp.fill(Qt::black);
    picTemp2 = picTemp.copy();

    BuildMenus();
    BuildControls();
    ConnectMenus();
}

frmMain::~frmMain() = default;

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

void frmMain::ConnectEntry(QAction* entry, void (frmMain::*handler)()) {
    connect(entry, &QAction::triggered, this, [this, entry, handler] {
        // Undo Qt's own flip of the tick: the handler decides it.
        if (entry->isCheckable()) {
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
    // The game, network, engine and help entries are wired here by their handlers' authors.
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
    TimerGame->setInterval(500);
    Dialog1 = std::make_unique<CommonDialog>(this);
    Socket1 = new dsSocket(this);
    Socket2 = new dsSocket(this);
}

void frmMain::PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    const int tx = Decl.TwipsX > 0 ? Decl.TwipsX : TwipsPerPixelX();
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();
    control->setGeometry(TwipsToPixels(left, tx), TwipsToPixels(top, ty), TwipsToPixels(width, tx),
                         TwipsToPixels(height, ty));
}

void frmMain::ApplyOuterSize() {
    // The outer size counts the window manager's frame, known only once the window is shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize inner(OuterWidth - frame.width(), OuterHeight - frame.height());
    if (size() != inner || minimumSize() != inner)
        setFixedSize(inner);
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, &frmMain::ApplyOuterSize);
}

// ---------------------------------------------------------------------------------------------
// Load and unload

int frmMain::LoadBoardPicture(std::int16_t boardType) {
    const QString path = Decl.ProgramPath(BoardFile(boardType));
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return 1;
    picCleanBoard[boardType == 0 ? 0 : 1] = picture.convertToFormat(QImage::Format_RGB32);
    picBoard->SetPicture(picCleanBoard[boardType == 0 ? 0 : 1]);
    return 0;
}

int frmMain::Form_Load() {
    const int tx = Decl.TwipsX > 0 ? Decl.TwipsX : TwipsPerPixelX();
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();

    // 1. The board picture of the chosen style. Without it there is nothing to play on.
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

    // 2. Outer size in twips, as pixels times twips per pixel.
    OuterWidth = TwipsToPixels(tx * 635, tx);
    OuterHeight = TwipsToPixels(ty == 12 ? ty * 457 : ty * 447, ty);
    ApplyOuterSize();

    // 3. The turn pictures, the connection controls and the clock frame.
    imgPlayer1Turn->setGeometry(424, 0, 200, 23);
    imgPlayer2Turn->setGeometry(424, 0, 200, 23);
    cmdWaitforPlayer->setGeometry(424, 25, 97, 25);
    cmdConnect->setGeometry(528, 25, 97, 25);
    lblConnect->setGeometry(428, 56, TwipsToPixels(1092, tx), TwipsToPixels(252, ty));
    txtIPaddress->setGeometry(504, 53, 121, 17);
    FrameTimer->setGeometry(424, 77, 201, 81);

    // 4. The clock labels for the screen's font size.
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

    // 5. The chat line and the connection log.
    txtChat->setGeometry(424, 160, 201, 20);
    textInfo->setGeometry(424, 184, 201, 217);

    // 6. The saved place, or the middle of the screen.
    if (Decl.WindowXPos == -1)
        CenterOnScreen(*this);
    else
        move(TwipsToPixels(Decl.WindowXPos, tx), TwipsToPixels(Decl.WindowYPos, ty));

    initSettings();
    picBoard->raise();
    ClearBoard();
    PieceStart(Decl);
    UpdateBoard();
    AutoConnect();
    return 0;
}

void frmMain::initSettings() {
    Decl.LastKey = QChar(0);
    Decl.Flipped = 0;
    Decl.LocalAddress = QStringLiteral("0.0.0.0");
    Decl.BoardReady = FlagTrue;
    Decl.CompGame = 0;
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
    const QRect outer = frameGeometry();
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
    if (DrawingYields)
        QCoreApplication::processEvents();
}

int frmMain::BoardStyle() const {
    return Decl.BoardType == 0 ? 0 : 1;
}

int frmMain::PieceStyle() const {
    return Decl.PieceType == 0 ? 0 : 1;
}

void frmMain::DrawMasked(int x, int y, int w, int h, const QImage& mask, const QImage& sprite,
                         int sx) {
    BitBlt(picTemp, 0, 0, w, h, picCleanBoard[BoardStyle()], x, y, SRCCOPY);
    BitBlt(picTemp, 0, 0, w, h, mask, sx, 0, SRCAND);
    BitBlt(picTemp, 0, 0, w, h, sprite, sx, 0, SRCPAINT);
    BitBlt(*picBoard, x, y, w, h, picTemp, 0, 0, SRCCOPY);
}

void frmMain::DrawPiece(int column, int row, PieceCode code) {
    const int style = PieceStyle();
    DrawMasked(50 * (column - 1) + 2, 50 * (row - 1) + 2, 45, 45, picPlayerMask[style],
               code > 0 ? picPlayer1[style] : picPlayer2[style], 45 * (std::abs(code) - 1));
}

void frmMain::DrawTray(int row, PieceCode code) {
    const int y = 24 * (row - 1) + (code > 0 ? 2 : 202);
    DrawMasked(402, y, 15, 20, PicTakenMask, code > 0 ? PicTakenP1 : PicTakenP2,
               15 * (std::abs(code) - 1));
}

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

QPoint frmMain::SquareCorner(std::int16_t x, std::int16_t y) const {
    const bool turned = Decl.Flipped == FlagTrue;
    const int column = turned ? 9 - x : x;
    const int row = turned ? 9 - y : y;
    return QPoint(50 * (column - 1), 50 * (row - 1));
}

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
    for (int column : {9, 11})
        for (int row = 1; row <= 8; ++row)
            if (display(column, row) != NoPiece) {
                DrawTray(row, display(column, row));
                Yield();
            }
}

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
                const int top = 24 * (row - 1) + (before(column, row) > 0 ? 2 : 202);
                BitBlt(*picBoard, 402, top, 15, 20, clean, 402, top, SRCCOPY);
            } else {
                DrawTray(row, now(column, row));
            }
            Yield();
        }
}

void frmMain::PieceSelect(std::int16_t x, std::int16_t y) {
    const QPoint p = SquareCorner(x, y);
    BitBlt(picTemp2, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, picSelectMask, 0, 0, SRCAND);
    BitBlt(picTemp, 0, 0, 50, 50, picSelect, 0, 0, SRCPAINT);
    BitBlt(*picBoard, p.x(), p.y(), 50, 50, picTemp, 0, 0, SRCCOPY);
}

void frmMain::PieceDeSelect(std::int16_t x, std::int16_t y) {
    const QPoint p = SquareCorner(x, y);
    BitBlt(picTemp, 0, 0, 50, 50, *picBoard, p.x(), p.y(), SRCCOPY);
    BitBlt(picTemp, 0, 0, 50, 50, picSelectMask, 0, 0, SRCAND);
    BitBlt(picTemp, 0, 0, 50, 50, picCleanBoard[BoardStyle()], p.x(), p.y(), SRCPAINT);
    BitBlt(*picBoard, p.x(), p.y(), 50, 50, picTemp, 0, 0, SRCCOPY);
}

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
    if (Decl.HighlightShown == FlagTrue)
        PieceSelect(Decl.SelectedX, Decl.SelectedY);
}

void frmMain::mnuFlipBoard_Click() {
    BoardFlipped();
}

void frmMain::mnuAlternateBoard_Click() {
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

Flag frmMain::ShowPositionVerdict() {
    // The check, checkmate and stalemate notices arrive with the position verdict.
    return FlagFalse;
}

void frmMain::ShowOpponentMove() {
    // Redraw, sound, turn and blink arrive with the position verdict.
}

} // namespace Orvik
