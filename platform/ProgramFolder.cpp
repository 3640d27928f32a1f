/*
 * Turns paths written with backslashes into paths below the executable's folder. Qt needs its
 * application object to exist before it can name that folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString ProgramPath(const QString& backslashPath) {
    return JoinProgramPath(ProgramFolder(), backslashPath);
}

QString JoinProgramPath(const QString& folder, const QString& backslashPath) {
    QString relative = backslashPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "data\a.bmp" and "\data\a.bmp" both become "/data/a.bmp".
    if (!relative.startsWith(QLatin1Char('/')))
        relative.prepend(QLatin1Char('/'));
    return folder + relative;
}
