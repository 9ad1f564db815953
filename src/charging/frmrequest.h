#pragma once

#include "charging/requestgrid.h"
#include "charging/surcharges.h"
#include "common/openers.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>

class QVBoxLayout;

namespace Ui {
class frmRequest;
}

namespace charging {
struct ChargeSaveResult;
} // namespace charging

// "Request Entry": one in-patient's charges. The patient's header, the requesting doctor, the lines of the
// item grid (exams, procedures, doctors' fees, medicines and supplies) priced by the charge engine, and the
// save as request rows and bill lines under a new charge slip, with or without printing the slip.
//
// Three openers (openers::request()): the in-patient list's Process (modal; the grid starts empty), the
// in-patients with a paid assessment (cash basis, modal; the grid holds the paid lines) and the nurse
// communications (modeless; the grid holds the lines the nurse asked for).
//
// One instance for the run: its members stay from one opening to the next (what an opener set, the last
// charge slip, the unsaved-lines flag, the markup percent, the marquee and blink positions); its controls
// are built afresh at each opening. Save closes the window only after a committed save; a refused or
// failed save leaves it open with its lines.
class frmRequest : public QDialog, private charging::RequestGridHost {
    Q_OBJECT
public:
    static frmRequest& instance();
    ~frmRequest() override;

    // Takes the opener's members and shows the window, modal (exec) or modeless (show). A window already
    // open keeps its request: it comes to the front and the new opening is refused with a message.
    void open(const openers::RequestMembers& members, openers::Showing showing);

    // Members set by the openers (each setter stores its value and does nothing else).
    void setPatientType(const QString& v) { m_patientType = v; }
    void setCashBasis(bool v) { m_cashBasis = v; }
    void setPatIdNum(const QString& v) { m_patIdNum = v; }
    void setCashOrNum(const QString& v) { m_cashOrNum = v; }
    void setCashPrice(double v) { m_cashPrice = v; }
    void setNurseCommnunication(bool v) { m_nurseCommnunication = v; }
    void setNursingRemarks(const QString& v) { m_nursingRemarks = v; }
    void setRequestingNurse(const QString& v) { m_requestingNurse = v; }
    void setRefNurseReq(const QString& v) { m_refNurseReq = v; }

    // What the window keeps (read by tests and by the out-patient twin's developers).
    bool SocializedPricing() const { return m_socializedPricing; }
    QString AttendingDoctorCode() const { return m_attendingDoctorCode; }
    QString RoomClassLetter() const { return m_roomClassLetter; }
    QString ChargeSlipNumber() const { return m_chargeSlipNumber; }
    bool HasUnsavedLines() const { return m_hasUnsavedLines; }
    const QStringList& NurseRequestNumbers() const { return m_nurseRequestNumbers; }
    double CashTotal() const { return m_cashTotal; }
    bool IsSaved() const { return m_isSaved; }
    double MarkupPercent() const { return m_markupPercent; }

    // The fund-balance button is offered only while this run allows it (nothing in the program turns it on).
    static void setAllowCDF(bool allow);
    // Back to a fresh run: every member as when the window was first created (tests).
    void resetMembers();

    // Lays the grid out for `rows` rows (the caption row included) with the controls that follow the
    // settings.
    void Initialize_TableInput(int rows);

    charging::RequestGrid* grid() const { return m_grid; }
    charging::Surcharges* surcharges() const { return m_surcharges; }

    // Handlers.
    void Form_Load();
    void Form_Unload();
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();
    void cmdDoctor_Click();
    void cmdPrecaution_Click();
    void cmdCDF_Click();
    void Timer2_Timer();
    void Timer3_Timer();

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc cancels a cell's edit in the grid; it never closes the window with the lines typed.
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmRequest();
    void buildForm();
    void wire();
    void showHeader();
    void prefillNurseRequest();
    void prefillPaidAssessment();
    void showPrecaution();
    void txtDoctorID_KeyPress();
    void focusGrid();
    void trail(const QString& text) const;
    // The entry checks of both save buttons; false (the message shown) when one fails.
    bool entryChecksPass();
    charging::ChargeSaveResult save();
    void printSlip();
    void lineDeleted(int row);

    // RequestGridHost.
    charging::RequestContext pricingContext() const override;
    bool nurseCommunication() const override { return m_nurseCommnunication; }
    void linesEdited() override { m_hasUnsavedLines = true; }
    void holidayRateApplied() override;

    // Set by the openers.
    bool m_socializedPricing = false;
    QString m_patientType;
    QString m_attendingDoctorCode;
    bool m_cashBasis = false;
    QString m_patIdNum;
    QString m_cashOrNum;
    double m_cashPrice = 0.0;
    QString m_roomClassLetter;
    QString m_chargeSlipNumber;
    bool m_hasUnsavedLines = false;
    bool m_nurseCommnunication = false;
    QStringList m_nurseRequestNumbers;
    double m_cashTotal = 0.0;
    QString m_nursingRemarks;
    QString m_requestingNurse;
    bool m_isSaved = false;
    QString m_refNurseReq;
    qint16 m_holidayMarqueePos = 0;
    qint16 m_precautionBlinkStep = 0;
    // The save's own window-level values.
    QString m_lineFormtype;
    double m_markupPercent = 0.0;
    // The precaution button's two blinking colours.
    QString m_blinkFace;
    QString m_blinkCaption;

    // The controls of this opening.
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_form;
    std::unique_ptr<Ui::frmRequest> ui;
    QPointer<charging::RequestGrid> m_grid;
    QPointer<charging::Surcharges> m_surcharges;
    QPointer<QTimer> m_timer2;
    QPointer<QTimer> m_timer3;
};
