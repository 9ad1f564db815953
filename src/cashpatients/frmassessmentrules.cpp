/*
 * The grid rules behind the cash assessment window, kept free of widgets: how a line's cells turn
 * into and out of text, where the cursor goes next, how a line's amount is worked out, how an exam
 * is priced for a patient, the checks run before a save, and the values a save, slip and audit row
 * receive. A line is an array of column strings. PricedItem holds the department and code the line
 * was last looked up under, and the checks compare it with the current cells. Amount is always
 * derived again by reprice, from ownAmount times raiseFactor under the surcharge and mark-up in
 * force.
 */
#include "cashpatients/frmassessmentrules.h"

#include "charging/pricingrules.h"
#include "charging/requestrules.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

namespace assessment {

namespace {

// The department whose lines are exams; the holiday rate touches only these lines.
const QString kSection = QStringLiteral("PA");
// The department of doctor's fees: their amount is typed, they need no quantity, and they take the
// fixed fee mark-up.
const QString kFee = QStringLiteral("MD");
// The mark-up list raises a doctor's fee by this percent, whatever percent was picked.
constexpr double kFeeMarkup = 30;

// A cell of spaces counts as empty here, so it neither prices a line nor fails a check.
bool hasText(const QString& cell) {
    return !cell.trimmed().isEmpty();
}

double cents(double value) {
    return money::roundCent(value);
}

// The room class letter "A" to "G" picks its rate; any other letter leaves the price as it was.
double classRate(const suite::KLVExamRecord& exam, const QString& roomClass, double current) {
    const QString letter = roomClass.trimmed();
    // The letter is trimmed first. For example, " C" picks the C rate, while "H" or "AB" leave the
    // current price unchanged.
    if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'G')
        return current;
    return cents(*exam.byLetter(letter));
}

bool isOutPatient(const QString& idNum) {
    // An id number ending in B is priced as an out-patient, for example "310207B".
    return idNum.endsWith(u'B');
}

bool isFee(const AssessmentLine& line) {
    return line[Department] == kFee;
}

// A refusal made here puts the focus nowhere and shows an information icon unless told otherwise.
Refusal refusal(const QString& text, const QString& title = {}, forms::Icon icon = forms::Icon::Information) {
    return {{text, title, icon}, Focus::None};
}

} // namespace

AssessmentLine AssessmentLine::fromCells(const QStringList& texts) {
    // Texts past kColumns are dropped; with fewer texts the remaining cells stay as a new line has
    // them.
    AssessmentLine line;
    for (int c = 0; c < kColumns && c < texts.size(); ++c)
        line[c] = texts[c];
    return line;
}

QStringList AssessmentLine::toCells() const {
    return QStringList(cells.begin(), cells.end());
}

QStringList headers() {
    return {QString(),
            QStringLiteral("Department"),
            QStringLiteral("Code"),
            QStringLiteral("Particular"),
            QStringLiteral("Type"),
            QStringLiteral("Price"),
            QStringLiteral("Quantity"),
            QStringLiteral("Amount"),
            QStringLiteral("With Items"),
            QString(),
            QString(),
            QString(),
            QStringLiteral("Inventory Code"),
            QStringLiteral("RoutinePrice"),
            QString(),
            QString()};
}

QVector<int> widthsTwips() {
    // All columns from With Items on have zero width, so they hold state without being seen.
    return {200, 1200, 800, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0};
}

ColumnTables initialTables() {
    ColumnTables t{QVector<bool>(kColumns, false), QVector<bool>(kColumns, false), QVector<int>(kColumns, 0)};
    // Column 0 and every derived or bookkeeping column start locked. Only Code opens a look-up,
    // and four columns get a key filter.
    for (int c : {0, int(Particular), int(Price), int(Amount), int(WithItems), int(OpenAmount), int(SearchInventory),
                  int(LocationID), int(InventoryCode), int(RoutinePrice), int(TypedAmount), int(PricedItem)})
        t.locked[c] = true;
    t.lookup[Code] = true;
    t.keyFilter[Department] = 1;
    t.keyFilter[Code] = 1;
    t.keyFilter[Quantity] = 2;
    t.keyFilter[Price] = 3;
    return t;
}

