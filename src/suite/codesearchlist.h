#pragma once

#include "suite/components.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace suite {

class RecordsetModel;

// The code search's own pick list for towns and civil status: a search box, the matching rows and Select.
class frmCodeSearchList : public QDialog {
    Q_OBJECT
public:
    frmCodeSearchList(db::Connection& connection, int kind, const QString& text, QWidget* parent = nullptr);

    // The chosen row's cells (description columns first, the code last); empty when nothing was chosen.
    QStringList chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void choose();

    db::Connection& m_connection;
    int m_kind;
    QStringList m_chosen;
    QLineEdit* m_txtSearch = nullptr;
    QTableView* m_grdList = nullptr;
    RecordsetModel* m_model = nullptr;
    QPushButton* m_cmdSelect = nullptr;
};

} // namespace suite
