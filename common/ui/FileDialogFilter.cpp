#include "common/ui/FileDialogFilter.h"

#include "platform/qt/QtText.h"

QStringList NameFiltersFromFilter(const std::string& filter) {
    QStringList result;
    const QStringList items = ToQt(filter).split('|');
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString& description = items[i];
        if (description.isEmpty())
            break;
        QStringList patterns = items[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // The Windows pattern of every file; here it would leave out names without a dot.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        const QString joined = patterns.join(' ');
        result << description + " (" + joined + ")";
    }
    return result;
}
