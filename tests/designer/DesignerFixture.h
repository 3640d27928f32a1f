#pragma once

#include "CommonDialog.h"
#include "Declarations.h"
#include "PictureBox.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QList>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>

// The designer's window loaded and shown as the program starts it, its first Paint done.
struct Designer {
    Designer() : Window(std::make_unique<Plexan::frmMain>(Decl)) {
        if (Window->Form_Load() != 0)
            qFatal("the board picture is missing beside the test");
        Window->show();
        if (!QTest::qWaitForWindowExposed(Window.get()))
            qFatal("the window did not show");
        QApplication::processEvents();
    }

    Plexan::Declarations Decl;
    std::unique_ptr<Plexan::frmMain> Window;
};

// A click on the board at point with button, the pointer moved there first as a hand moves it.
inline void ClickBoard(Plexan::frmMain& window, QPoint point,
                       Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(window.picBoard, point);
    QTest::mouseClick(window.picBoard, button, Qt::NoModifier, point);
}

inline void ClickControl(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

// The 64 squares of board, without its tray.
inline BoardGrid Squares(const BoardGrid& board) {
    BoardGrid squares;
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            squares(column, row) = board(column, row);
    return squares;
}

// What the board must show for board, worked out pixel by pixel from the clean board and the
// token pictures: every square's 45 x 45 inside is the clean board ANDed with the piece's mask
// and ORed with its sprite (clean where empty); the rest, tray strip included, is clean board.
inline QImage ExpectedPicture(const Plexan::frmMain& window, const BoardGrid& board) {
    QImage picture = window.picCleanBoard.copy();
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row) {
            const int code = board(column, row);
            if (code == 0 || std::abs(code) > 6)
                continue;
            const QImage& sprite = code > 0 ? window.picPlayer1 : window.picPlayer2;
            const int cell = 45 * (std::abs(code) - 1);
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 45; ++x) {
                    const int px = 50 * (column - 1) + 2 + x;
                    const int py = 50 * (row - 1) + 2 + y;
                    const QRgb composed = (window.picCleanBoard.pixel(px, py) &
                                           window.picPlayerMask.pixel(cell + x, y)) |
                                          sprite.pixel(cell + x, y);
                    picture.setPixel(px, py, composed);
                }
        }
    return picture;
}

// Answers the file dialog with path (nothing for a cancel) and notes each showing.
class DialogAnswer {
public:
    struct Showing {
        CommonDialog::Kind Kind;
        QString FileName;
        QString InitDir;
        QString Filter;
        int FilterIndex;
    };

    explicit DialogAnswer(std::optional<QString> path) {
        CommonDialog::TestHook = [this, path](const CommonDialog& dialog, CommonDialog::Kind kind) {
            Seen << Showing{kind, dialog.FileName, dialog.InitDir, dialog.Filter,
                            dialog.FilterIndex};
            return path;
        };
    }
    ~DialogAnswer() { CommonDialog::TestHook = nullptr; }

    QList<Showing> Seen;
};

// The lines of a saved file without their CR LF ends; empty when the file is missing.
inline QByteArrayList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}
