#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmCdfViewing;
}

// "CDF": the dialysis fund figures of the patient last computed (modCDF::ComputeCDFBalance), each with two
// decimals and grouping, a negative figure in parentheses. The opener shows it modally; it reads nothing
// back.
class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    static frmCdfViewing& instance();
    ~frmCdfViewing() override;

    void setHospBill(double v) { m_hospBill = v; }
    void setTotalCDF(double v) { m_totalCdf = v; }
    void setPaidCDF(double v) { m_paidCdf = v; }
    void setCDFBalance(double v) { m_cdfBalance = v; }
    void setNetHospBill(double v) { m_netHospBill = v; }

    int exec() override;

    // A figure as the viewer shows it: 12345.5 is 12,345.50, -250 is (250.00).
    static QString shown(double value);

public Q_SLOTS:
    void cmdClose_Click();

private:
    frmCdfViewing();
    void Form_Load();

    std::unique_ptr<Ui::frmCdfViewing> ui;
    double m_hospBill = 0;
    double m_totalCdf = 0;
    double m_paidCdf = 0;
    double m_cdfBalance = 0;
    double m_netHospBill = 0;
};
