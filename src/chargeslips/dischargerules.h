#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>

// The rules of the discharge notices and their clearing, without the windows.
namespace discharge {

// One notice as the list shows it: the row's text and columns, and whether the section cleared it.
struct NoticeRow {
    QStringList columns; // Patient, Room, Adm. #, Discharge Nurse, Notice Time
    bool cleared = false;
};
// The current row of the notice list procedure's answer.
NoticeRow noticeRow(const db::Recordset& notices);

// The list's column captions.
QStringList noticeColumns();

QString pendingRequestsText();

// At site PXN the clearance opens only for a supervisor the access-code prompt accepted; at any other
// site whenever a notice was chosen.
bool clearanceMayOpen(const QString& site, const QString& acceptedUser);

// "Cleared by:": the clearing user of a cleared notice; "(" code ") " name of the user who would clear
// one that is not cleared yet.
QString clearedByText(const db::Recordset& notice, const QString& employeeCode, const QString& employeeName);

// The clearing remarks hold at most this many characters.
constexpr int kClearRemarksLength = 30;

QString userUpdateText(const QString& idNum);
QString auditText(const QString& lastName, const QString& firstName);
QString clearedMeanwhileText();

} // namespace discharge
