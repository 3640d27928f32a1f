#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The file dialog of both programs' load and save commands. Set FileName, InitDir, Filter and
// FilterIndex, then ShowOpen or ShowSave; afterwards FileName is the chosen path. A cancel keeps
// FileName as it was and is reported by the result, so that a caller never opens the name it had
// set (a wildcard such as "*.orv" is a legal file name here).
class CommonDialog {
public:
    // The result of a cancelled showing.
    static constexpr int CancelError = 32755;

    enum class Kind { Open, Save };

    // Window tests answer the dialog through this: when set, it is called in place of the real
    // dialog and returns the chosen path, or nothing for a cancel.
    using Hook = std::function<std::optional<QString>(const CommonDialog& dialog, Kind kind)>;
    static inline Hook TestHook;

    explicit CommonDialog(QWidget* parent = nullptr);

    QString FileName;
    QString InitDir;
    // Pairs of description and patterns, each ended by "|": "Orvik (*.orv)|*.orv|...". Patterns
    // within a pair are separated by ";".
    QString Filter;
    // 1 for the first pair of Filter; after a showing, the pair that was chosen.
    int FilterIndex = 0;

    // 0 when a file was chosen, CancelError when the dialog was cancelled.
    int ShowOpen();
    int ShowSave();

    // Filter as Qt's name filters: "Orvik (*.orv)", "All Files (*)".
    static QStringList NameFilters(const QString& filter);

private:
    int Show(Kind kind);

    QWidget* parent;
};
