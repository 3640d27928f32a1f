#include "CommonDialog.h"

#include <QFileDialog>
#include <QRegularExpression>

CommonDialog::CommonDialog(QWidget* owner) : parent(owner) {}

int CommonDialog::ShowOpen() {
    return Show(Kind::Open);
}

int CommonDialog::ShowSave() {
    return Show(Kind::Save);
}

QStringList CommonDialog::NameFilters(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList parts = filter.split(QLatin1Char('|'));
    // The form ends every pair with "|", which leaves one empty piece behind.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // "*.*" means every file; here it would miss names without a dot.
            patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses at the end of the text, so a description
        // that already shows its own gets ours in their place.
        QString description = parts[i];
        description.remove(trailingPatterns);
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

int CommonDialog::Show(Kind kind) {
    std::optional<QString> chosen;
    const QStringList filters = NameFilters(Filter);
    if (TestHook) {
        chosen = TestHook(*this, kind);
    } else {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(kind == Kind::Save ? QFileDialog::AcceptSave
                                                : QFileDialog::AcceptOpen);
        // Neither kind insists that the file exists, and saving over a file asks nothing.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!InitDir.isEmpty())
            dialog.setDirectory(InitDir);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            if (FilterIndex >= 1 && FilterIndex <= filters.size())
                dialog.selectNameFilter(filters[FilterIndex - 1]);
        }
        // A pattern in the name only repeats the filter; a real name is offered for the answer.
        if (!FileName.isEmpty() && !FileName.contains(QLatin1Char('*')) &&
            !FileName.contains(QLatin1Char('?')))
            dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
            const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
            if (index >= 0)
                FilterIndex = static_cast<int>(index) + 1;
        }
    }
    if (!chosen || chosen->isEmpty())
        return CancelError;
    FileName = *chosen;
    return 0;
}
