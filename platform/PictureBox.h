#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// A picture box: a background picture and a backing image of the same size that BitBlt writes.
// Painting only puts the backing image on the screen; it never runs game code. Setting the
// picture copies it into the backing image (what was drawn is gone) and posts one queued Paint,
// whose handler draws the rest again; the first showing posts one too. Several requests before
// the event loop runs make one Paint.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Loads the picture from a file. Returns 0 on success; on failure (missing or unreadable
    // file) the box keeps its picture and nothing is posted.
    int LoadPicture(const QString& path);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return PictureImage; }

    // The backing image (RGB32), what the box shows.
    QImage& Image() { return Backing; }
    const QImage& Image() const { return Backing; }

    // The box takes the size of its picture when it is set.
    bool AutoSize = true;

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PostPaint();

    QImage PictureImage;
    QImage Backing;
    bool PaintPosted = false;
    bool ShownOnce = false;
};
