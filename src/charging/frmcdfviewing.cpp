/*
 * Shows five fund figures that the caller sets through setters before exec. Form_Load fills the
 * text boxes on every exec, so figures set since the last showing appear. The window is a single
 * heap instance that is never deleted.
 */
#include "charging/frmcdfviewing.h"

#include "platform/compat/money.h"
#include "platform/forms/boundary.h"
#include "ui_frmcdfviewing.h"

#include <cmath>

frmCdfViewing& frmCdfViewing::instance() {
    static frmCdfViewing* window = new frmCdfViewing;
    return *window;
}

frmCdfViewing::frmCdfViewing() : ui(std::make_unique<Ui::frmCdfViewing>()) {
    ui->setupUi(this);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmCdfViewing::cmdClose_Click);
}

frmCdfViewing::~frmCdfViewing() = default;

QString frmCdfViewing::shown(double value) {
    const QString text = money::grouped(std::abs(value));
    // A negative that shows as "0.00", such as -0.004, gets no parentheses, so no "(0.00)"
    // appears.
    return value < 0 && text != u"0.00" ? u'(' + text + u')' : text;
}

int frmCdfViewing::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmCdfViewing::Form_Load() {
    ui->txtHospBill->setText(shown(m_hospBill));
    ui->txtTotalCDF->setText(shown(m_totalCdf));
    ui->txtPaidCDF->setText(shown(m_paidCdf));
    ui->txtCDFBalance->setText(shown(m_cdfBalance));
    ui->txtNetHospBill->setText(shown(m_netHospBill));
}

void frmCdfViewing::cmdClose_Click() {
    accept();
}
