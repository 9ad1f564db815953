#pragma once

#include "cashpatients/flexentrygrid.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmAssess;
}

// The early assessment grid (untitled): a patient's name and a priced list of at most eight exams of the
// other revenues with their total, edited like the cash assessment's grid. Nothing in the program opens it,
// its buttons do nothing and it saves nothing.
class frmAssess : public QDialog, private cashpatients::FlexEntryHost {
    Q_OBJECT
public:
    static frmAssess& instance();
    ~frmAssess() override;

    // Loads the grid afresh and shows the window modally.
    void open();

    cashpatients::FlexEntryGrid* grid() const { return m_grid; }

    void InitAssessmentGrid();
    // The look-up of an exam code on the current row; true when it was taken.
    bool LookupAssessmentExam(const QString& code);

private:
    frmAssess();
    void editorEnter() override;
    void editorFocused() override;
    // Moves the cursor on; false (said once, the focus on Save) when the eighth item is done.
    bool MoveToNextCell();
    void moveOn();
    void ComputeRowAmount();
    void ComputeGrossTotal();

    std::unique_ptr<Ui::frmAssess> ui;
    cashpatients::FlexEntryGrid* m_grid = nullptr;
};
