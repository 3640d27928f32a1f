/*
 * Rebuilds the argument text; quoting around arguments is not restored.
 */
#include "CommandLine.h"

#include <QCoreApplication>
#include <QStringList>

QString CommandLine() {
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}
