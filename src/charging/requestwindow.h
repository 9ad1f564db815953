#pragma once

#include "charging/chargesave.h"
#include "charging/frmrequestrules.h"
#include "charging/requestgrid.h"
#include "charging/surcharges.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace charging {

// The controls that both request windows' forms hold, under the same names.
struct RequestControls {
    // The patient.
    QLineEdit* txtLname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtBdate = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtBloodType = nullptr;
    QLineEdit* txtWeight = nullptr;
    QLineEdit* txtHeight = nullptr;
    // The admission or visit, the requesting doctor and a paid receipt.
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIdNum = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLabel* lblOrNum = nullptr;
    QLineEdit* txtOrNo = nullptr;
    QLabel* lblAmount = nullptr;
    QLineEdit* txtAmount = nullptr;
    // The lines.
    Tessellon::ctlGrid* grdInput = nullptr;
    QLabel* lblCS = nullptr;
    QLabel* lblPH = nullptr;
    QLabel* lblVelanto = nullptr;
    QLabel* lblHoliday = nullptr;
    QLineEdit* txtGross = nullptr;
    QCheckBox* chkStat = nullptr;
    QCheckBox* chkHoliday = nullptr;
    QCheckBox* chkStatFee = nullptr;
    QWidget* pctMarkup = nullptr;
    QTableView* grdMarkup = nullptr;
    QAbstractButton* ToolbarButton1 = nullptr;
    // The buttons.
    QPushButton* cmdPrecaution = nullptr;
    QPushButton* cmdCDF = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSavePrint = nullptr;
    QPushButton* cmdClose = nullptr;
};

// The controls of a designer form that has them all (both request windows' forms do).
template <typename Form> RequestControls requestControls(Form& f) {
    RequestControls c;
    c.txtLname = f.txtLname;
    c.txtFname = f.txtFname;
    c.txtMname = f.txtMname;
    c.txtBdate = f.txtBdate;
    c.txtAge = f.txtAge;
    c.txtSex = f.txtSex;
    c.txtBloodType = f.txtBloodType;
    c.txtWeight = f.txtWeight;
    c.txtHeight = f.txtHeight;
    c.txtHospNum = f.txtHospNum;
    c.txtIdNum = f.txtIdNum;
    c.txtAdmDate = f.txtAdmDate;
    c.txtRoom = f.txtRoom;
    c.txtCompany = f.txtCompany;
    c.txtDoctorID = f.txtDoctorID;
    c.txtDoctor = f.txtDoctor;
    c.cmdDoctor = f.cmdDoctor;
    c.lblOrNum = f.lblOrNum;
    c.txtOrNo = f.txtOrNo;
    c.lblAmount = f.lblAmount;
    c.txtAmount = f.txtAmount;
    c.grdInput = f.grdInput;
    c.lblCS = f.lblCS;
    c.lblPH = f.lblPH;
    c.lblVelanto = f.lblVelanto;
    c.lblHoliday = f.lblHoliday;
    c.txtGross = f.txtGross;
    c.chkStat = f.chkStat;
    c.chkHoliday = f.chkHoliday;
    c.chkStatFee = f.chkStatFee;
    c.pctMarkup = f.pctMarkup;
    c.grdMarkup = f.grdMarkup;
    c.ToolbarButton1 = f.ToolbarButton1;
    c.cmdPrecaution = f.cmdPrecaution;
    c.cmdCDF = f.cmdCDF;
    c.cmdSave = f.cmdSave;
    c.cmdSavePrint = f.cmdSavePrint;
    c.cmdClose = f.cmdClose;
    return c;
}

// What the in-patient and the out-patient request windows share: one charge request's header, the item
// grid priced by the charge engine, the surcharges and markup, the lines taken over from a nurse request
// or a paid assessment, the doctor pick, the precaution and fund-balance buttons, the holiday greeting,
// and Save / Save and Print through the charge save and the charge-slip print. Each window adds its own
// form, header, members and the few steps its save and closing do differently.
//
// One instance per window for the run: its members stay from one opening to the next (what an opener
// set, the last charge slip, the unsaved-lines flag, the marquee and blink positions); the controls are
// built afresh at each opening. Save closes the window only after a committed save; a refused or failed
// save leaves it open with its lines.
class RequestWindow : public QDialog, protected RequestGridHost {
    Q_OBJECT
public:
    ~RequestWindow() override;

    // What the window keeps (read by tests).
    bool SocializedPricing() const { return m_socializedPricing; }
    QString ChargeSlipNumber() const { return m_chargeSlipNumber; }
    bool HasUnsavedLines() const { return m_hasUnsavedLines; }
    const QStringList& NurseRequestNumbers() const { return m_nurseRequestNumbers; }
    double CashTotal() const { return m_cashTotal; }
    bool IsSaved() const { return m_isSaved; }
    double MarkupPercent() const { return m_markupPercent; }

    // Lays the grid out for `rows` rows (the caption row included) with the controls that follow the
    // settings.
    void Initialize_TableInput(int rows);

    RequestGrid* grid() const { return m_grid; }
    Surcharges* surcharges() const { return m_surcharges; }

    // Handlers.
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();
    void cmdDoctor_Click();
    void cmdPrecaution_Click();
    void cmdCDF_Click();
    void Timer2_Timer();
    void Timer3_Timer();

protected:
    RequestWindow(PricingProfile profile, RequestGridLayout layout);

