#pragma once

#include <QDate>
#include <QString>

// The date-range prompt's answer, as the report launchers read it from the session.
namespace dateentry {

// What the cancel button leaves in ReportStartDate.
inline const QString Cancelled = QStringLiteral("CANCEL");

// The chosen dates as text in the workstation's short date form; they are not checked against each
// other (a start after the end is handed back as chosen).
struct Range {
    QString start;
    QString end;
};
Range accepted(const QDate& start, const QDate& end);

} // namespace dateentry
