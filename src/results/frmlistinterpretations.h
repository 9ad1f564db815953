#pragma once

#include "common/openers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmListInterpretations;
}
namespace suite {
class RecordsetModel;
}

// "List of Interpretations": the standard interpretations by code. Choosing one (OK or a double-click)
// hands its full text to the result window that opened the picker, through the opener's members; Cancel
// hands nothing. The list is read afresh at every opening.
class frmListInterpretations : public QDialog {
    Q_OBJECT
public:
    // Builds and fills the picker, shows it modally and leaves the choice in members.
    static void showModal(openers::InterpretationMembers& members);
    ~frmListInterpretations() override;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    explicit frmListInterpretations(openers::InterpretationMembers& members);
    void Form_Load();

    std::unique_ptr<Ui::frmListInterpretations> ui;
    suite::RecordsetModel* m_model = nullptr;
    openers::InterpretationMembers& m_members;
};
