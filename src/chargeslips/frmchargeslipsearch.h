#pragma once

#include "chargeslips/slipparts.h"

#include <memory>

namespace Ui {
class frmChargeSlipSearch;
}

// The charge-slip search: the section's request lines for a charge slip, a receipt, a patient's number or
// last name, painted by their slip (light pink for an official receipt). It only shows; nothing is chosen
// or printed from it.
class frmChargeSlipSearch : public SlipListWindow {
    Q_OBJECT
public:
    static void showModal();
    ~frmChargeSlipSearch() override;

    void ShowList();

    // The grid column of the slip or receipt.
    static constexpr int kReferenceColumn = 8;

protected:
    void searchBoxEnter() override { ShowList(); }

private:
    frmChargeSlipSearch();

    std::unique_ptr<Ui::frmChargeSlipSearch> ui;
};