NextCell nextCell(const AssessmentLine& line, int row, int col, int lastRow, QVector<bool>& locked) {
    // The Amount column opens for a line whose amount is typed; another line's amount is worked out.
    const auto open = [&](int c) {
        return c >= 0 && c < locked.size() && !locked[c] && (c != Amount || takesTypedAmount(line));
    };
    // Unlocking writes into the caller's table, so Amount stays open for the lines visited after
    // this one.
    if (line[OpenAmount] == u"Y")
        locked[Amount] = false;
    int next = -1;
    if (line[Department] != kFee) {
        for (int c = col + 1; c < kColumns && next < 0; ++c) {
            if (open(c))
                next = c;
        }
    } else {
        // A doctor's fee is typed into its amount: from the department or the code the cursor lands there.
        locked[Amount] = false;
        // The scan starts four columns past the current one, and the cursor takes the column after
        // the first open one it finds.
        for (int c = col + 4; c < kColumns; ++c) {
            if (open(c)) {
                if (c + 1 < kColumns)
                    next = c + 1;
                break;
            }
        }
    }
    if (next >= 0)
        return {row, next, false};
    // With no open column left on the row, the cursor wraps to the first open column of the next
    // row. The flag tells the caller the row was the last.
    int first = 1;
    while (first < kColumns - 1 && !open(first))
        ++first;
    return {row + 1, first, row >= lastRow};
}

bool takesTypedAmount(const AssessmentLine& line) {
    // Open-amount exams and doctor's fees are the lines whose amount is typed rather than worked
    // out.
    return line[OpenAmount] == u"Y" || isFee(line);
}

QString pricedItem(const AssessmentLine& line) {
    // For example, department "PA" and code "PA004" give "PA PA004". A line whose PricedItem
    // differs has had its code or department retyped since its look-up.
    return line[Department].trimmed() + u' ' + line[Code].trimmed();
}

void clearItem(AssessmentLine& line) {
    // Department, Code, Type, Quantity and RoutinePrice stay, so the user can retype only the
    // code.
    for (int col : {int(Particular), int(Price), int(Amount), int(TypedAmount), int(PricedItem)})
        line[col].clear();
}

double cellValue(const QString& cell) {
    // Text that is not a number counts as 0.
    return compat::toDouble(cell.trimmed()).value_or(0.0);
}

QString cellMoney(double value) {
    return money::plain(cents(value));
}

// A typed amount wins. Otherwise quantity times price is used, with an empty quantity counting as
// 1: quantity "2" and price "350" give 700.00. With neither a typed amount nor a price, the amount
// is left alone.
std::optional<double> ownAmount(const AssessmentLine& line) {
    if (hasText(line[TypedAmount]))
        return cents(cellValue(line[TypedAmount]));
    if (hasText(line[Price]))
        return cents((hasText(line[Quantity]) ? cellValue(line[Quantity]) : 1.0) * cellValue(line[Price]));
    return std::nullopt;
}

double raiseFactor(const AssessmentLine& line, const Raises& raises) {
    // The surcharge and the mark-up compound. Surcharge 30 with mark-up 10 gives 1.3 × 1.1 = 1.43;
    // on a doctor's fee the same raises give 1.3 × 1.3 = 1.69.
    double factor = 1.0 + raises.surcharge / 100.0;
    if (raises.markup)
        factor *= 1.0 + (isFee(line) ? kFeeMarkup : *raises.markup) / 100.0;
    return factor;
}

void reprice(AssessmentLine& line, const Raises& raises) {
    if (const auto own = ownAmount(line)) {
        line[Amount] = cellMoney(*own * raiseFactor(line, raises));
        // Type is recomputed only when the amount is, so a line with nothing to price keeps its
        // type.
        line[Type] = charging::typeUnderStatBox(raises.statBox, line[Type]);
    }
}

