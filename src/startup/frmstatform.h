#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmStatForm;
}

// "STAT REQUEST FORM": a Remarks box and a Save button, laid out in a picture box between two images. The
// form was never finished: nothing in the program opens it (its opener is there for whoever offers it),
// and Save keeps nothing, so it writes nothing and reports nothing. Esc closes it.
class frmStatForm : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmStatForm() override;

    void cmdSave_Click();

private:
    frmStatForm();

    std::unique_ptr<Ui::frmStatForm> ui;
};
