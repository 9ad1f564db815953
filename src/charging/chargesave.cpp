#include "charging/chargesave.h"

#include "charging/chargenumbering.h"
#include "charging/chargesavequeries.h"
#include "charging/clsrevenuecode.h"
#include "charging/requestingdoctor.h"
#include "charging/requestrules.h"
#include "charging/requestwindowqueries.h"
#include "charging/stockcard.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "patients/chargegates.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dbcause.h"
#include "platform/db/dberror.h"
#include "platform/db/registry.h"
#include "suite/components.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <exception>
#include <optional>
#include <variant>

namespace charging {

namespace {

const QString kSection = QStringLiteral("PA");
const QString kFee = QStringLiteral("MD");

// A save stopped on purpose, with what the user is told; the transaction rolls back.
struct SaveStopped {
    ChargeMessage message;
};

ChargeMessage stopMessage(const QString& text, forms::Icon icon = forms::Icon::Exclamation) {
    return {text, QStringLiteral("Message"), icon, {}};
}

// One line to charge, as checked before the transaction.
struct PreparedLine {
    int index; // into the input's lines
    RevenueCodeRow department;
    double quantity;
    double amount;
};

// The records take texts: an empty value goes as an empty text, never as a null.
QVariantList texts(QVariantList values) {
    for (QVariant& v : values) {
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    }
    return values;
}

bool isStockLine(const QString& department) {
    return department != kSection && department != kFee;
}

// The masters a line's code must be found in, one of them at least: a doctor or an assessment exam on a
// fee line, an other revenue (oxygen, equipment), a medicine or supply of a stock department. The
// section's own lines are its exams; a paid assessment's lines may carry the section's department for an
// item paid (a medicine or supply too), so on a cash-basis request any of the section's masters holds
// theirs. Elsewhere a medicine or supply is charged under its stock department, which posts its stock
// card. None for a department whose items no master of the program holds.
QList<const db::Query*> mastersOf(const RevenueCodeRow& department, bool cashBasis) {
    const QString id = department.RevenueID;
    if (id == kSection && cashBasis)
        return {&savequeries::ExamsInMaster, &savequeries::StockItemsInMaster, &savequeries::OtherRevenuesInMaster,
                &savequeries::DoctorsInMaster};
    if (id == kSection)
        return {&savequeries::ExamsInMaster, &savequeries::OtherRevenuesInMaster, &savequeries::DoctorsInMaster};
    if (id == kFee)
        return {&savequeries::DoctorsInMaster, &savequeries::ExamsInMaster};
    if (id == QLatin1String("OX") || id == QLatin1String("EQ"))
        return {&savequeries::OtherRevenuesInMaster};
    if (!department.LocationID.isEmpty() || department.SearchInventory)
        return {&savequeries::StockItemsInMaster};
    return {};
}

// The same code under the masters' key columns, which compare texts without regard to case (in ASCII
// letters, which are all a plain code has).
bool sameCode(const QString& stored, const QString& code) {
    if (stored.size() != code.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        char16_t a = stored[i].unicode(), b = code[i].unicode();
        if (a >= u'a' && a <= u'z')
            a -= u'a' - u'A';
        if (b >= u'a' && b <= u'z')
            b -= u'a' - u'A';
        if (a != b)
            return false;
    }
    return true;
}

// Every code a save must find, with the masters of its line, looked up together: each master is asked
// for all the codes it must hold at once, and the four in one statement, not one statement per line.
class MasterCodes {
public:
    explicit MasterCodes(bool cashBasis) : m_cashBasis(cashBasis) {}

    void ask(const RevenueCodeRow& department, const QString& code) {
        if (!isPlainCode(code))
            return;
        for (const db::Query* master : mastersOf(department, m_cashBasis)) {
            auto& [query, codes] = m_asked[numberOf(*master)];
            query = master;
            if (!codes.contains(code))
                codes.append(code);
        }
    }

    void lookUp(db::Connection& c) {
        QStringList branches;
        QVariantList values;
        for (const auto& [query, asked] : std::as_const(m_asked)) {
            QStringList codes = asked;
            branches << savequeries::withCodeList(query->sql, codes);
            for (const QString& code : std::as_const(codes))
                values << code;
        }
        if (branches.isEmpty())
            return;
        const db::Recordset rs = c.open(branches.join(QStringLiteral(" UNION ALL ")), values);
        for (const QVariantList& row : rs.rows())
            m_found[row.value(0).toInt()].append(row.value(1).toString());
    }