bool repriceTyped(AssessmentLines& lines, const Raises& raises) {
    bool changed = false;
    for (AssessmentLine& line : lines) {
        // A line whose typed quantity or amount Save would refuse is left as shown. The return
        // value tells the caller whether any amount changed and needs the user's attention.
        if (typedQuantityProblem(line[Quantity]) || (takesTypedAmount(line) && typedAmountProblem(line[TypedAmount])))
            continue;
        const QString shown = line[Amount];
        reprice(line, raises);
        changed = changed || line[Amount] != shown;
    }
    return changed;
}

QString repricedMessage(const QString& total) {
    return QStringLiteral("A quantity or an amount was typed without Enter: its line is priced for it now, and the "
                          "Total Amount is %1. Nothing was saved; check the lines, then save again.")
        .arg(total);
}

double gross(const AssessmentLines& lines) {
    // The amounts are summed as shown and rounded once at the end.
    double total = 0;
    for (const AssessmentLine& line : lines)
        total += cellValue(line[Amount]);
    return cents(total);
}

double examPrice(const suite::KLVExamRecord& exam, const AssessmentPatient& p, const HospitalSettings& s,
                 const RateQuestions& ask) {
    const bool outPatient = isOutPatient(p.idNum);
    const QString trimmedId = p.idNum.trimmed();
    double price = 0;
    // One client name takes its own branch. A numeric id is priced by the patient's station or
    // room class; any other id gets a price only when ER rates are allowed, and otherwise stays 0.
    if (s.ClientName == u"ZAQ") {
        if (compat::isNumeric(p.idNum)) {
            static const QStringList intensive{QStringLiteral("ICU"), QStringLiteral("NUR"), QStringLiteral("PICU")};
            price = intensive.contains(p.patientStation) ? cents(exam.RateE) : classRate(exam, p.roomClass, price);
        } else if (s.isAllowERRate) {
            if (ask.erVisit(trimmedId))
                price = cents(ask.erRate(exam.ResultCode));
            else
                price = cents(ask.chargePlan(p.idNum) ? exam.RateH : exam.RateA);
        }
    } else if (s.IsAllowAssessmentRateG) {
        price = cents(exam.RateG);
    } else {
        price = outPatient ? cents(exam.RateA) : classRate(exam, p.roomClass, price);
    }
    // The socialized-pricing settings override the base choice in turn. When both are set, the HMO
    // rule decides.
    if (s.AllowHospitalASocializedPricing)
        price = outPatient ? cents(exam.RateA) : classRate(exam, p.roomClass, price);
    if (s.AllowHMOSocializedPricing) {
        if (outPatient)
            price = ask.erVisit(trimmedId) ? cents(ask.erRate(exam.ResultCode)) : cents(exam.RateA);
        else
            price = ask.inICU(trimmedId) ? cents(ask.icuRate(exam.ResultCode)) : classRate(exam, p.roomClass, price);
    }
    return price;
}

bool IsItemNotInOtherRow(const AssessmentLines& lines, int index, const QString& code) {
    // The row at index is skipped, and an empty code matches any other empty code.
    for (int i = 0; i < lines.size(); ++i) {
        if (i != index && lines[i][Code] == code)
            return false;
    }
    return true;
}

AssessmentLine withType(const AssessmentLine& line, const QString& type) {
    AssessmentLine changed = line;
    changed[Type] = type;
    return changed;
}

std::optional<QString> typeForKey(QChar key) {
    // The key is upper-cased first, so 's' and 'S' both mean STAT.
    const QChar k = key.toUpper();
    if (k == u'S')
        return QStringLiteral("STAT");
    if (k == u'R')
        return QStringLiteral("ROUTINE");
    return std::nullopt;
}

bool applyHolidayRate(AssessmentLine& line, double holidayRate, const Raises& raises) {
    if (line[Department] != kSection || (!hasText(line[Price]) && !hasText(line[Amount])))
        return false;
    // The raise works on the Price cell as it stands. For example, price 350 at rate 20 becomes
    // 420.00 and the line's type is set to ROUTINE.
    const double price = cellValue(line[Price]);
    line[Price] = cellMoney(price + price * holidayRate / 100.0);
    line[Type] = QStringLiteral("ROUTINE");
    reprice(line, raises);
    return true;
}

