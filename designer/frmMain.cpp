#include "frmMain.h"

#include "BitBlt.h"
#include "CenterOnScreen.h"
#include "InterfaceFont.h"
#include "PictureBox.h"
#include "PieceStart.h"
#include "SavedGameFile.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>

namespace Plexan {

namespace {

QImage LoadArt(const char* name) {
    return QImage(QString::fromLatin1(":/art/%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

frmMain::frmMain(Declarations& declarations, QWidget* parent)
    : QMainWindow(parent), Decl(declarations), Dialog1(this) {
    setWindowTitle(QStringLiteral("Plexan"));
    setWindowIcon(QIcon(QStringLiteral(":/art/plexan.png")));
    // Fixed single border with a minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(InterfaceFont());
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    picPlayer1 = LoadArt("picPlayer1_0");
    picPlayer2 = LoadArt("picPlayer2_0");
    picPlayerMask = LoadArt("picPlayerMask_0");
    picTemp = QImage(45, 45, QImage::Format_RGB32);
    picTemp.fill(Qt::black);

    BuildMenus();
    BuildControls();
    setFixedSize(ClientWidth, menuBar()->sizeHint().height() + ClientHeight);
}

frmMain::~frmMain() = default;

// ---------------------------------------------------------------------------------------------
// Construction

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(InterfaceFont());
    mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuLoadGame = mnuFile->addAction(QStringLiteral("Load Posura"));
    mnuSaveGame = mnuFile->addAction(QStringLiteral("Save Posura"));
    mnuSpace = mnuFile->addSeparator();
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    // Help is an entry of the bar itself, without a menu of its own.
    mnuHelp = bar->addAction(QStringLiteral("Help"));

    connect(mnuLoadGame, &QAction::triggered, this, &frmMain::mnuLoadGame_Click);
    connect(mnuSaveGame, &QAction::triggered, this, &frmMain::mnuSaveGame_Click);
    connect(mnuQuit, &QAction::triggered, this, &frmMain::mnuQuit_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmMain::mnuHelp_Click);
}

void frmMain::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    picBoard = new PictureBox(client);
    picBoard->setObjectName(QStringLiteral("picBoard"));
    picBoard->move(0, 0);
    picBoard->resize(418, 400);
    // Movements without a button held count too: a click edits where the pointer last was.
    picBoard->setMouseTracking(true);
    picBoard->installEventFilter(this);
    connect(picBoard, &PictureBox::Paint, this, &frmMain::picBoard_Paint);

    // Each set of options is a group of its own: Qt's automatic grouping by parent would also
    // take in the palette's options inside the frame.
    auto* piecesGroup = new QButtonGroup(this);
    auto* playerGroup = new QButtonGroup(this);

    FramePieces = new QGroupBox(QStringLiteral("Piece Selection"), client);
    FramePieces->setObjectName(QStringLiteral("FramePieces"));
    FramePieces->setFont(InterfaceFont(true));
    FramePieces->setGeometry(424, 0, 185, 137);
    static const char* const captions[6] = {"King", "Queen", "Rook", "Bishop", "Knight", "Pawn"};
    for (int index = 0; index < 12; ++index) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[index % 6]), FramePieces);
        option->setObjectName(QStringLiteral("OptPieces%1").arg(index));
        option->setFont(InterfaceFont());
        option->setGeometry(index < 6 ? 8 : 104, 24 + 16 * (index % 6), 73, 17);
        SetTextColour(option, index < 6 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        connect(option, &QRadioButton::toggled, this, [this, index](bool selected) {
            if (selected)
                OptPieces_Click(index);
        });
        piecesGroup->addButton(option);
        OptPieces[index] = option;
    }
    OptPieces[0]->setChecked(true);

    static const char* const turns[2] = {"Turn P1", "Turn P2"};
    for (int index = 0; index < 2; ++index) {
        auto* option = new QRadioButton(QString::fromLatin1(turns[index]), client);
        option->setObjectName(QStringLiteral("OptPlayer%1").arg(index));
        option->setGeometry(index == 0 ? 432 : 528, 144, 81, 25);
        connect(option, &QRadioButton::toggled, this, [this, index](bool selected) {
            if (selected)
                OptPlayer_Click(index);
        });
        playerGroup->addButton(option);
        OptPlayer[index] = option;
    }
    OptPlayer[0]->setChecked(true);