    // Whether the line's code is one of its department's.
    bool found(const RevenueCodeRow& department, const QString& code) const {
        if (!isPlainCode(code))
            return false;
        const QList<const db::Query*> masters = mastersOf(department, m_cashBasis);
        if (masters.isEmpty())
            return true;
        return std::any_of(masters.begin(), masters.end(), [&](const db::Query* master) {
            const QStringList stored = m_found.value(numberOf(*master));
            return std::any_of(stored.begin(), stored.end(), [&](const QString& s) { return sameCode(s, code); });
        });
    }

private:
    // The master's number: the first value of its statement's answer ("SELECT 1, KLVExamID ...").
    static int numberOf(const db::Query& master) {
        static const QHash<const db::Query*, int> numbers = [] {
            QHash<const db::Query*, int> n;
            for (const db::Query* q : {&savequeries::ExamsInMaster, &savequeries::DoctorsInMaster,
                                       &savequeries::OtherRevenuesInMaster, &savequeries::StockItemsInMaster})
                n.insert(q, q->sql.section(u' ', 1, 1).chopped(1).toInt());
            return n;
        }();
        return numbers.value(&master);
    }

    bool m_cashBasis;
    QMap<int, std::pair<const db::Query*, QStringList>> m_asked; // by the master's number
    QHash<int, QStringList> m_found;                             // the codes each master holds
};

// A requesting doctor's code the doctors' master holds, or "0" for a name typed by hand (requestingdoctor.h).
std::optional<ChargeMessage> requestingDoctorProblem(db::Connection& c, const QString& txtDoctorID) {
    if (const auto problem = unknownDoctorProblem(c, txtDoctorID))
        return stopMessage(*problem);
    return std::nullopt;
}

// The checks that need no transaction: an opened patient, the entry checks, the requesting doctor, something
// to save, a cash-basis request's receipt, each line's department named exactly (a partial code would need
// the picker, which no save opens), and quantities and amounts that are numbers. The lines to charge, or the
// message that stops the save.
std::variant<QList<PreparedLine>, ChargeMessage> prepare(db::Connection& c, const ChargeSaveInput& in) {
    if (const auto p = patientProblem(in.header.txtHospNum, in.header.txtIdNum))
        return *p;
    if (const auto p = firstEntryProblem(in.header.txtDoctorID, in.header.txtDoctor, in.lines))
        return p->message;
    if (const auto p = requestingDoctorProblem(c, in.header.txtDoctorID))
        return *p;
    const QList<int> charged = chargedLines(in.lines);
    if (charged.isEmpty())
        return stopMessage(QStringLiteral("There is no line to save."), forms::Icon::Information);
    if (const auto p = receiptProblem(in.CashBasis, in.CashOrNum))
        return *p;
    QList<PreparedLine> out;
    // Each department is looked up once: twenty lines name a handful. The lines' codes are then looked
    // up in their masters together, and the lines checked in order with the answers.
    QStringList named;
    for (int i : charged)
        named << in.lines[i].Dept;
    const QHash<QString, std::optional<RevenueCodeRow>> departments = exactRevenueCodes(c, named);
    MasterCodes codes(in.CashBasis);
    for (int i : charged) {
        const ChargeLine& line = in.lines[i];
        if (const std::optional<RevenueCodeRow>& department = departments.value(line.Dept))
            codes.ask(*department, line.Code.trimmed());
    }
    codes.lookUp(c);
    for (int i : charged) {
        const ChargeLine& line = in.lines[i];
        const QString row = QString::number(i + 1);
        const std::optional<RevenueCodeRow>& department = departments.value(line.Dept);
        if (!department)
            return stopMessage(QStringLiteral("Line %1: \"%2\" is not a department code. Enter the line's "
                                              "department again, then save.")
                                   .arg(row, line.Dept));
        const auto quantity = compat::toDouble(line.Quantity);
        if (!quantity)
            return stopMessage(QStringLiteral("Line %1: the quantity \"%2\" is not a number. Please check your "
                                              "entry.")
                                   .arg(row, line.Quantity));
        const auto amount = compat::toDouble(line.Amount);
        if (!amount)
            return stopMessage(QStringLiteral("Line %1: the amount \"%2\" is not a number. Please check your entry.")
                                   .arg(row, line.Amount));
        // What the windows refuse at entry is refused here too, in their words: a save never stores a line
        // that no window could have made.
        std::optional<QString> refused = quantityProblem(line.Quantity);
        if (!refused)
            refused = amountProblem(line.Amount);
        if (!refused && !codes.found(*department, line.Code.trimmed()))
            refused = QStringLiteral("Item Code does not exist.");
        if (refused)
            return stopMessage(QStringLiteral("Line %1: ").arg(row) + *refused);
        out.append({i, *department, *quantity, *amount});
    }
    return out;
}

// One save in progress: the input, the transaction's values and what the window will learn.
class SaveRun {
public:
    SaveRun(db::Connection& c, Zembrak::clsDrug& drug, const ChargeSaveInput& in)
        : m_c(c), m_drug(drug), m_in(in), m_policy(policyOf(in.window)), m_lines(in.lines) {}

