#pragma once

#include "BoardState.h"
#include "NetReceiverState.h"
#include "ProgramFolder.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Orvik {

// What the last mouse-down on the board means.
inline constexpr std::int16_t ClickIgnore = 0;
inline constexpr std::int16_t ClickNormal = 1;
inline constexpr std::int16_t ClickRight = 2;

// The one shared state of the game program. Every window and procedure gets it by reference;
// each variable starts at zero or empty until start-up sets it. The receiver's variables of the
// game connection (RecvBuffer, PeerVerified, IdentStart and the three marker states) come from
// NetReceiverState.
class Declarations : public BoardState, public NetReceiverState {
public:
    // Screen and start-up.
    std::int16_t TwipsX = 0;
    std::int16_t TwipsY = 0;
    std::int32_t WindowXPos = 0;
    std::int32_t WindowYPos = 0;
    Flag MainShown = 0;
    // Empty means the folder of the running executable; tests point it elsewhere.
    QString ProgramFolder;

    // A path written with backslashes ("\data\board.bmp") inside the program folder.
    QString ProgramPath(const QString& backslashPath) const {
        return JoinProgramPath(ProgramFolderPath(), backslashPath);
    }
    QString ProgramFolderPath() const {
        return ProgramFolder.isEmpty() ? ::ProgramFolder() : ProgramFolder;
    }

    // Settings.
    Flag SoundOn = 0;
    std::int16_t Port = 0;
    std::int16_t PieceType = 0;
    std::int16_t BoardType = 0;
    QString ChatLocation;
    QString DefaultChatLocation = QStringLiteral("http://veskchat.example/");
    // Named without a folder: the profile functions keep it in the configuration folder.
    static constexpr const char* SettingsFile = "orvik.ini";

    // Command line.
    Flag AutoServer = 0;
    Flag AutoClient = 0;
    QString AutoAddress;

    // Board view and the move being entered.
    Flag Flipped = 0;
    // The pointer's last place over the board, in pixels.
    float MouseX = 0.0f;
    float MouseY = 0.0f;
    Flag BoardReady = 0;
    std::int16_t ClickMode = 0;
    Flag PieceSelected = 0;
    Flag MovePending = 0;
    Flag HighlightShown = 0;
    QChar LastKey;

    // Game kind and clocks.
    Flag GameOn = 0;
    Flag NetGame = 0;
    Flag CompGame = 0;
    Side NetSide = 0;
    Side CompSide = 0;
    std::int16_t CompLevel = 0;
    std::int32_t GameSeconds = 0;
    std::int32_t RedSeconds = 0;
    std::int32_t BlueSeconds = 0;
    std::int32_t GameStartTime = 0;
    std::int32_t ClockMark = 0;

    // Network.
    QString LocalAddress;
    std::int16_t InfoLines = 0;
    Flag CanSend = 0;

    QString CRLF;
};

} // namespace Orvik
