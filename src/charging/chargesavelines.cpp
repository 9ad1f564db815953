// The rows a charge save writes for its lines: request rows, bill lines, stock-card postings, the nurse
// files and the audit rows.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "charging/stockcard.h"
#include "platform/compat/vbdates.h"
#include "platform/db/registry.h"

namespace charging::saving {

namespace {

// The records take texts: an empty value goes as an empty text, never as a null.
QVariantList texts(QVariantList values) {
    for (QVariant& v : values) {
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    }
    return values;
}

} // namespace

db::Recordset SaveRun::send(const QString& procedure, const QVariantList& values) {
    return m_c.call(procedure, texts(values));
}

// The nurse request number a line's records carry.
QString SaveRun::nurseRequestNumber(int gridRow, const QString& request) const {
    if (m_in.CashBasis)
        return QString();
    if (m_in.NurseCommnunication)
        return gridRow < m_in.NurseRequestNumbers.size() ? m_in.NurseRequestNumbers[gridRow] : QString();
    return request;
}

// The lines' request rows (and log-book rows) and their bill lines, under the save's provisional
// numbers. How many bill lines were written.
int SaveRun::writeRows(const QList<PreparedLine>& lines) {
    QList<QVariantList> requests;
    QList<QVariantList> bills;
    for (int i = 0; i < lines.size(); ++i) {
        const PreparedLine& p = lines[i];
        ChargeLine& line = m_lines[p.index];
        // The department re-check writes the department back into the line; the line keeps its own
        // description, which the log book records and the slip prints.
        line.Dept = p.department.RevenueID;
        line.InventoryCode = p.department.InventoryCode;
        line.WithItems = p.department.WithItems;
        line.LocationID = p.department.LocationID;

        const QString department = line.Dept;
        const QString itemId = line.Code.trimmed();
        const QString& request = m_requests[i];
        const QString nurseNumber = nurseRequestNumber(p.index + 1, request);
        const ChargeHeader& h = m_in.header;

        requests.append({h.txtHospNum.trimmed(), h.txtIdNum.trimmed(), request, itemId, p.amount,
                         h.txtDoctorID.trimmed(), m_policy.PatientTypeCode, m_slip, m_in.User, nurseNumber,
                         m_formtypes[i], p.quantity, m_policy.requestLineFlag(department), department,
                         line.Type == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N"), QString(), 0, h.txtDoctor});
        // A request of a paid receipt names the paid line it took.
        if (m_in.CashBasis)
            requests.last().append(p.paidLine);

        if (m_in.CashBasis)
            continue;
        if (department == kSection)
            bills.append({m_policy.PatientTypeCode, h.txtIdNum, compat::toHospitalText(m_now), m_slip, itemId, p.amount,
                          kSection, m_in.User, p.quantity, QString(), m_policy.billLineKind(department),
                          h.txtRoom.trimmed(), m_in.BillLineMarkups.value(p.index, m_in.MarkupPercent), h.txtDoctorID,
                          h.txtDoctor});
        else if (department == kFee)
            bills.append({m_policy.PatientTypeCode, h.txtIdNum, compat::toHospitalText(m_now), m_slip, itemId, p.amount,
                          kFee, m_in.User, p.quantity, QString(), m_policy.billLineKind(department),
                          h.txtRoom.trimmed()});
    }
    callForEach(savequeries::kAddRequest, requests);
    callForEach(savequeries::kAddBill, bills);
    return int(bills.size());
}

// A medicine's or supply's stock-card row, which lowers its stock, under the save's charge slip.
modMain::StockCardPost SaveRun::stockCardPost(const PreparedLine& p) const {
    const ChargeLine& line = m_lines[p.index];
    const ChargeHeader& h = m_in.header;
    return {line.InventoryCode,
            m_policy.stockCardHospNumTrimmed ? h.txtHospNum.trimmed() : h.txtHospNum,
            h.txtIdNum.trimmed(),
            line.Code,
            m_slip,
            p.quantity,
            p.amount,
            QString(),
            line.LocationID,
            h.txtRoom.trimmed()};
}

// What the lines write with the numbers drawn: the nurse files and their audit rows.
void SaveRun::writeNumbered(const QList<PreparedLine>& lines) {
    QList<QVariantList> logBook;
    QList<QVariantList> audits;
    for (int i = 0; i < lines.size(); ++i) {
        const PreparedLine& p = lines[i];
        const ChargeLine& line = m_lines[p.index];
        const QString itemId = line.Code.trimmed();
        const QString& request = m_requests[i];
        const ChargeHeader& h = m_in.header;
        // Every line of a nurse's request leaves the pending communications with its charge, a doctor's
        // fee and oxygen as much as the section's exams and the medicines and supplies: a line left
        // pending could be charged a second time.
        if (m_in.NurseCommnunication && !m_in.CashBasis)
            markNurseRequestProcessed(p.index + 1, line, itemId, nurseRequestNumber(p.index + 1, request));
        else if (newLogBookRow(line))
            logBook.append({h.txtHospNum, m_in.PatientNumber, itemId, line.Description.trimmed(), p.amount, m_in.User,
                            m_in.User, m_slip, kSection, m_policy.PatientTypeCode, request, p.quantity, QString()});
        audits.append({kSection, m_in.User,
                       QStringLiteral("Save Charges for Patient: ") + h.txtLname + u',' + h.txtFname +
                           QStringLiteral(" ( ") + m_slip + QStringLiteral(" - ") + itemId + QStringLiteral(" ) ")});
    }
    callForEach(savequeries::kAddLogBook, logBook);
    callForEach(savequeries::kAudit, audits);
}

// A nurse request charged from the communications: its communication-file and log-book rows are
// marked processed. A nurse request that was charged or revoked since the window read it is not charged
// again: the save stops and rolls back.
void SaveRun::markNurseRequestProcessed(int gridRow, const ChargeLine& line, const QString& itemId,
                                        const QString& nurseNumber) {
    const ChargeHeader& h = m_in.header;
    db::Recordset comm = m_c.call(savequeries::kCheckCommunicationFile,
                                  {QStringLiteral("0"), m_policy.PatientTypeCode,
                                   m_policy.communicationFileAsksLineDepartment ? line.Dept : kSection, itemId,
                                   m_in.PatientNumber, nurseNumber});
    if (comm.eof() && !nurseNumber.trimmed().isEmpty() &&
        !m_c.open(savequeries::NurseRequestTaken.sql, {m_in.PatientNumber.trimmed(), nurseNumber.trimmed()}).eof())
        throw SaveStopped{stopMessage(QStringLiteral("Line %1: the nurse's request %2 was charged or revoked after "
                                                     "this window was opened. Nothing was saved.")
                                          .arg(gridRow)
                                          .arg(nurseNumber.trimmed()))};
    if (!comm.eof()) {
        comm.setValue(QStringLiteral("referencenum"), m_slip);
        comm.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        comm.update();
    }
    db::Recordset book = send(savequeries::kCheckLogBook, {QStringLiteral("0"), m_policy.PatientTypeCode, h.txtIdNum,
                                                           kSection, itemId, nurseNumber});
    if (!book.eof()) {
        book.setValue(QStringLiteral("referencenum"), m_slip);
        book.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        book.setValue(QStringLiteral("processby"), m_in.User);
        book.setValue(QStringLiteral("processdate"), compat::toIso(m_now));
        book.update();
    }
}

// Any other request: a new log-book row for the section's own line.
bool SaveRun::newLogBookRow(const ChargeLine& line) const {
    return line.Dept == kSection &&
           (m_policy.newLogBookRowForCashBasis || (!m_in.CashBasis && !m_in.NurseCommnunication));
}

// A procedure called for each value list, the values as the save sends them (texts).
void SaveRun::callForEach(const QString& procedure, const QList<QVariantList>& calls) {
    QList<QVariantList> sent;
    sent.reserve(calls.size());
    for (const QVariantList& values : calls)
        sent.append(texts(values));
    db::callForEach(m_c, procedure, sent);
}

} // namespace charging::saving
