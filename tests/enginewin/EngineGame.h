#pragma once

#include "BoardText.h"
#include "GameFixture.h"
#include "PieceStart.h"
#include "StandInStarter.h"
#include "frmWait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A main window in an engine game, loaded from a program folder of its own: the build's
// pictures and sounds beside an engine folder "compmove" that each test fills with a starter.
// The engine run changes the current folder; it is put back afterwards.
class EngineGame {
public:
    explicit EngineGame(Side engineSide = Blue, int level = 1) {
        QDir(Program.path()).mkdir(QStringLiteral("compmove"));
        QFile::link(QStringLiteral(ORVIK_DATA_DIR), Program.filePath(QStringLiteral("data")));
        StartValues(Decl);
        Decl.SoundOn = 0;
        Decl.ProgramFolder = Program.path();
        Window = LoadedMain(Decl);
        Window->show();
        PieceStart(Decl);
        Decl.GameOn = FlagTrue;
        Decl.CompGame = FlagTrue;
        Decl.CompSide = engineSide;
        Decl.CompLevel = static_cast<std::int16_t>(level);
        Decl.Turn = engineSide;
    }
    ~EngineGame() { QDir::setCurrent(SavedFolder); }

    QString Engine(const QString& name = QString()) const {
        const QString folder = Program.filePath(QStringLiteral("compmove"));
        return name.isEmpty() ? folder : folder + '/' + name;
    }

    bool Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Engine(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    // The stand-in starter with its steps, the answer it may copy from answer.txt and the words
    // it may copy from done.txt.
    bool StandIn(const QStringList& plan, const QByteArray& answer = QByteArray(),
                 const QByteArray& words = "Played.") const {
        return InstallStandInStarter(Engine(), plan) && Write("answer.txt", answer) &&
               Write("done.txt", words);
    }

    QByteArray Read(const QString& name) const {
        QFile file(Engine(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The wait panels on the screen now.
    static int WaitPanels() {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<Orvik::frmWait*>(widget) && widget->isVisible())
                ++shown;
        return shown;
    }

    SettingsFolder Settings;
    QTemporaryDir Program;
    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;

private:
    QString SavedFolder = QDir::currentPath();
};