    // What the writes need that is read, not drawn: the server's moment and each line's form type (an
    // exam's chooses its result window, any other line has none). Read before the transaction.
    void readAhead(const QList<PreparedLine>& lines) {
        m_now = modMain::GetServerDate(m_c);
        // An exam charged on several lines is looked up once.
        QHash<QString, QString> formtypes;
        for (const PreparedLine& line : lines) {
            const QString code = m_in.lines[line.index].Code.trimmed();
            if (line.department.RevenueID == kSection && !formtypes.contains(code))
                formtypes.insert(code, lookUpFormtype(m_c, code));
            m_formtypes.append(line.department.RevenueID == kSection ? formtypes.value(code) : QString());
        }
    }

    // Inside the transaction. On the server, the rows are written first, under numbers of the save's own
    // that no counter gives (see provisionalChargeSlip); the stock is lowered after them; the numbers are
    // drawn last and set into the rows written, and what carries them in its text (the nurse files, the
    // audit rows, the user-update row) is written with them. A counter's row, like a stock item's, is held
    // from its first write to the commit: so only for those last few statements, and a second workstation
    // saves while this one writes its rows. A write of the embedded engine takes the whole file from the
    // transaction's start to its commit, so nothing is gained there by drawing late: the numbers are drawn
    // first and the rows written under them at once. The rows of one kind go in together, in the lines'
    // order.
    void run(const QList<PreparedLine>& lines) {
        refuseClosedAdmission();
        if (m_in.CashBasis)
            checkPaidLinesWaiting(lines);
        const int count = int(lines.size());
        const bool drawLast = m_c.dialect().engine() != db::Engine::Sqlite;
        QString provisionalSlip;
        QStringList provisionalRequests;
        if (drawLast) {
            provisionalSlip = m_in.CashBasis ? m_in.CashOrNum : provisionalChargeSlip();
            provisionalRequests = provisionalRequestNumbers(count);
            m_slip = provisionalSlip;
            m_requests = provisionalRequests;
        } else {
            drawNumbers(count);
        }
        const int billed = writeRows(lines);
        QList<modMain::StockCardPost> posts;
        for (const PreparedLine& line : lines) {
            if (isStockLine(line.department.RevenueID))
                posts.append(stockCardPost(line));
        }
        modMain::PostStockCards(m_drug, posts, m_now, m_in.EmployeeCode);
        if (drawLast) {
            drawNumbers(count);
            renumber(provisionalSlip, provisionalRequests, billed, int(posts.size()));
        }
        writeNumbered(lines);
        const QString key = m_policy.userUpdateKeyIsChargeSlip ? m_slip : m_in.PatientNumber.trimmed();
        modGlobals::LogUserUpdate(m_c, m_in.User, kSection, m_policy.userUpdateAction + key);
    }

    ChargeSaveResult result() const {
        ChargeSaveResult r;
        r.ChargesSaved = true;
        r.ChargeSlipNumber = m_slip;
        r.lines = m_lines;
        r.RequestNumbers = m_requests;
        r.message = {m_policy.savedMessage + m_slip, QStringLiteral("Message"), forms::Icon::None, {}};
        return r;
    }

    // What the window keeps of a save whose COMMIT went unanswered.
    UnconfirmedSave unconfirmed(const QList<PreparedLine>& lines) const {
        UnconfirmedSave u;
        u.ChargeSlipNumber = m_slip;
        u.IdNum = m_in.header.txtIdNum.trimmed();
        u.RequestNumbers = m_requests;
        for (const PreparedLine& line : lines)
            u.ItemIDs << m_in.lines[line.index].Code.trimmed();
        u.savedLines = m_lines;
        u.givenLines = m_in.lines;
        u.savedMessage = m_policy.savedMessage + m_slip;
        return u;
    }

private:
    // The in-patient window was opened past the gate of the in-patient list (or of a nurse request), the
    // out-patient window past Charge Entry's, the receivable window past the late-charge gate, but each may
    // stay open while billing closes the bill (or, for an admission, credit places the account under cash
    // basis or the section clears the patient for discharge; for late charges, credit closes the account to
    // them): the admission or visit is tested again as it stands now, before anything is drawn or written,
    // and refused in the gate's words. A request paid by receipt passes no gate, on a patient held under
    // cash basis too.
    void refuseClosedAdmission() {
        if (m_in.CashBasis)
            return;
        const QString idNum = m_in.header.txtIdNum.trimmed();
        chargegates::Refusal refused = chargegates::Refusal::None;
        // The row is held before the gate is read: a clearing, a bill closed or an account closed to late
        // charges at another workstation either waits for this save's commit or is committed, and read,
        // before the gate.
        switch (m_in.window) {
        case ChargeWindow::InPatient:
            chargegates::holdAdmission(m_c, idNum);
            refused = chargegates::check(m_c, idNum);
            break;
        case ChargeWindow::OutPatient:
            chargegates::holdVisit(m_c, idNum);
            refused = chargegates::visitRefusal(m_c, idNum);
            break;
        case ChargeWindow::ReceivableInPatient:
        case ChargeWindow::ReceivableOutPatient:
            // The flag's row, by the form of the number as the gate reads it.
            if (chargegates::flagWithAdmissions(idNum))
                chargegates::holdAdmission(m_c, idNum);
            else
                chargegates::holdVisit(m_c, idNum);
            refused = chargegates::lateChargeRefusal(m_c, idNum);
            break;
        }
        if (refused == chargegates::Refusal::None)
            return;
        const chargegates::RefusalMessage m = chargegates::refusalMessage(refused);
        throw SaveStopped{{m.text, m.title, m.icon, {}}};
    }

