/*
 * Combines a rectangle of one 32-bit image with another, pixel by pixel. The QImage version does
 * the work: it validates, clips, guards against overlapping source and destination, then processes
 * row by row. The PictureBox versions hand their backing images to it, and the one that writes to
 * a box also requests a repaint.
 */
#include "BitBlt.h"

#include "PictureBox.h"

#include <algorithm>
#include <cstring>

int BitBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op) {
    if (dest.isNull() || src.isNull() || dest.format() != QImage::Format_RGB32 ||
        src.format() != QImage::Format_RGB32)
        return 1;
    if (op != SRCCOPY && op != SRCAND && op != SRCPAINT)
        return 2;

    // Clip against the source and the destination; each cut moves both corners alike. Worked
    // in 64 bits so that no coordinate a caller passes can overflow.
    long long dx = x, dy = y, fx = sx, fy = sy, cw = w, ch = h;
    // Handles one axis: a is the start in one image, b in the other. With a = -3, b = 0, length 10
    // and limits 100 and 8, the first cut gives a = 0, b = 3, length 7; the limits then reduce the
    // length to min(7, 100, 5) = 5.
    auto clip = [](long long& a, long long& b, long long& length, long long limitA,
                   long long limitB) {
        if (a < 0) {
            length += a;
            b -= a;
            a = 0;
        }
        if (b < 0) {
            length += b;
            a -= b;
            b = 0;
        }
        length = std::min({length, limitA - a, limitB - b});
    };
    clip(dx, fx, cw, dest.width(), src.width());
    clip(dy, fy, ch, dest.height(), src.height());
    // Nothing left to draw counts as success, not as an error.
    if (cw <= 0 || ch <= 0)
        return 0;
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    sx = static_cast<int>(fx);
    sy = static_cast<int>(fy);
    w = static_cast<int>(cw);
    h = static_cast<int>(ch);

    // Reading and writing one image: work from a copy of the source rectangle.
    QImage own;
    const QImage* from = &src;
    // Comparing the pixel pointers also catches two QImage objects that share the same data.
    // Without the copy, overlapping rows could be read after they had been overwritten. The copy
    // starts at its own origin, hence the zeroed sx and sy.
    if (&src == &dest || src.constBits() == dest.constBits()) {
        own = src.copy(sx, sy, w, h);
        from = &own;
        sx = 0;
        sy = 0;
    }

    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(dest.scanLine(y + row)) + x;
        const auto* in = reinterpret_cast<const std::uint32_t*>(from->constScanLine(sy + row)) + sx;
        switch (op) {
        case SRCCOPY:
            std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
            break;
        case SRCAND:
            for (int i = 0; i < w; ++i)
                out[i] &= in[i];
            break;
        case SRCPAINT:
            for (int i = 0; i < w; ++i)
                out[i] |= in[i];
            break;
        }
    }
    return 0;
}

int BitBlt(PictureBox& dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op) {
    const int result = BitBlt(dest.Image(), x, y, w, h, src, sx, sy, op);
    // The repaint is requested for the unclipped rectangle, and only if the drawing succeeded.
    if (result == 0)
        dest.update(x, y, w, h);
    return result;
}

int BitBlt(QImage& dest, int x, int y, int w, int h, const PictureBox& src, int sx, int sy,
           RasterOp op) {
    return BitBlt(dest, x, y, w, h, src.Image(), sx, sy, op);
}
