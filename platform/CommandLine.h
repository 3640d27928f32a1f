#pragma once

#include <QString>

// The program's arguments, without its own name, joined with single blanks.
QString CommandLine();
