#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Puts the stand-in starter (standin-runmove.sh) into engineFolder as runmove.pif, with the steps
// it is to follow (see the script for the steps it knows). Returns false when it could not.
inline bool InstallStandInStarter(const QString& engineFolder, const QStringList& plan) {
    const QString starter = QDir(engineFolder).filePath("runmove.pif");
    QFile::remove(starter);
    if (!QFile::copy(QStringLiteral(ORVIK_STANDIN_STARTER), starter))
        return false;
    QFile::setPermissions(starter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile planFile(QDir(engineFolder).filePath("standin.plan"));
    if (!planFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& step : plan)
        planFile.write(step.toUtf8() + '\n');
    return planFile.error() == QFile::NoError;
}
