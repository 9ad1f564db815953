#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmTrails;
}

// The audit-trail viewer: the audit rows one user (or, with an empty box, every user) of the section left
// between two dates. It only reads.
class frmTrails : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmTrails() override;

    void cmdPrint_Click();
    void ListView1_ColumnClick(int column);

private:
    frmTrails();
    void LoadTrail();

    std::unique_ptr<Ui::frmTrails> ui;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
