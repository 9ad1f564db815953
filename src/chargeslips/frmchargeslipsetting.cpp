/*
 * Lets the user replace the section's second charge-slip counter with a typed number. showModal
 * builds the dialog, loads the current counter through Form_Load and shows it; Enter in the box or
 * a click on Label2 runs Label2_Click. Label2_Click reads the number, then in one transaction
 * holds the counter row, refuses a number the laboratory register already has (Get_Refnum) or one
 * at or below a slip the counter already gave (highestGiven), and otherwise updates or creates the
 * row. After the commit the dialog closes and the main window's next-slip label is refreshed.
 */
#include "chargeslips/frmchargeslipsetting.h"

#include "chargeslips/frmchargeslipsettingqueries.h"
#include "chargeslips/frmchargeslipsettingrules.h"
#include "chargeslips/slipparts.h"
#include "charging/modstoredprocs.h"
#include "common/artwork.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "ui_frmchargeslipsetting.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace q = chargeslipsetting::queries;

void frmChargeslipsetting::showModal() {
    frmChargeslipsetting w;
    // When the guarded load fails, the dialog is never shown.
    if (!forms::guard([&w] { w.Form_Load(); }))
        return;
    w.exec();
}

frmChargeslipsetting::frmChargeslipsetting() : ui(std::make_unique<Ui::frmChargeslipsetting>()) {
    ui->setupUi(this);
    ui->picSlip->setPixmap(artwork::iconPixmap(20, 32));
    ui->picProceed->setPixmap(artwork::iconPixmap(21, 24));
    // The counter is a number: nothing but digits goes into it.
    ui->txtChargeslip->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), ui->txtChargeslip));
    // The filter lets Enter in the box proceed as the label click does.
    ui->txtChargeslip->installEventFilter(this);
    new chargeslips::ClickableLabel(ui->Label2, [this] { Label2_Click(); });
}

frmChargeslipsetting::~frmChargeslipsetting() = default;

void frmChargeslipsetting::Form_Load() {
    const db::Recordset rs = common::userConnection().open(q::NextChargeSlip.sql);
    // With no counter row, the box stays empty.
    if (!rs.eof())
        ui->txtChargeslip->setText(rs.text(QStringLiteral("chargeslip")));
}

bool frmChargeslipsetting::eventFilter(QObject* watched, QEvent* event) {
    // Only Enter key presses in the counter box are taken; every other event goes on to QDialog.
    if (watched == ui->txtChargeslip && event->type() == QEvent::KeyPress &&
        formparts::isEnter(static_cast<QKeyEvent*>(event)))
        return forms::guardFilter([this] {
            Label2_Click();
            return true;
        });
    return QDialog::eventFilter(watched, event);
}

// A text counterValue refuses counts as not taken. Otherwise the register is asked about the "W"
// form, so "1300" asks about "C1300W", and any non-empty answer means the number is taken.
bool frmChargeslipsetting::Get_Refnum(const QString& number) {
    const auto counter = chargeslipsetting::counterValue(number);
    return counter &&
           !common::userConnection().call(q::kVerifyChargeSlip, {chargeslipsetting::checkKey(*counter)}).isEmpty();
}

// The highest number of the counter's slips already given from `first` to `last`; none when all are free.
std::optional<qint64> frmChargeslipsetting::highestGiven(qint64 first, qint64 last) {
    db::Connection& c = common::userConnection();
    std::optional<qint64> highest;
    // Ranges are split by digit count because slips compare as text. Example: 95 to 120 scans
    // "C95R".."C99R" and then "C100R".."C120R".
    for (const auto& [from, to] : chargeslipsetting::slipRanges(first, last)) {
        for (const db::Query* given : {&q::GivenSlipsOnRequests, &q::GivenSlipsOnBills}) {
            const db::Recordset rs = c.open(given->sql, {from, to});
            for (const QVariantList& row : rs.rows()) {
                // References counterSlipNumber cannot parse, or whose number falls outside
                // first..last, are skipped.
                const auto n = chargeslipsetting::counterSlipNumber(row.value(0).toString());
                if (n && *n >= first && *n <= last && (!highest || *n > *highest))
                    highest = n;
            }
        }
    }
    return highest;
}

void frmChargeslipsetting::Label2_Click() {
    const QString typed = ui->txtChargeslip->text();
    const auto number = chargeslipsetting::counterValue(typed);
    if (!number) {
        chargeslips::message(chargeslipsetting::noNumberText(), forms::Icon::Information);
        ui->txtChargeslip->setFocus();
        return;
    }
    db::Connection& c = common::userConnection();
    {
        // The checks and the write together: a slip the laboratory registers, or the counter gives,
        // meanwhile is not taken.
        rights::Passage tx = rights::Gate(rights::Action::ChargeSlipSetting).enter(c);
        // held is never read; opening it is what takes the hold on the counter row before the
        // checks.
        const db::Recordset held = c.open(q::CounterHeld.sql);
        if (Get_Refnum(typed)) {
            // Committing before the message box ends the transaction, so the counter row is not
            // held while the message waits.
            tx.commit();
            chargeslips::message(chargeslipsetting::takenText(), forms::Icon::Information);
            return;
        }
        // The counter gives its numbers upwards: a number at or below any slip it already gave would give
        // that slip again, wherever the counter stands now and also when it has no row.
        if (const auto given = highestGiven(*number, chargeslipsetting::kHighestNumber)) {
            tx.commit();
            chargeslips::message(
                chargeslipsetting::alreadyGivenText(chargeslipsetting::counterSlip(*given), *given + 1),
                forms::Icon::Information);
            ui->txtChargeslip->setFocus();
            return;
        }
        // An update that touches no row means the table is empty, so CounterMade inserts the row
        // with ID 1.
        if (c.execute(q::CounterSet.sql, {*number}) == 0)
            c.execute(q::CounterMade.sql, {*number});
        tx.commit();
    }
    accept();
    // The label is refreshed after the commit, so it reads the number just saved.
    modStoredProcs::RefreshNextChargeSlipLabel();
}