    db::Recordset send(const QString& procedure, const QVariantList& values) {
        return m_c.call(procedure, texts(values));
    }

    // A cash-basis save requests the paid lines of its receipt that were waiting when its window read them,
    // and only those: the receipt paid for them, so they are billed nowhere. With the receipt's lines locked,
    // each line must be one of its waiting paid lines, of the same item, with no more quantity and no more
    // amount than was paid, each paid line taken once. A line of an item the receipt holds whose paid lines
    // are all requested since (at another workstation, or by an earlier save of this window) or revoked since
    // stops the save with that said; any other line the receipt did not pay for (typed into the window) stops
    // it too. Either way the save rolls back.
    void checkPaidLinesWaiting(const QList<PreparedLine>& lines) {
        struct Paid {
            double quantity;
            double amount;
        };
        const QString receipt = m_in.CashOrNum.trimmed();
        QHash<QString, bool> held; // by item: whether a line of it is paid and not revoked
        const db::Recordset locked = m_c.open(savequeries::ReceiptLinesLocked.sql, {receipt});
        for (const QVariantList& row : locked.rows()) {
            bool& paid = held[row.value(0).toString().trimmed().toUpper()];
            paid = paid || row.value(1).toString().trimmed() != u"R";
        }
        QHash<QString, QList<Paid>> waiting;
        const db::Recordset left = m_c.call(requestwindowqueries::kGetCashExam, {receipt});
        for (const QVariantList& row : left.rows())
            waiting[row.value(0).toString().trimmed().toUpper()].append(
                {row.value(2).toDouble(), money::roundCent(row.value(3).toDouble())});
        for (const PreparedLine& p : lines) {
            const QString itemId = m_in.lines[p.index].Code.trimmed();
            const QString item = itemId.toUpper();
            if (held.contains(item) && !waiting.contains(item))
                throw SaveStopped{
                    stopMessage(QStringLiteral("Line %1: the paid line %2 of receipt %3 was %4 after this "
                                               "window was opened. Nothing was saved.")
                                    .arg(p.index + 1)
                                    .arg(itemId, receipt,
                                         held.value(item) ? QStringLiteral("requested") : QStringLiteral("revoked")))};
            QList<Paid>& paid = waiting[item];
            const auto covering = std::find_if(paid.begin(), paid.end(), [&](const Paid& l) {
                return p.quantity <= l.quantity && money::roundCent(p.amount) <= l.amount;
            });
            if (covering == paid.end())
                throw SaveStopped{
                    stopMessage(QStringLiteral("Line %1: receipt %2 did not pay for %3 with quantity %4 "
                                               "and amount %5. A cash-basis request takes only the "
                                               "lines its receipt paid for. Nothing was saved.")
                                    .arg(p.index + 1)
                                    .arg(receipt, itemId, QString::number(p.quantity), money::grouped(p.amount)))};
            paid.erase(covering);
        }
    }

    // The save's numbers. The tax-authority number has a counter of its own; the plain charge slip and
    // the request numbers (one per line, those one draw per line would give) are drawn from theirs in one
    // statement. A cash-basis request keeps its receipt.
    void drawNumbers(int count) {
        const bool taxSlip = !m_in.CashBasis && m_in.isForBIR && m_policy.taxAuthorityNumbering;
        if (taxSlip)
            m_slip = drawTaxAuthoritySlip();
        const SaveNumbers drawn = drawSaveNumbers(m_c, !m_in.CashBasis && !taxSlip, count);
        m_slip = m_in.CashBasis ? m_in.CashOrNum : taxSlip ? m_slip : drawn.chargeSlip;
        m_requests = drawn.requests;
    }

