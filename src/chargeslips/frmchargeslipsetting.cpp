#include "chargeslips/frmchargeslipsetting.h"

#include "chargeslips/frmchargeslipsettingqueries.h"
#include "chargeslips/frmchargeslipsettingrules.h"
#include "chargeslips/slipparts.h"
#include "charging/modstoredprocs.h"
#include "common/artwork.h"
#include "common/connections.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "ui_frmchargeslipsetting.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace q = chargeslipsetting::queries;

void frmChargeslipsetting::showModal() {
    frmChargeslipsetting w;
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
    ui->txtChargeslip->installEventFilter(this);
    new chargeslips::ClickableLabel(ui->Label2, [this] { Label2_Click(); });
}

frmChargeslipsetting::~frmChargeslipsetting() = default;

void frmChargeslipsetting::Form_Load() {
    const db::Recordset rs = common::userConnection().open(q::NextChargeSlip.sql);
    if (!rs.eof())
        ui->txtChargeslip->setText(rs.text(QStringLiteral("chargeslip")));
}

bool frmChargeslipsetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtChargeslip && event->type() == QEvent::KeyPress &&
        formparts::isEnter(static_cast<QKeyEvent*>(event)))
        return forms::guardFilter([this] {
            Label2_Click();
            return true;
        });
    return QDialog::eventFilter(watched, event);
}

bool frmChargeslipsetting::Get_Refnum(const QString& number) {
    return !common::userConnection().call(q::kVerifyChargeSlip, {chargeslipsetting::checkKey(number)}).isEmpty();
}

void frmChargeslipsetting::Label2_Click() {
    const QString typed = ui->txtChargeslip->text();
    if (!chargeslipsetting::isCounter(typed)) {
        chargeslips::message(chargeslipsetting::noNumberText(), forms::Icon::Information);
        ui->txtChargeslip->setFocus();
        return;
    }
    db::Connection& c = common::userConnection();
    {
        // The check and the write together: a slip the laboratory registers meanwhile is not taken.
        db::Transaction tx(c);
        if (Get_Refnum(typed)) {
            tx.commit();
            chargeslips::message(chargeslipsetting::takenText(), forms::Icon::Information);
            return;
        }
        const qint64 number = typed.toLongLong();
        if (c.execute(q::CounterSet.sql, {number}) == 0)
            c.execute(q::CounterMade.sql, {number});
        tx.commit();
    }
    accept();
    modStoredProcs::RefreshNextChargeSlipLabel();
}
