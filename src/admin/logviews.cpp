/*
 * Small helpers shared by the log-in viewers: today's date text, column widths, the search box
 * reset, the displayed time, a paging callback that calls the list's procedure again, and the
 * click trail.
 */
#include "admin/logviews.h"

#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"
#include "platform/forms/readablecolours.h"
#include "suite/recordsetmodel.h"

#include <QLineEdit>
#include <QTableView>

namespace logviews {

QString todayText() {
    return Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
}

suite::RecordsetModel::NextPage laterPages(const QString& procedure, const QVariantList& values) {
    return [procedure, values](const db::Recordset& shown) {
        // The values are captured by copy and the last row's first column is appended to them. For
        // example, {"3", ""} becomes {"3", "", "1100"} when the shown list ends at log-in 1100.
        return common::userConnection().call(procedure, values + QVariantList{shown.at(shown.recordCount() - 1, 0)});
    };
}

void setColumnWidths(QTableView* grid, const QList<int>& twips) {
    for (int column = 0; column < twips.size(); ++column) {
        // Only a width of 0 hides a column. A negative width shows the column but leaves its width
        // alone.
        grid->setColumnHidden(column, twips[column] == 0);
        if (twips[column] > 0)
            suite::setMinimumColumnWidth(grid, column, suite::twipsToPixels(grid, twips[column]));
    }
}

void resetSearchBox(QLineEdit* box) {
    box->clear();
    // The box's plain ground (white in a light palette).
    forms::designedGround(box, QColor());
    box->setEnabled(true);
}

QString shownTime(const QString& stored) {
    const auto when = compat::parseDateTime(stored);
    return when ? compat::generalDate(*when) : stored;
}

void trail(const QString& text) {
    formparts::trail(text);
}

} // namespace logviews