    // ---- What each window does its own way ----
    // Builds the window's designer form into `form` and answers its controls.
    virtual RequestControls setUpForm(QWidget* form) = 0;
    // The window's name in the click trail ("Open <name>; ", "Exit <name>; ").
    virtual QString trailName() const = 0;
    // Whom the open request is for, as the refusal of a second opening names it ("admission 250102").
    virtual QString openFor() const = 0;
    // The patient's header and the members loaded with it.
    virtual void loadHeader() = 0;
    // The number the nurse request's lines are read by.
    virtual QString nurseRequestPatient() const = 0;
    // Whether the fund-balance button may show.
    virtual bool offersCDF() const = 0;
    // The save's window kind, patient number and doctor code.
    virtual void fillSaveInput(ChargeSaveInput& in) const = 0;
    // After the common closing steps.
    virtual void unloaded() {}
    // Whether the markup list is offered (with the setting IsAllowMarkup).
    virtual bool offersMarkupList() const { return true; }
    // After Save or Save and Print has saved (the window closed), or tried to (it stays open).
    virtual void saveButtonDone(bool saved) { Q_UNUSED(saved); }

    // ---- The shared steps ----
    // True (a message shown, the open window brought to the front) while the window is open.
    bool refuseSecondOpening();
    // Builds the controls afresh, loads them and shows the window.
    void openWindow(bool modal);
    // Every member as when the window was first created (tests).
    void resetRequestMembers();
    void trail(const QString& text) const;
    void showPrecaution();
    void focusGrid();
    // An opened admission's header in the boxes, with the age the database computes.
    void showAdmissionHeader(const frmrequest::Header& h);

    // RequestGridHost.
    bool nurseCommunication() const override { return m_nurseCommnunication; }
    void linesEdited() override { m_hasUnsavedLines = true; }
    void holidayRateApplied() override;
    LineRaises lineRaises() const override { return m_surcharges ? m_surcharges->raises() : LineRaises{}; }
    bool isPaidLine(const ChargeLine& line) const override;
    // A paid receipt that names the doctor it was requested by: the window may show that doctor.
    virtual void receiptDoctor(const QString& doctorId, const QString& doctorName) {
        Q_UNUSED(doctorId);
        Q_UNUSED(doctorName);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc cancels a cell's edit in the grid; it never closes the window with the lines typed.
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

    // Set by the openers (both windows).
    bool m_cashBasis = false;
    QString m_cashOrNum;
    double m_cashPrice = 0.0;
    bool m_nurseCommnunication = false;
    QString m_nursingRemarks;
    QString m_requestingNurse;
    QString m_refNurseReq;
    // Kept by the window.
    bool m_socializedPricing = false;
    QString m_chargeSlipNumber;
    bool m_hasUnsavedLines = false;
    // A save whose outcome the database could not be asked about yet, whom it was for (as openFor names
    // it), and whether it was made at an earlier opening: then it is another request's, looked up and told
    // apart, never taken for this request's save.
    std::optional<UnconfirmedSave> m_unconfirmed;
    QString m_unconfirmedFor;
    bool m_unconfirmedEarlier = false;
    QStringList m_nurseRequestNumbers;
    double m_cashTotal = 0.0;
    // The department and item of each line the receipt of a cash-basis opening paid for.
    QSet<QString> m_paidItems;
    // The paid line (AssessID) each grid row of a cash-basis opening was filled from, by grid row (entry 0
    // unused): F3 takes a row's entry away with the row, so each line saved names the paid line it requests.
    QList<qint64> m_paidLines;
    bool m_isSaved = false;
    qint16 m_holidayMarqueePos = 0;
    qint16 m_precautionBlinkStep = 0;
    double m_markupPercent = 0.0;
    // The precaution button's two blinking colours.
    QString m_blinkFace;
    QString m_blinkCaption;

    // The controls of this opening.
    RequestControls m_c;

private:
    void buildForm();
    void wire();
    void Form_Load();
    void Form_Unload();
    void prefillNurseRequest();
    void prefillPaidAssessment();
    void txtDoctorID_KeyPress();
    void lineDeleted(int row);
    // The entry checks of both save buttons; false (the message shown) when one fails.
    bool entryChecksPass();
    // Looks up the save of an earlier opening whose outcome was not known and tells what became of it;
    // false (still not known) while the database cannot answer.
    bool settleEarlierSave();
    // The gate of the window's Save (or Save and Print) button.
    rights::Gate saveGate(bool print) const;
    ChargeSaveResult save(const rights::Gate& gate);
    void printSlip(const rights::Gate& gate);

    PricingService pricing() const { return PricingService(m_profile); }

    // The server's day turned, with the window open, into one whose holiday state is not the one the lines'
    // prices follow (midnight into or out of a holiday): the section's lines priced as they were looked up
    // are priced again for the new day. True when a line changed.
    bool followTheDay();
    void DayTimer_Timer();
    // False (the lines priced again and the user told) when the day turned since they were priced.
    bool pricedForToday();

    PricingProfile m_profile;
    RequestGridLayout m_gridLayout;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_form;
    QPointer<RequestGrid> m_grid;
    QPointer<Surcharges> m_surcharges;
    QPointer<QTimer> m_timer2;
    QPointer<QTimer> m_timer3;
    QPointer<QTimer> m_dayTimer;
    // The holiday state the lines' prices follow: the server's day's when the window opened, the new day's
    // once they were priced again for it.
    bool m_pricedHoliday = false;
};

} // namespace charging
