#pragma once

#include "../chargeslips/slipsfixture.h"
#include "admin/windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

// What the administration tests share: a session of user 1001 on the least database, the rights catalogue
// (rights 1 to 20 as "Right n", right 13 inactive) and this part's windows provided.
namespace admintest {

using namespace slipstest;

inline void addCatalogue(db::Connection& c) {
    for (int i = 1; i <= 20; ++i)
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserSettings (ItemID, Description, Status) "
                                 "VALUES (?, ?, ?)"),
                  {QString::number(i), QStringLiteral("Right %1").arg(i), i == 13 ? "I" : "A"});
}

inline std::unique_ptr<testsupport::Fixture> adminSession() {
    auto fx = std::make_unique<testsupport::Fixture>();
    addCatalogue(fx->db());
    fx->logIn(QStringLiteral("1001"));
    admin::provideWindows();
    fx->clearTrail();
    return fx;
}

// The text of a grid's cell as shown.
inline QString cell(QWidget* window, const QString& grid, int row, int column) {
    auto* view = child<QTableView>(window, grid);
    return view->model()->index(row, column).data().toString();
}

inline int gridRows(QWidget* window, const QString& grid) {
    return child<QTableView>(window, grid)->model()->rowCount();
}

// Clicks a check box or an option button on its mark (its middle may lie beyond its text).
inline void tick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Clicks a grid's row, as the mouse does.
inline void clickRow(QWidget* window, const QString& grid, int row, int column = 1) {
    auto* view = child<QTableView>(window, grid);
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

} // namespace admintest
