#include "patients/frmprecautions.h"

#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace precautions {

QString historyTable(const QString& idNum) {
    return idNum.endsWith(u'B') ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                : QStringLiteral("PATIENT_DATA..tbpatientHistory");
}

QString read(const QString& idNum) {
    // The table name is one of two fixed names; the number is bound.
    const db::Recordset rs = common::userConnection().open(
        QStringLiteral("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(historyTable(idNum)), {idNum.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Precautions"));
}

bool write(const QString& idNum, const QString& text) {
    // An empty text is stored as an empty text, not as no text.
    const int changed = common::userConnection().execute(
        QStringLiteral("UPDATE %1 SET Precautions = ? WHERE IDNum = ?").arg(historyTable(idNum)),
        {text.isNull() ? QStringLiteral("") : text, idNum});
    return changed > 0;
}

} // namespace precautions

namespace {

void showError(const QString& description) {
    forms::msgBox(description + QStringLiteral("\r\n\r\nPlease notify the IT department."), forms::Buttons::Ok,
                  forms::Icon::Critical, QStringLiteral("Warning"));
}

// The approval of every save, whatever the validation setting: the validated user's code, or empty.
QString askValidatingUser() {
    frmTransaction_UserValidation::instance().exec();
    return session().ValidatedUserID;
}

} // namespace

QString precautions::readOrWarn(const QString& idNum) {
    try {
        return read(idNum);
    } catch (const db::DbError& e) {
        showError(e.message());
        return QString();
    }
}

frmPrecautions& frmPrecautions::instance() {
    static frmPrecautions* window = new frmPrecautions;
    return *window;
}

frmPrecautions::frmPrecautions() {
    setObjectName(QStringLiteral("frmPrecautions"));
    setWindowTitle(QStringLiteral("Precautions Entry"));
    setModal(true);
    auto* label2 =
        new QLabel(QStringLiteral("Please review the precautions that should be taken for the patient."), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    m_txtPrecautions = new QPlainTextEdit(this);
    m_txtPrecautions->setObjectName(QStringLiteral("txtPrecautions"));
    m_txtPrecautions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_cmdBtn[1] = new QPushButton(QStringLiteral("Edit"), this);
    m_cmdBtn[0] = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i : {1, 0}) {
        m_cmdBtn[i]->setObjectName(QStringLiteral("cmdBtn_%1").arg(i));
        m_cmdBtn[i]->setAutoDefault(false);
        connect(m_cmdBtn[i], &QPushButton::clicked, this, [this, i] { cmdBtn_Click(i); });
        buttons->addWidget(m_cmdBtn[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label2);
    layout->addWidget(new QLabel(QStringLiteral("Precaution details:"), this));
    layout->addWidget(m_txtPrecautions, 1);
    layout->addLayout(buttons);
    resize(460, 320);
}

QString frmPrecautions::GetPrecaution(const QString& idNum) {
    return precautions::readOrWarn(idNum);
}

void frmPrecautions::SaveLog(const QString& idNum, const QString& remarks, const QString& userId,
                             const QString& stationId) {
    try {
        common::userConnection().execute(
            QStringLiteral(
                "INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                "VALUES (?, getdate(), ?, ?, ?, ?)"),
            {idNum, remarks, userId, QSysInfo::machineHostName(), stationId});
    } catch (const db::DbError&) {
        // The station log never stops the window.
    }
}

int frmPrecautions::exec() {
    m_txtPrecautions->setReadOnly(true);
    m_cmdBtn[1]->setText(QStringLiteral("Edit"));
    m_txtPrecautions->setPlainText(GetPrecaution(m_idNum));
    return QDialog::exec();
}

void frmPrecautions::cmdBtn_Click(int index) {
    if (index == 0) {
        reject();
        return;
    }
    if (m_cmdBtn[1]->text() == u"Edit") {
        m_txtPrecautions->setReadOnly(false);
        m_txtPrecautions->setFocus();
        m_cmdBtn[1]->setText(QStringLiteral("Save"));
        return;
    }
    save();
}

void frmPrecautions::save() {
    if (forms::msgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                      forms::Buttons::YesNo, forms::Icon::Information,
                      QStringLiteral("Confirmation")) != forms::Answer::Yes)
        return;
    const QString validatedUser = askValidatingUser();
    if (validatedUser.isEmpty())
        return;
    const QString text = m_txtPrecautions->toPlainText();
    try {
        if (!precautions::write(m_idNum, text)) {
            showError(QStringLiteral("There is no patient history record for ID Number %1, so the precautions were "
                                     "not saved.")
                          .arg(m_idNum));
            return;
        }
    } catch (const db::DbError& e) {
        showError(e.message());
        return;
    }
    // The text is saved by now: a trail that cannot be written is not a failed save.
    const QString user = session().CurrentUser ? session().CurrentUser->employeecode() : session().EmployeeCode;
    SessionTrail().Update_LogFile(user, QStringLiteral("UPDATE PRECAUTIONS: ") + text +
                                            QStringLiteral(" for ID Number ") + m_idNum + QStringLiteral(" by ") +
                                            validatedUser + u';');
    forms::msgBox(QStringLiteral("Successfully updated precautions for the patient."), forms::Buttons::Ok,
                  forms::Icon::Information, QStringLiteral("Notification"));
    accept();
}
