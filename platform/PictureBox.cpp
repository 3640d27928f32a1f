/*
 * Shows an image held in memory and asks for its contents to be redrawn through the Paint signal.
 * Setting a picture replaces both images, repaints the widget and queues one Paint.
 */
#include "PictureBox.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // The backing image covers the whole box: Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int PictureBox::LoadPicture(const QString& path) {
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull())
        return 1;
    SetPicture(picture);
    return 0;
}

void PictureBox::SetPicture(const QImage& picture) {
    PictureImage = picture.convertToFormat(QImage::Format_RGB32);
    // A deep copy, so that drawing on the backing image leaves the picture as it was set.
    Backing = PictureImage.copy();
    if (AutoSize)
        resize(PictureImage.size());
    update();
    PostPaint();
}

void PictureBox::PostPaint() {
    if (PaintPosted)
        return;
    PaintPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a handler that sets a picture can post another
            // Paint.
            PaintPosted = false;
            emit Paint();
        },
        Qt::QueuedConnection);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    // Where the widget is larger than the image, the window colour fills the part drawImage cannot
    // cover.
    if (!Backing.rect().contains(area))
        painter.fillRect(area, palette().window());
    painter.drawImage(area.topLeft(), Backing, area);
}

void PictureBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!ShownOnce) {
        ShownOnce = true;
        PostPaint();
    }
}