    auto button = [client](const char* name, const char* caption, int top) {
        auto* command = new QPushButton(QString::fromLatin1(caption), client);
        command->setObjectName(QString::fromLatin1(name));
        command->setGeometry(424, top, 185, 33);
        return command;
    };
    cmdClear = button("cmdClear", "Clear Board", 176);
    cmdReset = button("cmdReset", "Reset Board", 216);
    cmdLoadBoard = button("cmdLoadBoard", "Load Posura", 256);
    cmdSaveBoard = button("cmdSaveBoard", "Save Posura", 296);
    cmdQuit = button("cmdQuit", "Quit Plexan", 360);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmMain::cmdReset_Click);
    connect(cmdLoadBoard, &QPushButton::clicked, this, &frmMain::cmdLoadBoard_Click);
    connect(cmdSaveBoard, &QPushButton::clicked, this, &frmMain::cmdSaveBoard_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
    // Every control in its place: a caption too wide for it takes a narrower font.
    FitCaptions(*this);
}

// ---------------------------------------------------------------------------------------------
// Load and unload

int frmMain::Form_Load() {
    const QString boardFile = Decl.ProgramPath(QStringLiteral("\\data\\board.bmp"));
    QImageReader reader(boardFile);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Picture Error"),
                        QStringLiteral("The board picture %1 could not be loaded. "
                                       "The program ends.")
                            .arg(boardFile),
                        QMessageBox::Ok);
        box.exec();
        return 1;
    }
    picCleanBoard = picture.convertToFormat(QImage::Format_RGB32);
    picBoard->SetPicture(picCleanBoard);

    CenterOnScreen(*this);
    initSettings();
    picBoard->raise();
    ClearBoard();
    UpdateBoard();
    return 0;
}

void frmMain::initSettings() {
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            Decl.Board(column, row) = NoPiece;
    Decl.ClickMode = ClickNormal;
    Decl.SelectedPiece = King;
    Decl.RedSeconds = 0;
    Decl.BlueSeconds = 0;
    Decl.Turn = Red;
}

void frmMain::Form_Unload() {
    // Nothing is saved and nothing asks: the edited position is simply given up.
    Unloaded = true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void frmMain::Yield() {
    QCoreApplication::processEvents();
}

void frmMain::DrawSquare(int column, int row, PieceCode code) {
    const int left = 50 * (column - 1) + 2;
    const int top = 50 * (row - 1) + 2;
    BitBlt(picTemp, 0, 0, 45, 45, picCleanBoard, left, top, SRCCOPY);
    if (code != NoPiece) {
        // A code beyond the six kinds (from a hand-made file) lies outside the strips, whose
        // clipping then leaves the square clean.
        const int cell = 45 * (std::abs(static_cast<int>(code)) - 1);
        BitBlt(picTemp, 0, 0, 45, 45, picPlayerMask, cell, 0, SRCAND);
        BitBlt(picTemp, 0, 0, 45, 45, code > 0 ? picPlayer1 : picPlayer2, cell, 0, SRCPAINT);
    }
    BitBlt(*picBoard, left, top, 45, 45, picTemp, 0, 0, SRCCOPY);
}

void frmMain::ClearBoard() {
    BitBlt(*picBoard, 0, 0, picCleanBoard.width(), picCleanBoard.height(), picCleanBoard, 0, 0,
           SRCCOPY);
    Yield();
}

void frmMain::UpdateBoard() {
    // Every square is drawn, empty or not, so no earlier picture needs clearing; the tray is
    // never drawn. A click during a yield redraws the whole board again inside this one.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) {
            if (Unloaded)
                return;
            DrawSquare(x, y, Decl.Board(x, y));
            Yield();
        }
}

void frmMain::picBoard_Paint() {
    UpdateBoard();
}

// ---------------------------------------------------------------------------------------------
// Editing

void frmMain::PieceClear() {
    Decl.CastleP2QueenSide = FlagTrue;
    Decl.CastleP2KingSide = FlagTrue;
    Decl.CastleP1QueenSide = FlagTrue;
    Decl.CastleP1KingSide = FlagTrue;
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            Decl.Board(column, row) = NoPiece;
}

void frmMain::PieceStart() {
    PieceClear();
    // The game's own start position, taken onto the squares only: the tray stays as it is.
    BoardState start;
    ::PieceStart(start);
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            Decl.Board(column, row) = start.Board(column, row);
}

void frmMain::OptPieces_Click(int index) {
    if (index >= 0 && index < 12)
        Decl.SelectedPiece = PaletteCode[index];
}

void frmMain::OptPlayer_Click(int index) {
    Decl.Turn = index == 0 ? Red : Blue;
}

void frmMain::picBoard_MouseDown(Qt::MouseButton button) {
    Decl.ClickMode = button == Qt::RightButton ? ClickRight : ClickNormal;
}

void frmMain::picBoard_MouseMove(float x, float y) {
    Decl.MouseX = x;
    Decl.MouseY = y;
}

