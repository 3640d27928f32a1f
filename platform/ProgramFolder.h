#pragma once

#include <QString>

// The folder of the running executable; pictures, sounds, help and the engine folder lie there.
QString ProgramFolder();

// A path written with backslashes ("\data\board.bmp") joined to the program folder.
QString ProgramPath(const QString& backslashPath);

// The same joined to the given folder.
QString JoinProgramPath(const QString& folder, const QString& backslashPath);
