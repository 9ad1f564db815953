#pragma once

#include "suite/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QVariant>

class QLineEdit;
class QTableView;

// What the two log-in log viewers share.
namespace logviews {

// Today as the date boxes show it, "mm/dd/yyyy".
QString todayText();
// Column widths in twips, from column 0; 0 hides a column, columns beyond the list keep theirs.
void setColumnWidths(QTableView* grid, const QList<int>& twips);
// The search box back to empty, white and enabled.
void resetSearchBox(QLineEdit* box);
// A stored time as the windows show it: the workstation's general date form (a value that is no time
// as it stands).
QString shownTime(const QString& stored);
// The later pages of a list of log-ins read a page at a time: the procedure again, given the values of the
// first page followed by the sequence number (the first column) of the last log-in listed.
suite::RecordsetModel::NextPage laterPages(const QString& procedure, const QVariantList& values);
// The click trail of the logged-in user.
void trail(const QString& text);

} // namespace logviews
