#pragma once

#include <QDialog>

namespace Orvik {

// A modal dialog of the main window: a fixed border with a title and a close box, no minimise
// or maximise button, the interface font. Every showing runs Form_Load, fits the captions to
// their controls and centres the dialog over the main window once its frame is known.
class CenteredDialog : public QDialog {
    Q_OBJECT
public:
    CenteredDialog(QWidget& mainWindow, const QString& caption);
    ~CenteredDialog() override;

    virtual void Form_Load() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void Center();

private:
    QWidget& MainWindow;
};

} // namespace Orvik
