#pragma once

#include "charging/pricingrules.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QModelIndex;
class QTableView;
class QWidget;

namespace suite {
class RecordsetModel;
}

namespace charging {

class RequestGrid;

// The controls of a request window that raise its lines' amounts.
struct SurchargeControls {
    QCheckBox* chkStat = nullptr;              // "S&tat"
    QCheckBox* chkHoliday = nullptr;           // "&Holiday/Sunday/After 5 P.M."
    QCheckBox* chkStatFee = nullptr;           // "Mark-up Fee"
    QWidget* pctMarkup = nullptr;              // the panel of the markup list
    QTableView* grdMarkup = nullptr;           // the markup list
    QAbstractButton* ToolbarButton1 = nullptr; // closes the panel
    QLineEdit* txtGross = nullptr;
};

// The surcharges and the markup of a request window's lines (both windows work alike):
// - the STAT and holiday boxes (setting IsMarkup) raise every line that has an amount by 30 percent for
//   one box, 50 for both, whatever their department (a doctor's fee too); the STAT box also sets the lines'
//   Type; Timer1 brings every line to the rule of the boxes once a second, so what a look-up or the user
//   writes follows the boxes;
// - the markup list (setting IsAllowMarkup) raises the section's own lines ("PA") by the percent picked.
// Every amount is quantity x price raised by the boxes as they stand and, on a "PA" line, by the markup on
// top (LineRaises); the Price column never changes here, so the boxes and the list can be set in any
// order. A price or quantity that is no number reads 0.
class Surcharges : public QObject {
    Q_OBJECT
public:
    // `markupPercent` is the window's own value (kept between openings; the save sends it).
    Surcharges(RequestGrid& grid, const SurchargeControls& controls, double& markupPercent, QObject* parent = nullptr);

    QTimer& Timer1() { return m_timer1; }

    // What raises a line now: the ticked boxes (with IsMarkup) and the markup picked.
    LineRaises raises() const;

    void chkHoliday_Click();
    void chkStat_Click();
    void Timer1_Timer();
    void chkStatFee_Click();
    void grdMarkup_Click(const QModelIndex& index);
    void ToolbarButton1_Click();
    // Loads the markup list (a table without rows leaves the list as it was).
    void Get_Markup();

private:
    // Raises every line that has an amount as raises() says (and sets its Type when given); the plain
    // total of the raised lines goes to txtGross.
    void surchargePass(const QString& type = QString());
    // Raises the section's lines as raises() says.
    void markupPass();

    RequestGrid& m_grid;
    SurchargeControls m_c;
    double& m_markupPercent;
    QTimer m_timer1;
    suite::RecordsetModel* m_markupModel = nullptr;
};

} // namespace charging