    QString drawTaxAuthoritySlip() {
        const auto n = modGlobals::GenerateChargeSlipNo(m_c, kSection, chargeSlipKind(m_in.header.txtIdNum));
        if (!n)
            throw SaveStopped{stopMessage(QStringLiteral("No charge-slip number could be drawn: the charge-slip "
                                                         "set-up has no row for the department. Nothing was saved."),
                                          forms::Icon::Critical)};
        return *n;
    }

    // The nurse request number a line's records carry.
    QString nurseRequestNumber(int gridRow, const QString& request) const {
        if (m_in.CashBasis)
            return QString();
        if (m_in.NurseCommnunication)
            return gridRow < m_in.NurseRequestNumbers.size() ? m_in.NurseRequestNumbers[gridRow] : QString();
        return request;
    }

    // The lines' request rows (and log-book rows) and their bill lines, under the save's provisional
    // numbers. How many bill lines were written.
    int writeRows(const QList<PreparedLine>& lines) {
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
                             line.Type == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N"), QString(), 0,
                             h.txtDoctor});

            if (m_in.CashBasis)
                continue;
            if (department == kSection)
                bills.append({m_policy.PatientTypeCode, h.txtIdNum, compat::toHospitalText(m_now), m_slip, itemId,
                              p.amount, kSection, m_in.User, p.quantity, QString(), m_policy.billLineKind(department),
                              h.txtRoom.trimmed(), m_in.BillLineMarkups.value(p.index, m_in.MarkupPercent),
                              h.txtDoctorID, h.txtDoctor});
            else if (department == kFee)
                bills.append({m_policy.PatientTypeCode, h.txtIdNum, compat::toHospitalText(m_now), m_slip, itemId,
                              p.amount, kFee, m_in.User, p.quantity, QString(), m_policy.billLineKind(department),
                              h.txtRoom.trimmed()});
        }
        callForEach(savequeries::kAddRequest, requests);
        callForEach(savequeries::kAddBill, bills);
        return int(bills.size());
    }

    // A medicine's or supply's stock-card row, which lowers its stock, under the save's provisional slip.
    modMain::StockCardPost stockCardPost(const PreparedLine& p) const {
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

    // The rows written under the provisional numbers take the numbers drawn. Each statement must find
    // exactly the rows this save wrote, or the save fails and rolls back.
    void renumber(const QString& provisionalSlip, const QStringList& provisionalRequests, int billed, int posted) {
        const qint64 provisionalFirst = provisionalRequests.first().toLongLong();
        const qint64 provisionalLast = provisionalRequests.last().toLongLong();
        const qint64 first = m_requests.first().toLongLong();
        const qint64 last = m_requests.last().toLongLong();
        const qint64 by = provisionalFirst - first;
        const int count = int(m_requests.size());
        // Without a nurse request or a receipt, a request row's nurse request number is its own number.
        const bool ownNurseNumbers = !m_in.CashBasis && !m_in.NurseCommnunication;
        expectRows(savequeries::RequestsNumbered.name, count,
                   ownNurseNumbers ? m_c.execute(savequeries::RequestsAndNurseNumbersNumbered.sql,
                                                 {by, m_slip, by, provisionalFirst, provisionalLast})
                                   : m_c.execute(savequeries::RequestsNumbered.sql,
                                                 {by, m_slip, provisionalFirst, provisionalLast}));
        // The log book keeps one row per request number: a number drawn again replaces the row it left.
        m_c.execute(savequeries::LogBookCleared.sql, {first, last});
        expectRows(savequeries::LogBookNumbered.name, count,
                   m_c.execute(savequeries::LogBookNumbered.sql, {by, m_slip, provisionalFirst, provisionalLast}));
        if (m_slip == provisionalSlip)
            return;
        if (billed > 0)
            expectRows(savequeries::BillLinesNumbered.name, billed,
                       m_c.execute(savequeries::BillLinesNumbered.sql, {m_slip, provisionalSlip}));
        if (posted > 0)
            expectRows(savequeries::StockCardNumbered.name, posted,
                       m_c.execute(savequeries::StockCardNumbered.sql, {m_slip, provisionalSlip}));
    }

    static void expectRows(const QString& what, int expected, qint64 found) {
        if (found != expected)
            throw db::DbError(
                QStringLiteral("The save's %1 found %2 rows, not the %3 it wrote.").arg(what).arg(found).arg(expected));
    }

    // What the lines write with the numbers drawn: the nurse files and their audit rows.
    void writeNumbered(const QList<PreparedLine>& lines) {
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
                logBook.append({h.txtHospNum, m_in.PatientNumber, itemId, line.Description.trimmed(), p.amount,
                                m_in.User, m_in.User, m_slip, kSection, m_policy.PatientTypeCode, request, p.quantity,
                                QString()});
            audits.append({kSection, m_in.User,
                           QStringLiteral("Save Charges for Patient: ") + h.txtLname + u',' + h.txtFname +
                               QStringLiteral(" ( ") + m_slip + QStringLiteral(" - ") + itemId +
                               QStringLiteral(" ) ")});
        }
        callForEach(savequeries::kAddLogBook, logBook);
        callForEach(savequeries::kAudit, audits);
    }

    // A nurse request charged from the communications: its communication-file and log-book rows are
    // marked processed. A nurse request that was charged or revoked since the window read it is not charged
    // again: the save stops and rolls back.
    void markNurseRequestProcessed(int gridRow, const ChargeLine& line, const QString& itemId,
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
        db::Recordset book = send(savequeries::kCheckLogBook, {QStringLiteral("0"), m_policy.PatientTypeCode,
                                                               h.txtIdNum, kSection, itemId, nurseNumber});
        if (!book.eof()) {
            book.setValue(QStringLiteral("referencenum"), m_slip);
            book.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
            book.setValue(QStringLiteral("processby"), m_in.User);
            book.setValue(QStringLiteral("processdate"), compat::toIso(m_now));
            book.update();
        }
    }

    // Any other request: a new log-book row for the section's own line.
    bool newLogBookRow(const ChargeLine& line) const {
        return line.Dept == kSection &&
               (m_policy.newLogBookRowForCashBasis || (!m_in.CashBasis && !m_in.NurseCommnunication));
    }

    // A procedure called for each value list, the values as the save sends them (texts).
    void callForEach(const QString& procedure, const QList<QVariantList>& calls) {
        QList<QVariantList> sent;
        sent.reserve(calls.size());
        for (const QVariantList& values : calls)
            sent.append(texts(values));
        db::callForEach(m_c, procedure, sent);
    }

    db::Connection& m_c;
    Zembrak::clsDrug& m_drug;
    const ChargeSaveInput& m_in;
    const ChargeSavePolicy& m_policy;
    QList<ChargeLine> m_lines;
    QDateTime m_now;
    QStringList m_formtypes; // per line to charge
    QString m_slip;
    QStringList m_requests;
};

