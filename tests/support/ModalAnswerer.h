#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Answers modal windows that a test's action opens, so the test goes on instead of waiting on
// a dialog. Arm it before the action: while it is alive it looks at QApplication's active modal
// widget every few milliseconds and hands each new one to the answer (the default answer takes
// a message box's default button or, for any other dialog, closes it). The modal windows seen
// stay readable afterwards through Seen (title and text of message boxes).
//
//     ModalAnswerer answerer;              // closes whatever comes
//     window.mnuAlternateBoard_Click();
//     QCOMPARE(answerer.Count(), 1);
//     QVERIFY(answerer.Seen.front().Text.contains("board2.bmp"));
class ModalAnswerer {
public:
    struct Window {
        QString ClassName;
        QString Title;
        QString Text; // a message box's text, else empty
    };
    using Answer = std::function<void(QWidget& modal)>;

    explicit ModalAnswerer(Answer answer = {}) : Respond(std::move(answer)) {
        Poll = std::make_unique<QTimer>();
        Poll->setInterval(10);
        QObject::connect(Poll.get(), &QTimer::timeout, [this] { Look(); });
        Poll->start();
    }

    int Count() const { return static_cast<int>(Seen.size()); }

    // An answer that presses this standard button of a message box (other windows are closed).
    static void Press(QWidget& modal, QMessageBox::StandardButton button) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal))
            if (QAbstractButton* target = box->button(button)) {
                target->click();
                return;
            }
        modal.close();
    }

    std::vector<Window> Seen;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == Last)
            return;
        // Wait until the window is really up and its event loop runs.
        if (!modal->isVisible())
            return;
        Last = modal;
        Window seen{QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                    QString()};
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen.Text = box->text();
        Seen.push_back(seen);
        if (Respond) {
            Respond(*modal);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->close();
        } else {
            modal->close();
        }
    }

    Answer Respond;
    std::unique_ptr<QTimer> Poll;
    QPointer<QWidget> Last;
};