void frmMain::picBoard_Click() {
    // Columns 1..8 are the squares, 9 the strip right of them (the tray's first column).
    const int column = static_cast<int>(std::floor(Decl.MouseX / 50.0f)) + 1;
    const int row = static_cast<int>(std::floor(Decl.MouseY / 50.0f)) + 1;
    if (column < 1 || column > 9 || row < 1 || row > 8)
        return;
    if (Decl.ClickMode == ClickNormal)
        Decl.Board(column, row) = Decl.SelectedPiece;
    else if (Decl.ClickMode == ClickRight)
        Decl.Board(column, row) = NoPiece;
    else
        return;
    UpdateBoard();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picBoard)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press itself tells where the pointer is, also when no movement came before it.
        picBoard_MouseMove(static_cast<float>(mouse->position().x()),
                           static_cast<float>(mouse->position().y()));
        picBoard_MouseDown(mouse->button());
        PressOnBoard = true;
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        picBoard_MouseMove(static_cast<float>(mouse->position().x()),
                           static_cast<float>(mouse->position().y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = PressOnBoard && picBoard->rect().contains(mouse->position().toPoint());
        PressOnBoard = false;
        if (click) {
            picBoard_MouseMove(static_cast<float>(mouse->position().x()),
                               static_cast<float>(mouse->position().y()));
            picBoard_Click();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is no new click: the first one has edited the cell.
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void frmMain::cmdClear_Click() {
    ClearBoard();
    PieceClear();
    UpdateBoard();
}

void frmMain::cmdReset_Click() {
    ClearBoard();
    PieceStart();
    UpdateBoard();
}

void frmMain::cmdLoadBoard_Click() {
    LoadGame();
}

void frmMain::mnuLoadGame_Click() {
    LoadGame();
}

void frmMain::cmdSaveBoard_Click() {
    SaveGame();
}

void frmMain::mnuSaveGame_Click() {
    SaveGame();
}

void frmMain::mnuHelp_Click() {
    const QString page = Decl.ProgramPath(QString::fromLatin1(HelpFile));
    // Handed to the desktop without waiting; when that fails the designer says so and goes on.
    if (QFileInfo(page).isFile() && OpenUrl && OpenUrl(QUrl::fromLocalFile(page)))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Plexan Help"),
                    QStringLiteral("The help page %1 could not be opened.").arg(page),
                    QMessageBox::Ok, this);
    box.exec();
}

void frmMain::cmdQuit_Click() {
    close();
    QCoreApplication::quit();
}

void frmMain::mnuQuit_Click() {
    cmdQuit_Click();
}

// ---------------------------------------------------------------------------------------------
// Files

void frmMain::SetUpDialog() {
    Dialog1.FileName = QString::fromLatin1(SavedGameFile::DialogFileName);
    Dialog1.InitDir = Decl.ProgramFolderPath();
    Dialog1.Filter = QString::fromLatin1(SavedGameFile::DialogFilter);
    Dialog1.FilterIndex = SavedGameFile::DialogFilterIndex;
}

void frmMain::LoadGame() {
    SetUpDialog();
    if (Dialog1.ShowOpen() != 0)
        return;
    // The reader fills a file record of its own: a file that fails part-way leaves Board alone.
    SavedGameFile file;
    const SavedGameLoad result = SavedGameFile::ReadPosura(LocalPath(Dialog1.FileName), file);
    if (result == SavedGameLoad::NotOpened)
        return;
    if (result == SavedGameLoad::LoadError) {
        QMessageBox box(QMessageBox::Warning, QString::fromLatin1(LoadErrorTitle),
                        QString::fromLatin1(LoadErrorText), QMessageBox::Ok, this);
        box.exec();
        // The message announces a reset, and the board is reset as "Reset Board" does, so
        // that the picture and Board agree. The side to move, the clocks and the tray stay.
        ClearBoard();
        PieceStart();
        UpdateBoard();
        return;
    }

    // Squares, tray, the four flags as read (the next save computes its own) and Turn.
    file.ApplyTo(Decl);
    // The reader has held every number of this file to 16 bits.
    Decl.RedSeconds = static_cast<std::int16_t>(file.RedSeconds);
    Decl.BlueSeconds = static_cast<std::int16_t>(file.BlueSeconds);
    ClearBoard();
    UpdateBoard();

    // Red to move selects "Turn P1", anything else "Turn P2"; the handler then sets Turn to 1 or
    // -1, also when the option was selected already, so that Turn always matches the choice.
    const int index = Decl.Turn == Red ? 0 : 1;
    OptPlayer[index]->setChecked(true);
    OptPlayer_Click(index);
}

void frmMain::SaveGame() {
    SetUpDialog();
    if (Dialog1.ShowSave() != 0)
        return;
    // A right is written wherever its king and rook stand at home, whatever came before.
    const BoardGrid& board = Decl.Board;
    const bool redKingHome = board(5, 1) == King;
    const bool blueKingHome = board(5, 8) == -King;
    auto flag = [](bool held) { return held ? FlagTrue : FlagFalse; };
    SavedGameFile file = SavedGameFile::FromState(Decl, Decl.RedSeconds, Decl.BlueSeconds);
    file.CastleP2QueenSide = flag(redKingHome && board(1, 1) == Rook);
    file.CastleP2KingSide = flag(redKingHome && board(8, 1) == Rook);
    file.CastleP1QueenSide = flag(blueKingHome && board(1, 8) == -Rook);
    file.CastleP1KingSide = flag(blueKingHome && board(8, 8) == -Rook);
    // A failure ends the save without a word (the shared writer then leaves any old file as it
    // was). The flags in memory become the computed ones once the file holds them.
    if (!file.Write(LocalPath(Dialog1.FileName)))
        return;
    Decl.CastleP2QueenSide = file.CastleP2QueenSide;
    Decl.CastleP2KingSide = file.CastleP2KingSide;
    Decl.CastleP1QueenSide = file.CastleP1QueenSide;
    Decl.CastleP1KingSide = file.CastleP1KingSide;
}

} // namespace Plexan
