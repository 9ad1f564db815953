#pragma once

#include "charging/requestwindow.h"
#include "common/openers.h"

#include <memory>

namespace Ui {
class frmReceivableRequest;
}

// "Receivable Entry": late charges to a billed admission ("I") or visit ("O"), opened only by the
// billed-patient search once its late-charge gate let the account through. An ordinary request in every
// way: no cash basis, no nurse request, nothing pre-filled. Exams take the late-charge prices
// (charging's lateChargeExamPrice), the other look-ups are the in-patient window's, and the lines are saved
// as late charges of the patient's own kind (charging's receivable save policies);
// everything but the header and the members is the request windows' shared work (requestwindow.h).
//
// Each opening starts from a clean window: only IdNumber and PType come from the opener; the patient's
// values and the last slip of an earlier opening are all dropped.
class frmReceivableRequest : public charging::RequestWindow {
    Q_OBJECT
public:
    static frmReceivableRequest& instance();
    ~frmReceivableRequest() override;

    // Takes the opener's members and shows the window modally.
    void open(const openers::ReceivableRequestMembers& members);

    void setIdNumber(const QString& v) { m_idNumber = v; }
    void setPType(const QString& v) { m_pType = v; }

    // What the window keeps besides the shared values (read by tests).
    QString RequestingDoctorID() const { return m_requestingDoctorID; }
    QString RateClassLetter() const { return m_rateClassLetter; }

private:
    frmReceivableRequest();
    void resetMembers();

    // RequestWindow.
    charging::RequestControls setUpForm(QWidget* form) override;
    QString trailName() const override { return QStringLiteral("Request Entry Form"); }
    QString openFor() const override { return m_idNumber; }
    void loadHeader() override;
    QString nurseRequestPatient() const override { return m_idNumber; }
    bool offersCDF() const override { return false; }
    void fillSaveInput(charging::ChargeSaveInput& in) const override;
    // RequestGridHost.
    charging::RequestContext pricingContext() const override;
    // A late charge's bill line has no place for a markup percent (a visit's carries the line's holiday
    // price there): the window offers no markup list.
    bool offersMarkupList() const override { return false; }

    void loadAdmission();
    void loadVisit();

    QString m_idNumber;
    QString m_pType;
    QString m_requestingDoctorID;
    QString m_rateClassLetter;

    std::unique_ptr<Ui::frmReceivableRequest> ui;
};