bool followHolidayRate(AssessmentLine& line, bool holiday, double holidayRate, const Raises& raises) {
    if (line[Department] != kSection || !hasText(line[RoutinePrice]) || line[PricedItem] != pricedItem(line))
        return false;
    // Starting from RoutinePrice means that turning the holiday on and off returns the line to its
    // looked-up price. The result is true only when some cell actually changed.
    const double routine = cellValue(line[RoutinePrice]);
    const AssessmentLine before = line;
    line[Price] = cellMoney(holiday ? routine + routine * holidayRate / 100.0 : routine);
    reprice(line, raises);
    return line.cells != before.cells;
}

double applySurcharge(AssessmentLines& lines, double percent, const QString& type, std::optional<double> markup) {
    for (AssessmentLine& line : lines) {
        // Lines without a shown amount, or with nothing to price, keep their amount and their
        // type.
        if (!hasText(line[Amount]) || !ownAmount(line))
            continue;
        reprice(line, {percent, markup, std::nullopt});
        if (!type.isEmpty())
            line[Type] = type;
    }
    return gross(lines);
}

std::optional<double> timerPercent(bool stat, bool holiday) {
    // Both boxes ticked give 50, one gives 30, and none gives no percent.
    if (stat && holiday)
        return 50;
    if (stat || holiday)
        return 30;
    return std::nullopt;
}

double applyMarkup(AssessmentLines& lines, double percent, double surcharge) {
    // Every line is repriced; a line with nothing to price is left untouched by reprice.
    for (AssessmentLine& line : lines)
        reprice(line, {surcharge, percent, std::nullopt});
    return gross(lines);
}

double removeMarkup(AssessmentLines& lines, double surcharge) {
    for (AssessmentLine& line : lines)
        reprice(line, {surcharge, std::nullopt, std::nullopt});
    return gross(lines);
}

std::optional<Refusal> entryProblem(const QString& txtDoctorID, const QString& txtDoctor, const AssessmentLines& lines) {
    // The doctor is checked before any line. After that, the first line that fails, in grid order,
    // decides the message.
    if (txtDoctor.isEmpty() && txtDoctorID.isEmpty())
        return Refusal{{QStringLiteral("Incomplete Data. Enter requesting doctor."), QStringLiteral("Message"),
                        forms::Icon::Information},
                       Focus::DoctorCode};
    for (const AssessmentLine& line : lines) {
        const bool particular = hasText(line[Particular]);
        const bool code = hasText(line[Code]);
        const bool department = hasText(line[Department]);
        if (particular && !code && !department)
            return refusal(QStringLiteral("Please check your entry for Department Code and Item Code."));
        if (code && !department)
            return refusal(QStringLiteral("Department Code is Missing. Please check your entry."));
        if (department && !code)
            return refusal(QStringLiteral("Item Code is Missing. Please check your entry."));
        // A department with a code that was never found, or was retyped after its look-up, is
        // refused by its code.
        if (department && line[PricedItem] != pricedItem(line))
            return refusal(QStringLiteral("Item Code ") + line[Code].trimmed() +
                           QStringLiteral(" was not found. Please check your entry."));
    }
    return std::nullopt;
}

QString patientName(const QString& last, const QString& first, const QString& middle) {
    return last.trimmed() + QStringLiteral(", ") + first.trimmed() + u' ' + middle.trimmed();
}

std::optional<Refusal> nameProblem(const QString& name) {
    // The name is "," only when the last, first and middle names are all blank; a blank last name
    // alone passes.
    if (name.trimmed() == u",")
        return refusal(QStringLiteral("Please enter the patient's lastname."), QStringLiteral("Assessment"),
                       forms::Icon::Exclamation);
    return std::nullopt;
}

