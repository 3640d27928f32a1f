#pragma once

#include <QImage>
#include <cstdint>

class PictureBox;

// The three raster operations the drawing uses, with their classic codes.
enum RasterOp : std::uint32_t {
    SRCCOPY = 0x00CC0020,  // dest = src
    SRCAND = 0x008800C6,   // dest = dest AND src
    SRCPAINT = 0x00EE0086, // dest = dest OR src
};

// Copies the w x h rectangle at (sx, sy) of src onto dest at (x, y), combining the pixels bit by
// bit as op says. Both images must be QImage::Format_RGB32. The rectangle is clipped to both
// images, so a rectangle partly or wholly outside either draws only what lies inside. Returns 0
// on success, non-zero for a wrong format, a null image or an unknown operation.
int BitBlt(QImage& dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op);

// The same with a picture box as the destination or the source: the box's backing image is
// written or read, and a written box shows the change at its next repaint.
int BitBlt(PictureBox& dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
           RasterOp op);
int BitBlt(QImage& dest, int x, int y, int w, int h, const PictureBox& src, int sx, int sy,
           RasterOp op);
