#include "cashpatients/frmassessmentrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

#include <QLocale>

namespace assessment {

namespace {

const QString kSection = QStringLiteral("PA");
const QString kFee = QStringLiteral("MD");

bool hasText(const QString& cell) {
    return !cell.trimmed().isEmpty();
}

double cents(double value) {
    return money::roundCent(value);
}

// The room class letter "A" to "G" picks its rate; any other letter leaves the price as it was.
double classRate(const suite::KLVExamRecord& exam, const QString& roomClass, double current) {
    const QString letter = roomClass.trimmed();
    if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'G')
        return current;
    return cents(*exam.byLetter(letter));
}

bool isOutPatient(const QString& idNum) {
    return idNum.endsWith(u'B');
}

// Quantity x price raised by a percent, to the cent.
double raised(const AssessmentLine& line, double percent) {
    const double price = cellValue(line[Price]);
    return cents(cellValue(line[Quantity]) * (price + price * percent / 100.0));
}

Refusal refusal(const QString& text, const QString& title = {}, forms::Icon icon = forms::Icon::Information) {
    return {{text, title, icon}, Focus::None};
}

} // namespace

AssessmentLine AssessmentLine::fromCells(const QStringList& texts) {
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
            QStringLiteral("RoutinePrice")};
}

QVector<int> widthsTwips() {
    return {200, 1200, 800, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0};
}

ColumnTables initialTables() {
    ColumnTables t{QVector<bool>(kColumns, false), QVector<bool>(kColumns, false), QVector<int>(kColumns, 0)};
    for (int c : {0, int(Particular), int(Price), int(Amount), int(WithItems), int(OpenAmount), int(SearchInventory),
                  int(LocationID), int(InventoryCode), int(RoutinePrice)})
        t.locked[c] = true;
    t.lookup[Code] = true;
    t.keyFilter[Department] = 1;
    t.keyFilter[Code] = 1;
    t.keyFilter[Quantity] = 2;
    t.keyFilter[Price] = 3;
    return t;
}

NextCell nextCell(const AssessmentLine& line, int row, int col, int lastRow, QVector<bool>& locked) {
    const auto open = [&](int c) { return c >= 0 && c < locked.size() && !locked[c]; };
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
    int first = 1;
    while (first < kColumns - 1 && !open(first))
        ++first;
    return {row + 1, first, row >= lastRow};
}

double cellValue(const QString& cell) {
    return compat::val(cell);
}

QString cellMoney(double value) {
    return money::plain(cents(value));
}

QString rowAmount(const AssessmentLine& line) {
    return cellMoney(cellValue(line[Price]) * cellValue(line[Quantity]));
}

double gross(const AssessmentLines& lines) {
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

bool isItemInOtherRow(const AssessmentLines& lines, int index, const QString& code) {
    for (int i = 0; i < lines.size(); ++i) {
        if (i != index && lines[i][Code] == code)
            return true;
    }
    return false;
}

QString priceForType(const AssessmentLine& line, const QString& type) {
    if (line[Department] == kSection && type == u"STAT")
        return line[Price];
    return QString::number(cellValue(line[RoutinePrice]), 'f', QLocale::FloatingPointShortest);
}

std::optional<QString> typeForKey(QChar key) {
    const QChar k = key.toUpper();
    if (k == u'S')
        return QStringLiteral("STAT");
    if (k == u'R')
        return QStringLiteral("ROUTINE");
    return std::nullopt;
}

bool applyHolidayRate(AssessmentLine& line, double holidayRate) {
    if (line[Department] != kSection || (!hasText(line[Price]) && !hasText(line[Amount])))
        return false;
    const double price = cellValue(line[Price]);
    const double raisedPrice = cents(price + price * holidayRate / 100.0);
    const double quantity = cellValue(line[Quantity]);
    line[Price] = cellMoney(raisedPrice);
    line[Amount] = cellMoney(raisedPrice * (quantity > 0 ? quantity : 1));
    line[Type] = QStringLiteral("ROUTINE");
    return true;
}

double applySurcharge(AssessmentLines& lines, double percent, const QString& type) {
    for (AssessmentLine& line : lines) {
        if (!hasText(line[Amount]) || !hasText(line[Price]))
            continue;
        line[Amount] = cellMoney(raised(line, percent));
        if (!type.isEmpty())
            line[Type] = type;
    }
    return gross(lines);
}

std::optional<double> timerPercent(bool stat, bool holiday) {
    if (stat && holiday)
        return 50;
    if (stat || holiday)
        return 30;
    return std::nullopt;
}

double applyMarkup(AssessmentLines& lines, double percent) {
    for (AssessmentLine& line : lines) {
        if (hasText(line[Price]))
            line[Amount] = cellMoney(raised(line, line[Department] == kFee ? 30.0 : percent));
    }
    return gross(lines);
}

double removeMarkup(AssessmentLines& lines) {
    for (AssessmentLine& line : lines) {
        if (line[Department] == kSection)
            line[Amount] = rowAmount(line);
    }
    return gross(lines);
}

std::optional<Refusal> entryProblem(const QString& txtDoctorID, const QString& txtDoctor, const AssessmentLines& lines) {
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
    }
    return std::nullopt;
}

QString patientName(const QString& last, const QString& first, const QString& middle) {
    return last.trimmed() + QStringLiteral(", ") + first.trimmed() + u' ' + middle.trimmed();
}

std::optional<Refusal> nameProblem(const QString& name) {
    if (name.trimmed() == u",")
        return refusal(QStringLiteral("Please enter the patient's lastname."), QStringLiteral("Assessment"),
                       forms::Icon::Exclamation);
    return std::nullopt;
}

std::optional<Refusal> lineProblem(const AssessmentLines& lines) {
    for (const AssessmentLine& line : lines) {
        if (line[Department].isEmpty())
            continue;
        if (line[Code].isEmpty())
            return refusal(QStringLiteral("itemid not entered"));
        if (!(cellValue(line[Amount]) > 0))
            return refusal(QStringLiteral("Please enter the quantity for the exam ") + line[Particular] + u'.',
                           QStringLiteral("Assessment"), forms::Icon::Exclamation);
    }
    return std::nullopt;
}

QList<int> savedLines(const AssessmentLines& lines) {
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
    return QStringLiteral("PA") + QString::number(counter);
}

QVariantList recordValues(const AssessmentHeader& h, const AssessmentLine& line, const QString& date,
                          const QString& user, const QString& number) {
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
            h.txtDoctor};
}

QVariantList slipValues(const AssessmentLine& line, const QString& user) {
    // The work table keeps numbers: an empty cell (a doctor's fee has no quantity) is 0 there.
    return {line[Department] + line[Code],         line[Particular],
            cellValue(line[Quantity]),             cellValue(line[RoutinePrice]),
            cellValue(line[Amount]),               user};
}

QString saveAuditText(const QString& lastName, const QString& number, const QString& code) {
    return QStringLiteral("Save Assessment for Patient: ") + lastName + QStringLiteral("( ") + number +
           QStringLiteral(" - ") + code + QStringLiteral(" ) ");
}

QString printAuditText(const QString& lastName, const QString& number) {
    return QStringLiteral("Save/Print Assessment for Patient: ") + lastName + QStringLiteral("( ") + number +
           QStringLiteral(" ) ");
}

} // namespace assessment