ChargeSaveResult unchanged(const ChargeSaveInput& in, const ChargeMessage& message) {
    ChargeSaveResult r;
    r.ChargeSlipNumber = in.ChargeSlipNumber;
    r.lines = in.lines;
    r.message = message;
    r.unconfirmed = in.unconfirmed;
    return r;
}

ChargeMessage failureMessage(const std::exception& e) {
    if (const auto* lost = dynamic_cast<const db::DbError*>(&e); lost && lost->connectionLost())
        return {QStringLiteral("The connection to the hospital database was lost during the save. The database undid "
                               "the whole save: nothing of it was kept and no number was used. The lines are still "
                               "in the window: save them again.") +
                    (lost->message().contains(QStringLiteral("does not answer yet"))
                         ? QStringLiteral(" The database does not answer yet; wait a moment before saving.")
                         : QString()),
                QStringLiteral("Message"), forms::Icon::Critical, lost->message().section(u'\n', 1)};
    // What stood in the save's way, when the database named it: another workstation's work, a full disk.
    if (const auto* refused = dynamic_cast<const db::DbError*>(&e)) {
        if (const db::CauseWords words = db::wordsFor(db::causeOf(refused->message())); !words.what.isEmpty())
            return {QStringLiteral("The charges could not be saved, and nothing of this save was kept. ") + words.what +
                        u' ' + words.advice + QStringLiteral(" The lines are still in the window: save them again."),
                    QStringLiteral("Message"), forms::Icon::Critical, refused->message()};
    }
    return {QStringLiteral("The charges could not be saved, and nothing of this save was kept. The lines are still "
                           "in the window: try again, and if it keeps failing, call the system administrator."),
            QStringLiteral("Message"), forms::Icon::Critical, QString::fromLocal8Bit(e.what())};
}

// Looks for a save whose COMMIT went unanswered: how many of its lines the database holds under its
// charge slip, request numbers, patient and items. Throws db::DbError while the database cannot be asked.
int linesKept(db::Connection& c, const UnconfirmedSave& u) {
    const db::Recordset rs = c.open(savequeries::SavedUnderSlip.sql, {u.ChargeSlipNumber});
    int kept = 0;
    for (const QVariantList& row : rs.rows()) {
        const int i = int(u.RequestNumbers.indexOf(row.value(0).toString()));
        if (i >= 0 && row.value(1).toString().trimmed() == u.IdNum && row.value(2).toString().trimmed() == u.ItemIDs[i])
            ++kept;
    }
    return kept;
}

