#include "platform/reports/context.h"

#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace reports {

namespace {

Context gContext;
std::shared_ptr<Report> gCurrent;
PrinterChooser gChooser;

// The entry of `dir` named `name` without regard to case; empty when there is none.
QString matchEntry(const QDir& dir, const QString& name) {
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

} // namespace

void setContext(Context context) {
    // The connection must go before the application object does, or its driver outlives Qt's.
    static bool cleanupAdded = false;
    if (!cleanupAdded && QCoreApplication::instance()) {
        qAddPostRoutine([] {
            gCurrent.reset();
            gContext = Context{};
        });
        cleanupAdded = true;
    }
    gContext = std::move(context);
}

const Context& context() {
    return gContext;
}

std::shared_ptr<Report>& CurrentReport() {
    return gCurrent;
}

QString reportsFolder() {
    const QString env = qEnvironmentVariable("PULMO_REPORTS");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // Beside the program, installed or in the build folder (where the build links each folder of programs'
    // Reports to the source's): never a folder of the machine that built it, which another machine's
    // program would read silently where its own is missing.
    const QDir exeDir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    const QString beside = matchEntry(exeDir, QStringLiteral("Reports"));
    return exeDir.filePath(beside.isEmpty() ? QStringLiteral("Reports") : beside);
}

QString programFolder() {
    return QFileInfo(reportsFolder()).absolutePath();
}

QString resolvePath(const QString& path) {
    QString p = QString(path).replace(u'\\', u'/');
    if (!QDir::isAbsolutePath(p) || p.startsWith(QStringLiteral("/Reports/"), Qt::CaseInsensitive)) {
        if (!QFileInfo::exists(p))
            p = programFolder() + u'/' + (p.startsWith(u'/') ? p.mid(1) : p);
    }
    p = QDir::cleanPath(p);
    if (QFileInfo::exists(p))
        return p;
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QDir dir(p.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral("."));
    for (int i = 0; i < parts.size(); ++i) {
        const QString entry = matchEntry(dir, parts[i]);
        if (entry.isEmpty())
            return p;
        if (i == parts.size() - 1)
            return dir.filePath(entry);
        if (!dir.cd(entry))
            return p;
    }
    return p;
}

QString reportPath(const QString& fileName) {
    return resolvePath(reportsFolder() + u'/' + fileName);
}

void setPrinterChooser(PrinterChooser chooser) {
    gChooser = std::move(chooser);
}

bool choosePrinter(QPrinter& printer, bool withDialog, int pageCount) {
    if (gChooser)
        return gChooser(printer, withDialog);
    if (!withDialog)
        return true;
    QPrintDialog dialog(&printer);
    if (pageCount > 0) {
        // The range offered is the report's pages, all of them to begin with; the page looked at may be
        // printed alone.
        dialog.setMinMax(1, pageCount);
        dialog.setFromTo(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog hands a queue the odd or even pages to pick from what it is sent, turned about where the range
    // starts on an even page; the program prints them itself, by the report's page numbers, as the user chose.
    const auto* set = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
    const int chosen = set && set->isEnabled() && printer.printRange() != QPrinter::CurrentPage ? set->currentIndex() : 0;
    keepPageSet(printer, chosen == 1 ? QStringLiteral("odd") : chosen == 2 ? QStringLiteral("even") : QString());
    return true;
}

} // namespace reports
