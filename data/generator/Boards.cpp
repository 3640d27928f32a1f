/*
 * Paints the two board pictures, each an eight by eight field with a narrow tray for captured
 * pieces along its right edge. The marble board is computed pixel by pixel from noise and then
 * bevelled, while the plain one is filled with two flat colours. Both then pass through the same
 * tray routine, which differs only in material and seed. Each step works on the pixels left by the
 * one before, so the order of the calls matters. All seeds are fixed, which makes the pictures
 * repeatable.
 */
#include "Boards.h"

#include "ArtCommon.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace Art {

namespace {

constexpr int Square = 50;
// Eight squares of 50 make 400, the tray's left edge and also the board's height; changing one of
// these means changing the others.
constexpr int TrayLeft = 400;
constexpr int TrayWidth = 18;
constexpr int BoardHeight = 400;

bool IsLight(int column, int row) {
    // Columns and rows count from 1 at the top left, so that corner, with the sum 2, is light.
    return (column + row) % 2 == 0;
}

QColor Scaled(const QColor& colour, double factor) {
    // Factor 1 keeps the colour, 1.25 goes a quarter of the way to white and 0.45 goes 55% of the
    // way to black. Mix clamps, so 2 or more is white and 0 or less is black.
    return factor >= 1 ? Mix(colour, Qt::white, factor - 1) : Mix(colour, Qt::black, 1 - factor);
}

// One cut slab of marble per square: its own vein direction and pattern.
QRgb MarblePixel(int x, int y, bool light, std::uint32_t seed) {
    // The seed alone fixes the slab: a vein direction from 0 up to just under 180 degrees, and a
    // shift of up to 99.9 in x and y that picks another part of the noise.
    const double angle = (Hash(seed) % 1000) / 1000.0 * std::numbers::pi;
    const double offsetX = (Hash(seed + 1) % 1000) / 10.0;
    const double offsetY = (Hash(seed + 2) % 1000) / 10.0;
    const double u = x + offsetX;
    const double v = y + offsetY;
    const double turbulence = Fractal(u / 42, v / 42, 4, seed);
    const double along = (u * std::cos(angle) + v * std::sin(angle)) / 9;
    const double wave = std::sin(along + turbulence * 7);
    // Veins run where the sine crosses zero: there the base is 1, and the high power makes it drop
    // quickly, so a wave of 0.1 already gives only about 0.23. The power of 40 below draws thinner
    // lines.
    const double vein = std::pow(1 - std::abs(wave), 14);
    const double fine = std::pow(1 - std::abs(std::sin(along * 2.3 + turbulence * 11 + 1.3)), 40);
    const double cloud = Fractal(u / 20, v / 20, 3, seed + 17);
    QColor colour;
    if (light) {
        colour = Mix(QColor(241, 238, 230), QColor(220, 214, 202), cloud);
        // The two weights add up to 0.9 at most, so some of the clouded ground shows through even
        // the strongest vein.
        colour = Mix(colour, QColor(146, 142, 144), vein * 0.6 + fine * 0.3);
    } else {
        colour = Mix(QColor(84, 104, 98), QColor(62, 80, 76), cloud);
        colour = Mix(colour, QColor(176, 190, 180), vein * 0.5 + fine * 0.3);
    }
    return colour.rgb();
}

void BevelSquares(QImage& board, double amount) {
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const int left = Square * (column - 1);
            const int top = Square * (row - 1);
            for (int i = 0; i < Square; ++i) {
                const auto shade = [&board](int x, int y, double factor) {
                    board.setPixel(x, y, Scaled(QColor(board.pixel(x, y)), factor).rgb());
                };
                // Rescales the pixel already there, so the marble stays visible in the bevel.
                // Corner pixels are hit twice: the top left is lightened twice, the bottom right
                // darkened twice.
                shade(left + i, top, 1 + amount);
                shade(left, top + i, 1 + amount);
                shade(left + i, top + Square - 1, 1 - amount);
                shade(left + Square - 1, top + i, 1 - amount);
            }
        }
    }
}

