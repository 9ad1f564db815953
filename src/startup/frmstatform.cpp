#include "startup/frmstatform.h"

#include "common/artwork.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "ui_frmstatform.h"

#include <QPushButton>

void frmStatForm::showModal() {
    frmStatForm w;
    w.exec();
}

frmStatForm::frmStatForm() : ui(std::make_unique<Ui::frmStatForm>()) {
    ui->setupUi(this);
    ui->Image1->setPixmap(artwork::iconPixmap(10, 32));
    ui->Image2->setPixmap(artwork::iconPixmap(3, 32));
    // Whatever is typed is taken as typed: lines, no control character, no limit (nothing keeps it).
    forms::guardLines(ui->txtRemarks, 0);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmStatForm::cmdSave_Click);
}

frmStatForm::~frmStatForm() = default;

// The form has nowhere to keep a stat request: Save stores nothing and shows nothing.
void frmStatForm::cmdSave_Click() {}
