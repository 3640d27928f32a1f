#pragma once

#include "Declarations.h"
#include "TwipsPerPixel.h"
#include "frmMain.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

// A settings folder of its own for each test, and a main window loaded as start-up loads it.
class SettingsFolder {
public:
    SettingsFolder() {
        Saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Folder.path().toUtf8());
    }
    ~SettingsFolder() { qputenv("XDG_CONFIG_HOME", Saved); }
    QString File() const { return Folder.filePath(QStringLiteral("orvik.ini")); }

private:
    QTemporaryDir Folder;
    QByteArray Saved;
};

// The shared state as the splash leaves it with no settings file: the screen's twips per pixel
// (15 at the normal font size the tests run with), sound on, classic pieces on the plain board,
// window centred.
inline void StartValues(Orvik::Declarations& decl) {
    decl.TwipsX = TwipsPerPixelX();
    decl.TwipsY = TwipsPerPixelY();
    decl.WindowXPos = -1;
    decl.WindowYPos = -1;
    decl.SoundOn = FlagTrue;
    decl.Port = 1024;
    decl.PieceType = 1;
    decl.BoardType = 1;
}

inline std::unique_ptr<Orvik::frmMain> LoadedMain(Orvik::Declarations& decl) {
    auto window = std::make_unique<Orvik::frmMain>(decl);
    window->Form_Load();
    return window;
}
