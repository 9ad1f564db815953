#pragma once

#include "chargeslips/slipparts.h"

#include <memory>

namespace Ui {
class frmTransaction;
}

// The prepaid requests (site KEPLO): the requests paid at the cashier (light pink) or charged to an
// out-patient (blue), each with a picture saying whether its request form was printed; Print Request Form
// (also a double-click or any key in the list) shows the form of the current row and marks it printed.
// Built afresh at each opening; it searches once when it loads.
class frmTransaction : public SlipListWindow {
    Q_OBJECT
public:
    static void showModal();
    ~frmTransaction() override;

    void ShowList();
    void Label2_Click();

    // "0" after a search that found nothing: printing waits for a search that finds rows.
    QString NoResultMark() const { return m_noResultMark; }

    // Grid columns: the hospital number, the receipt or slip, the printed flag.
    static constexpr int kHospNumColumn = 2;
    static constexpr int kReferenceColumn = 9;
    static constexpr int kPrintedColumn = 10;

protected:
    void searchBoxEnter() override { ShowList(); }
    bool gridKey(QKeyEvent* key) override;
    void gridChosen() override { Label2_Click(); }

private:
    frmTransaction();

    std::unique_ptr<Ui::frmTransaction> ui;
    QString m_noResultMark;
};