ChargeMessage unknownMessage(const UnconfirmedSave& u, const QString& details) {
    return {QStringLiteral("The connection to the hospital database was lost as the save was being committed, and the "
                           "database does not answer yet: whether the lines were saved under charge slip %1 cannot "
                           "be told. The lines are still in the window. Press Save again once the database answers: "
                           "the save is looked for first, and the lines are saved only if it is not there.")
                .arg(u.ChargeSlipNumber),
            QStringLiteral("Message"), forms::Icon::Critical, details};
}

// What the window learns of a save whose COMMIT went unanswered, once the database has been asked.
// `again`: the save is an earlier one, found by the window's next Save.
std::optional<ChargeSaveResult> settled(db::Connection& c, const ChargeSaveInput& in, const UnconfirmedSave& u,
                                        const QString& details, bool again) {
    int kept = 0;
    try {
        kept = linesKept(c, u);
    } catch (const db::DbError& e) {
        ChargeSaveResult r = unchanged(in, unknownMessage(u, details + u'\n' + e.message()));
        r.unconfirmed = u;
        return r;
    }
    if (kept == u.RequestNumbers.size()) {
        ChargeSaveResult r;
        r.ChargesSaved = true;
        r.ChargeSlipNumber = u.ChargeSlipNumber;
        r.lines = u.savedLines;
        r.RequestNumbers = u.RequestNumbers;
        QString text = u.savedMessage + QStringLiteral("\n\n");
        text += again ? QStringLiteral("These lines had been saved when the connection to the hospital database was "
                                       "lost; they were not saved again.")
                      : QStringLiteral("The connection to the hospital database was lost as the save was being "
                                       "committed; the database, asked again, holds every line of it.");
        if (again && in.lines != u.givenLines)
            text += QStringLiteral(" The changes made to the lines after that save were not saved: enter them in a new "
                                   "request.");
        r.message = {text, QStringLiteral("Message"), forms::Icon::Information, {}};
        return r;
    }
    if (kept > 0)
        return unchanged(in,
                         {QStringLiteral("The hospital database holds only %1 of the %2 lines saved under charge slip "
                                         "%3 when the connection was lost. Nothing more was saved: call the "
                                         "system administrator before saving these lines again.")
                              .arg(kept)
                              .arg(u.RequestNumbers.size())
                              .arg(u.ChargeSlipNumber),
                          QStringLiteral("Message"), forms::Icon::Critical, details});
    if (again)
        return std::nullopt; // not kept: the lines are saved now
    ChargeSaveResult r = unchanged(
        in, {QStringLiteral("The connection to the hospital database was lost as the save was being committed. The "
                            "database, asked again, holds nothing of it: nothing was kept and no number was used. The "
                            "lines are still in the window: save them again."),
             QStringLiteral("Message"), forms::Icon::Critical, details});
    r.unconfirmed.reset();
    return r;
}

} // namespace

EarlierSaveOutcome settleEarlierSave(db::Connection& c, const UnconfirmedSave& u, const QString& request) {
    int kept = 0;
    try {
        kept = linesKept(c, u);
    } catch (const db::DbError& e) {
        return {false,
                {QStringLiteral("The connection to the hospital database was lost as the lines of %1 were being "
                                "saved under charge slip %2, and the database does not answer yet: whether they "
                                "were saved cannot be told. It is looked for again at the next Save, before anything "
                                "else is saved.")
                     .arg(request, u.ChargeSlipNumber),
                 QStringLiteral("Message"), forms::Icon::Critical, e.message()}};
    }
    if (kept > 0 && kept < u.RequestNumbers.size())
        return {true,
                {QStringLiteral("The hospital database holds only %1 of the %2 lines of %3 saved under charge slip "
                                "%4 when the connection was lost. Call the system administrator before saving "
                                "those lines again.")
                     .arg(kept)
                     .arg(u.RequestNumbers.size())
                     .arg(request, u.ChargeSlipNumber),
                 QStringLiteral("Message"),
                 forms::Icon::Critical,
                 {}}};
    QString text = QStringLiteral("The save of the lines of %1 under charge slip %2, whose outcome could not be told "
                                  "when the connection to the hospital database was lost, ")
                       .arg(request, u.ChargeSlipNumber);
    if (kept > 0)
        return {true,
                {text + QStringLiteral("was kept: the database holds every line of it."),
                 QStringLiteral("Message"),
                 forms::Icon::Information,
                 {}}};
    text += QStringLiteral("was not kept: nothing of it was saved and no number was used. Enter those lines again in "
                           "a new request for %1.")
                .arg(request);
    return {true, {text, QStringLiteral("Message"), forms::Icon::Critical, {}}};
}