// The tray: a rim of `material` (with a little grain) and a recessed felt well under each of the
// sixteen tray sprites, Red's captures in the upper half and Blue's in the lower.
void DrawTray(QImage& board, const QColor& material, std::uint32_t seed) {
    for (int y = 0; y < BoardHeight; ++y) {
        for (int x = TrayLeft; x < TrayLeft + TrayWidth; ++x) {
            // Dividing y by far more than x stretches the noise downwards, so the grain runs along
            // the tray.
            const double grain = Fractal(x / 3.0, y / 40.0, 3, seed);
            board.setPixel(x, y, Scaled(material, 0.82 + 0.3 * grain).rgb());
        }
    }
    const QColor felt(205, 190, 158);
    const auto wellAt = [](int half, int slot) {
        // Wells are 15 by 20 at a pitch of 24. The upper half ends at row 189 and the lower one
        // starts at row 202, which leaves the gap for the brass strip.
        return QRect(TrayLeft + 2, 24 * slot + 2 + 200 * half, 15, 20);
    };
    for (int half = 0; half < 2; ++half) {
        for (int slot = 0; slot < 8; ++slot) {
            const QRect well = wellAt(half, slot);
            for (int y = well.top(); y <= well.bottom(); ++y) {
                for (int x = well.left(); x <= well.right(); ++x) {
                    const double nap = Noise(x * 1.7, y * 1.7, seed + 5);
                    // Darker towards the upper left, where the rim shades the felt.
                    const double depth = std::min(x - well.left(), y - well.top()) < 2 ? 0.86 : 1;
                    board.setPixel(x, y, Scaled(felt, (0.95 + 0.08 * nap) * depth).rgb());
                }
            }
        }
    }
    // Opened only after the setPixel loops, so that no painter is active on the image while its
    // pixels are written directly.
    QPainter painter(&board);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The board's edge casts a shadow onto the rim.
    painter.fillRect(QRect(TrayLeft, 0, 1, BoardHeight), Scaled(material, 0.45));
    painter.fillRect(QRect(TrayLeft + TrayWidth - 1, 0, 1, BoardHeight), Scaled(material, 1.25));
    for (int half = 0; half < 2; ++half) {
        for (int slot = 0; slot < 8; ++slot) {
            const QRect well = wellAt(half, slot);
            // Dark lines above and to the left and a bright one below make the well look sunk. The
            // right side needs none: the well ends at column 416, next to the bright edge at 417.
            painter.fillRect(QRect(well.left() - 1, well.top() - 1, well.width() + 1, 1),
                             Scaled(material, 0.5));
            painter.fillRect(QRect(well.left() - 1, well.top() - 1, 1, well.height() + 1),
                             Scaled(material, 0.5));
            painter.fillRect(QRect(well.left(), well.bottom() + 1, well.width(), 1),
                             Scaled(material, 1.35));
        }
    }
    // A brass strip parts the two halves.
    painter.fillRect(QRect(TrayLeft + 1, 193, TrayWidth - 2, 1), QColor(255, 236, 160));
    // Three rows between a bright and a dark one, five in all, at rows 193 to 197.
    painter.fillRect(QRect(TrayLeft + 1, 194, TrayWidth - 2, 3), QColor(206, 164, 72));
    painter.fillRect(QRect(TrayLeft + 1, 197, TrayWidth - 2, 1), QColor(120, 86, 30));
}

} // namespace

QImage MakeMarbleBoard() {
    QImage board = NewPicture(TrayLeft + TrayWidth, BoardHeight, Qt::black);
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const bool light = IsLight(column, row);
            // Differs for every square, since the row stays below 16: 17 for the first and 136 for
            // the last.
            const auto seed = static_cast<std::uint32_t>(column * 16 + row);
            for (int y = 0; y < Square; ++y) {
                // The cast holds because NewPicture makes an RGB32 image, which stores one QRgb
                // for each pixel.
                auto* line = reinterpret_cast<QRgb*>(board.scanLine(Square * (row - 1) + y));
                for (int x = 0; x < Square; ++x) {
                    // Takes coordinates within the square, not the board, so the pattern breaks at
                    // each edge as between separate slabs.
                    line[Square * (column - 1) + x] = MarblePixel(x, y, light, seed);
                }
            }
        }
    }
    BevelSquares(board, 0.10);
    DrawTray(board, QColor(70, 74, 78), 901);
    return board;
}

QImage MakePlainBoard() {
    QImage board = NewPicture(TrayLeft + TrayWidth, BoardHeight, Qt::black);
    QPainter painter(&board);
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            painter.fillRect(QRect(Square * (column - 1), Square * (row - 1), Square, Square),
                             IsLight(column, row) ? QColor(238, 217, 178) : QColor(178, 128, 86));
        }
    }
    // An image takes one painter at a time, and DrawTray opens its own, so this one must end
    // first.
    painter.end();
    DrawTray(board, QColor(96, 58, 32), 902);
    return board;
}

} // namespace Art
