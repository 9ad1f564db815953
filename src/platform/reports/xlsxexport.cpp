#include "platform/reports/xlsxexport.h"

#include "platform/compat/vbnumbers.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <xlsxwriter.h>

namespace reports {

namespace {

// The report's number patterns in the workbook's own notation.
QString excelFormat(const QString& format) {
    if (format.contains(u','))
        return QStringLiteral("#,##0.00");
    if (format.endsWith(QStringLiteral(".00")))
        return QStringLiteral("0.00");
    return QStringLiteral("0");
}

bool isNumberFormat(const QString& format) {
    const QString f = format.toLower();
    return !f.isEmpty() && !f.contains(u'y') && !f.contains(u'd') && !f.contains(u'h') && !f.contains(u'm');
}

QString sheetName(const QString& title) {
    QString name = title;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& c : name) {
        if (forbidden.contains(c))
            c = u' ';
    }
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

} // namespace

void exportXlsx(Report& report, const QString& path) {
    const db::Recordset& rows = report.data();
    const QList<Item> columns = report.definition().detailFields();
    const QFileInfo target(path);
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.' +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
    auto failed = [&](const QString& why) {
        QFile::remove(temp);
        return ReportError(
            QStringLiteral("The report could not be exported to %1: %2").arg(QDir::toNativeSeparators(path), why));
    };
    if (!target.absoluteDir().exists())
        throw failed(QStringLiteral("the folder does not exist."));

    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* workbook = workbook_new(tempName.constData());
    if (!workbook)
        throw failed(QStringLiteral("the file could not be created."));
    const QByteArray sheet = sheetName(report.title()).toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.constData());
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);

    QList<lxw_format*> formats;
    for (int c = 0; c < columns.size(); ++c) {
        const Item& item = columns[c];
        const QByteArray caption = item.caption.toUtf8();
        worksheet_write_string(worksheet, 0, lxw_col_t(c), caption.constData(), heading);
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), qBound(8, item.width + 2, 60), nullptr);
        lxw_format* f = nullptr;
        if (isNumberFormat(item.format)) {
            f = workbook_add_format(workbook);
            const QByteArray pattern = excelFormat(item.format).toUtf8();
            format_set_num_format(f, pattern.constData());
        }
        formats << f;
    }
    for (int r = 0; r < rows.recordCount(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const Item& item = columns[c];
            const QVariant v = rows.at(r, rows.indexOf(item.field));
            const lxw_row_t row = lxw_row_t(r + 1);
            if (v.isNull())
                continue;
            bool numeric = false;
            double n = v.toDouble(&numeric);
            if (v.typeId() == QMetaType::QString) {
                // A text column holding a number is a number only where the report formats it as one.
                const auto parsed = compat::toDouble(v.toString());
                numeric = formats[c] != nullptr && parsed.has_value();
                n = parsed.value_or(0);
            }
            const bool numberCell = (formats[c] != nullptr || item.format.isEmpty()) && numeric;
            if (numberCell) {
                worksheet_write_number(worksheet, row, lxw_col_t(c), n, formats[c]);
            } else {
                const QByteArray text = formatValue(v, item.format).toUtf8();
                worksheet_write_string(worksheet, row, lxw_col_t(c), text.constData(), nullptr);
            }
        }
    }
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        throw failed(QString::fromUtf8(lxw_strerror(result)));
    if (target.exists() && !QFile::remove(path))
        throw failed(QStringLiteral("the existing file could not be replaced."));
    if (!QFile::rename(temp, path))
        throw failed(QStringLiteral("the file could not be moved into place."));
}

} // namespace reports