QString ChargeSavePolicy::requestLineFlag(const QString& department) const {
    if (department == kSection)
        return QStringLiteral("0");
    return ownKindDepartments.contains(department) ? QString() : QStringLiteral("1");
}

QString ChargeSavePolicy::billLineKind(const QString& department) const {
    return department == kSection || ownKindDepartments.contains(department) ? QStringLiteral("D")
                                                                             : QStringLiteral("P");
}

namespace {

// Late charges keep the records of the patient's own kind (line flags, bill kinds, stock-card number), but
// log and confirm as the in-patient save does, by the patient's number, and always under the plain
// charge-slip counter.
ChargeSavePolicy lateCharges(ChargeSavePolicy kind, const ChargeSavePolicy& inPatient) {
    kind.userUpdateAction = inPatient.userUpdateAction;
    kind.userUpdateKeyIsChargeSlip = inPatient.userUpdateKeyIsChargeSlip;
    kind.savedMessage = inPatient.savedMessage;
    kind.taxAuthorityNumbering = false;
    return kind;
}

} // namespace

const ChargeSavePolicy& policyOf(ChargeWindow window) {
    static const ChargeSavePolicy inPatient{QStringLiteral("I"),
                                            {QStringLiteral("OX")},
                                            true,
                                            true,
                                            true,
                                            QStringLiteral("IPD SAVE REQUEST "),
                                            false,
                                            QStringLiteral("Data Successfully Saved! ChargesLip No.:  "),
                                            true};
    static const ChargeSavePolicy outPatient{QStringLiteral("O"),
                                             {QStringLiteral("RU"), QStringLiteral("RN")},
                                             false,
                                             false,
                                             false,
                                             QStringLiteral("SAVE OPD CHARGES "),
                                             true,
                                             QStringLiteral("Data Successfully Saved! ChargeSlip No. : "),
                                             true};
    static const ChargeSavePolicy receivableInPatient = lateCharges(inPatient, inPatient);
    static const ChargeSavePolicy receivableOutPatient = lateCharges(outPatient, inPatient);
    switch (window) {
    case ChargeWindow::InPatient:
        return inPatient;
    case ChargeWindow::OutPatient:
        return outPatient;
    case ChargeWindow::ReceivableInPatient:
        return receivableInPatient;
    case ChargeWindow::ReceivableOutPatient:
        return receivableOutPatient;
    }
    return inPatient;
}

ChargeSaveResult SaveCharges(db::Connection& connection, Zembrak::clsDrug& drug, const ChargeSaveInput& given) {
    ChargeSaveInput input = given;
    try {
        // An earlier save whose outcome was not known: found kept, it is the answer; else it is forgotten.
        if (input.unconfirmed) {
            if (auto earlier = settled(connection, input, *input.unconfirmed, {}, true))
                return *earlier;
            input.unconfirmed.reset();
        }
        const auto prepared = prepare(connection, input);
        if (const auto* stop = std::get_if<ChargeMessage>(&prepared))
            return unchanged(input, *stop);
        const auto& lines = std::get<QList<PreparedLine>>(prepared);
        // The stock card must be written inside this save's transaction. A medicine or supply paid under a
        // receipt is dispensed as a charged one is: it leaves the stock (the receipt only spares the bill).
        const bool posts = std::any_of(lines.begin(), lines.end(), [](const PreparedLine& p) {
            return isStockLine(p.department.RevenueID);
        });
        if (posts && drug.connection.get() != &connection)
            return unchanged(input, stopMessage(QStringLiteral("The medicines and supplies cannot be posted to the "
                                                               "stock card: the drug component is not connected to "
                                                               "this database. Nothing was saved."),
                                                forms::Icon::Critical));
        SaveRun run(connection, drug, input);
        run.readAhead(lines);
        try {
            db::Transaction tx(connection);
            // Any failure rolls the whole save back: the procedures need no savepoint of their own.
            const db::ProceduresJoinTransaction joined(connection);
            // A window stays open while its user works: the right it was opened under may have been taken
            // away since, and is asked again with the save.
            if (input.command && !commands::holds(connection, input.EmployeeCode, *input.command)) {
                const commands::Refusal refusal = commands::rightOf(*input.command).refusal;
                throw SaveStopped{
                    {commands::refusalText(refusal),
                     QString(),
                     refusal == commands::Refusal::Unauthorized ? forms::Icon::None : forms::Icon::Critical,
                     {}}};
            }
            run.run(lines);
            tx.commit();
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbError::Kind::CommitUnknown)
                throw;
            return *settled(connection, input, run.unconfirmed(lines), e.message(), false);
        }
        return run.result();
    } catch (const SaveStopped& stopped) {
        return unchanged(input, stopped.message);
    } catch (const std::exception& e) {
        return unchanged(input, failureMessage(e));
    }
}

} // namespace charging
