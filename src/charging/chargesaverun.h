#pragma once

// The parts of the charge save (chargesave.h) that its files share: the lines as checked before the
// transaction, the run inside it, how a save stops and what the window learns of a save that did not
// finish. Nothing outside the charge save uses them.

#include "charging/chargesave.h"
#include "charging/clsrevenuecode.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace modMain {
struct StockCardPost;
}

namespace charging::saving {

inline const QString kSection = QStringLiteral("PA");
inline const QString kFee = QStringLiteral("MD");

// A save stopped on purpose, with what the user is told; the transaction rolls back.
struct SaveStopped {
    ChargeMessage message;
};

ChargeMessage stopMessage(const QString& text, forms::Icon icon = forms::Icon::Exclamation);

// One line to charge, as checked before the transaction.
struct PreparedLine {
    int index; // into the input's lines
    RevenueCodeRow department;
    double quantity;
    double amount;
    // The cashier's paid line (AssessID) a cash-basis line requests, once the save has found it waiting.
    qint64 paidLine = 0;
};

bool isStockLine(const QString& department);

// The lines' codes looked up in their masters (chargesavecodes.cpp).
class MasterCodes {
public:
    explicit MasterCodes(bool cashBasis) : m_cashBasis(cashBasis) {}

    void ask(const RevenueCodeRow& department, const QString& code);
    void lookUp(db::Connection& c);
    bool found(const RevenueCodeRow& department, const QString& code) const;

private:
    static int numberOf(const db::Query& master);

    bool m_cashBasis;
    QMap<int, std::pair<const db::Query*, QStringList>> m_asked; // by the master's number
    QHash<int, QStringList> m_found;                             // the codes each master holds
};

// The checks before the transaction (chargesavechecks.cpp): the lines to charge, or the message that
// stops the save.
std::variant<QList<PreparedLine>, ChargeMessage> prepare(db::Connection& c, const ChargeSaveInput& in);

// A new save's mark: 128 random bits, as 32 hex digits.
QString newSaveMark();

// One save in progress: the input, the transaction's values and what the window will learn.
class SaveRun {
public:
    SaveRun(db::Connection& c, Zembrak::clsDrug& drug, const ChargeSaveInput& in)
        : m_c(c), m_drug(drug), m_in(in), m_policy(policyOf(in.window)), m_lines(in.lines), m_mark(newSaveMark()) {}

    // The run (chargesaverun.cpp).
    void readAhead(const QList<PreparedLine>& lines);
    // Inside the save's passage, whose connection is the run's.
    void run(const QList<PreparedLine>& lines, const rights::Passage& passage);
    // After the COMMIT: the numbers the save drew in the exchange of its COMMIT (on the server), read from
    // that answer.
    void takeDrawnNumbers();
    // False when the draw went with the COMMIT and its answer never came.
    bool numbersKnown() const { return !m_drawn || m_drawn->answered(); }
    // Whether the save's numbers are drawn in the exchange of its COMMIT (on the server, without a nurse's
    // request).
    bool drawsWithCommit() const;
    // A failure of that exchange in the words the draw's own checks gave it.
    static db::DbError inOwnWords(const db::DbError& e);
    ChargeSaveResult result() const;
    UnconfirmedSave unconfirmed(const QList<PreparedLine>& lines);

private:
    // The gates asked again inside the transaction (chargesavegates.cpp).
    void refuseClosedAdmission();
    void takePaidLines(QList<PreparedLine>& lines);

    // The numbers drawn and set into the rows (chargesavenumbers.cpp).
    void drawNumbers(int count);
    QString drawTaxAuthoritySlip();
    void renumber(const QString& provisionalSlip, const QStringList& provisionalRequests, int billed);
    void drawAndNumber(const QString& provisionalSlip, const QStringList& provisionalRequests, int billed);
    static void expectRows(const QString& what, int expected, qint64 found);
    void runInOneExchange(const QList<PreparedLine>& lines, const rights::Passage& passage);
    void drawAndCheck(const QString& provisionalSlip, const QStringList& provisionalRequests, bool drawsSlip,
                      int billed);
    QString userUpdateKey() const;
    void writeMark(int count);
    void postStockCards(const QList<PreparedLine>& lines);

    // The rows each line writes (chargesavelines.cpp).
    QString nurseRequestNumber(int gridRow, const QString& request) const;
    int writeRows(const QList<PreparedLine>& lines);
    modMain::StockCardPost stockCardPost(const PreparedLine& p) const;
    void writeNumbered(const QList<PreparedLine>& lines);
    void markNurseRequestProcessed(int gridRow, const ChargeLine& line, const QString& itemId,
                                   const QString& nurseNumber);
    bool newLogBookRow(const ChargeLine& line) const;
    void callForEach(const QString& procedure, const QList<QVariantList>& calls);
    db::Recordset send(const QString& procedure, const QVariantList& values);

    db::Connection& m_c;
    Zembrak::clsDrug& m_drug;
    const ChargeSaveInput& m_in;
    const ChargeSavePolicy& m_policy;
    QList<ChargeLine> m_lines;
    QDateTime m_now;
    QStringList m_formtypes; // per line to charge
    QString m_slip;
    QStringList m_requests;
    // The answer of the draw sent with the COMMIT (runInOneExchange), and the count of its numbers.
    std::shared_ptr<const db::Connection::RowsAhead> m_drawn;
    int m_drawnCount = 0;
    // The save's own mark, written inside its transaction (SaveMarked).
    QString m_mark;
};


// What the window learns of a save that did not finish (chargesaveoutcome.cpp).
ChargeSaveResult unchanged(const ChargeSaveInput& in, const ChargeMessage& message);
std::optional<ChargeSaveResult> settled(db::Connection& c, const ChargeSaveInput& in, const UnconfirmedSave& u,
                                        const QString& details, bool again);
// A save whose COMMIT the disk refused and could not undo: its outcome cannot be told yet.
ChargeSaveResult undecided(const ChargeSaveInput& in, const UnconfirmedSave& u, const QString& details);

} // namespace charging::saving
