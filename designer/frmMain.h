#pragma once

#include "CommonDialog.h"
#include "Declarations.h"

#include <QImage>
#include <QMainWindow>
#include <QUrl>
#include <functional>

class PictureBox;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace Plexan {

// The designer's one window: the board on the left, the piece palette, the side to move and the
// commands on the right, and the menu bar. Controls and pictures are public members under their
// own names, as the tests reach them.
//
// The board takes a click as the pointer left it: the mouse-down chooses between placing and
// emptying, the last pointer position picks the cell, and the release over the board edits it.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Declarations& declarations, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up. Returns 0 on success; non-zero when the board picture could not be loaded (the
    // user has been told, naming the file, and the program ends).
    int Form_Load();
    void Form_Unload();
    void initSettings();

    // Drawing.
    void ClearBoard();
    void UpdateBoard();

    // The board commands' edits of Board.
    void PieceClear();
    void PieceStart();

    // Files.
    void LoadGame();
    void SaveGame();

    // Event handlers.
    void OptPieces_Click(int index);
    void OptPlayer_Click(int index);
    void picBoard_MouseDown(Qt::MouseButton button);
    void picBoard_MouseMove(float x, float y);
    void picBoard_Click();
    void picBoard_Paint();
    void cmdClear_Click();
    void cmdReset_Click();
    void cmdLoadBoard_Click();
    void mnuLoadGame_Click();
    void cmdSaveBoard_Click();
    void mnuSaveGame_Click();
    void mnuHelp_Click();
    void cmdQuit_Click();
    void mnuQuit_Click();

    // The palette's codes by OptPieces index: each colour's column reads king, queen, rook,
    // bishop, knight, pawn, which is not the order of the codes.
    static constexpr PieceCode PaletteCode[12] = {King,  Queen,  Rook,  Bishop,  Knight,  Pawn,
                                                  -King, -Queen, -Rook, -Bishop, -Knight, -Pawn};

    // Help, "Load Posura" error and the quit, with the captions they show.
    static constexpr const char* HelpFile = "\\plexa.html";
    static constexpr const char* LoadErrorText = "Error during Game Load. Game Resetting!";
    static constexpr const char* LoadErrorTitle = "File Load Error";

    Declarations& Decl;

    // Opens the help page; the desktop's opener unless a test puts its own here. False when the
    // page could not be handed over.
    std::function<bool(const QUrl&)> OpenUrl;

    // Menus, in menu-bar order.
    QMenu* mnuFile = nullptr;
    QAction* mnuLoadGame = nullptr;
    QAction* mnuSaveGame = nullptr;
    QAction* mnuSpace = nullptr;
    QAction* mnuQuit = nullptr;
    QAction* mnuHelp = nullptr;

    // Visible controls, relative to the client area below the menu bar.
    PictureBox* picBoard = nullptr;
    QGroupBox* FramePieces = nullptr;
    QRadioButton* OptPieces[12] = {};
    QRadioButton* OptPlayer[2] = {};
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdLoadBoard = nullptr;
    QPushButton* cmdSaveBoard = nullptr;
    QPushButton* cmdQuit = nullptr;

    // The file dialog, set before each showing.
    CommonDialog Dialog1;

    // Work pictures of the drawing, all Format_RGB32.
    QImage picCleanBoard;
    QImage picPlayer1;
    QImage picPlayer2;
    QImage picPlayerMask;
    QImage picTemp;

    // The client area's size below the menu bar.
    static constexpr int ClientWidth = 612;
    static constexpr int ClientHeight = 404;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void SetUpDialog();
    void DrawSquare(int column, int row, PieceCode code);
    void Yield();

    // A button went down over the board and has not come up yet.
    bool PressOnBoard = false;
    bool Unloaded = false;
};

} // namespace Plexan
