#pragma once

#include "ModalAnswerer.h"
#include "NoticeWindow.h"

#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the check, checkmate and stalemate notices that a move brings up: each is dismissed
// with its button as soon as the button can be pressed, as a player would. Shown lists them as
// "frmCheckMateRed CheckMate" (class and caption) in the order they came; any other modal window
// is closed and listed by its class alone.
class NoticeAnswerer {
public:
    NoticeAnswerer() : Answerer([this](QWidget& modal) { Answer(modal); }) {}

    QStringList Shown;
    // Runs as each notice comes up, for a look at the game while it waits.
    std::function<void()> WhileShown;

private:
    void Answer(QWidget& modal) {
        auto* notice = qobject_cast<Orvik::NoticeWindow*>(&modal);
        QString name = QString::fromLatin1(modal.metaObject()->className());
        name.remove(QStringLiteral("Orvik::"));
        if (!notice) {
            Shown << name;
            modal.close();
            return;
        }
        Shown << name + QLatin1Char(' ') + notice->cmdOK->text();
        if (WhileShown)
            WhileShown();
        // The notice owns the poll, so it ends with the notice.
        auto* poll = new QTimer(notice);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, notice, [notice, poll] {
            if (notice->cmdOK->isEnabled()) {
                poll->stop();
                notice->cmdOK->click();
            }
        });
        poll->start();
    }

    ModalAnswerer Answerer;
};