// A receipt's lines are requested whole, as the request windows take them: a quantity is a whole number from
// 1, refused in their words. An empty quantity or 0 is asked for by Save, with the exam's name.
std::optional<QString> typedQuantityProblem(const QString& typed) {
    // An empty quantity or 0 is left to lineProblem's own check, which names the exam.
    if (!hasText(typed) || compat::typedNumber(typed) == 0.0)
        return std::nullopt;
    return charging::quantityProblem(typed);
}

std::optional<QString> typedAmountProblem(const QString& typed) {
    if (!hasText(typed))
        return std::nullopt;
    return charging::amountProblem(typed);
}

std::optional<Refusal> lineProblem(const AssessmentLines& lines) {
    for (const AssessmentLine& line : lines) {
        // Lines without a department are blank rows and are skipped.
        if (line[Department].isEmpty())
            continue;
        if (line[Code].isEmpty())
            return refusal(QStringLiteral("itemid not entered"));
        auto typed = typedQuantityProblem(line[Quantity]);
        if (!typed && takesTypedAmount(line))
            typed = typedAmountProblem(line[TypedAmount]);
        if (typed)
            return refusal(*typed, QStringLiteral("Assessment"), forms::Icon::Exclamation);
        // Every saved line needs an amount above 0. Lines other than doctor's fees also need a
        // quantity above 0.
        if (!(cellValue(line[Amount]) > 0) || (!isFee(line) && !(cellValue(line[Quantity]) > 0)))
            return refusal(QStringLiteral("Please enter the quantity for the exam ") + line[Particular] + u'.',
                           QStringLiteral("Assessment"), forms::Icon::Exclamation);
    }
    return std::nullopt;
}

QList<int> savedLines(const AssessmentLines& lines) {
    // A line is saved when it has a code, and printed when it has a department; entryProblem keeps
    // these two in step before a save.
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i][Code].isEmpty())
            out << i;
    }
    return out;
}

QList<int> printedLines(const AssessmentLines& lines) {
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i][Department].isEmpty())
            out << i;
    }
    return out;
}

QString assessmentNumber(qint64 counter) {
    // For example, counter 3005 gives "PA3005".
    return QStringLiteral("PA") + QString::number(counter);
}

QVariantList recordValues(const AssessmentHeader& h, const AssessmentLine& line, const QString& date,
                          const QString& user, const QString& number) {
    // The fourteen record values in the procedure's order come first, then the slip's unit price.
    // A STAT line is sent as "Y", and any other type as "N".
    return {QStringLiteral(""),
            patientName(h.txtSname, h.txtFname, h.txtMname),
            date,
            line[Department],
            line[Code],
            line[Quantity],
            line[Amount],
            user,
            number,
            h.txtIdNum.trimmed(),
            line[Type] == u"STAT" ? QStringLiteral("Y") : QStringLiteral("N"),
            h.txtDoctorID.trimmed(),
            h.txtHospNum.trimmed(),
            h.txtDoctor,
            slipPrice(line)};
}

double slipPrice(const AssessmentLine& line) {
    // The slip shows the looked-up price before the holiday rate, surcharge or mark-up; the line's
    // amount is what carries those raises.
    return cellValue(line[RoutinePrice]);
}

QVariantList slipValues(const AssessmentLine& line, const QString& user) {
    // The work table keeps numbers: an empty cell (a doctor's fee has no quantity) is 0 there.
    return {line[Department] + line[Code], line[Particular],
            cellValue(line[Quantity]),     slipPrice(line),
            cellValue(line[Amount]),       user};
}

QString saveAuditText(const QString& lastName, const QString& number, const QString& code) {
    // For example, "DELA CRUZ", "PA3005" and "PA004" give "Save Assessment for Patient: DELA CRUZ(
    // PA3005 - PA004 ) ".
    return QStringLiteral("Save Assessment for Patient: ") + lastName + QStringLiteral("( ") + number +
           QStringLiteral(" - ") + code + QStringLiteral(" ) ");
}

QString printAuditText(const QString& lastName, const QString& number) {
    // The print's audit text names the assessment number but no item code.
    return QStringLiteral("Save/Print Assessment for Patient: ") + lastName + QStringLiteral("( ") + number +
           QStringLiteral(" ) ");
}

} // namespace assessment
