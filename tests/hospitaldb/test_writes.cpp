// Procedures that write: each is atomic by itself (outside any transaction, and as a savepoint inside the
// caller's), and a value that is no number is refused with the server's conversion error instead of being
// stored as 0 or as a wrapped number. Called for many value lists at once, a procedure writes what one call
// a list writes.

#include "fixture.h"

#include "platform/db/registry.h"

#include <QTest>

namespace {

// Fills in a fixed request, with the same patient, area, code and reference each time, and leaves
// only the request number and the amount to the caller, so a row can put a bad value in one of
// them while the rest stays a valid request.
QVariantList requestValues(const QVariant& requestNum, const QVariant& amount) {
    return fixture::requestValues(requestNum, QStringLiteral("PA003"), QStringLiteral("PA"), QStringLiteral("C9100PA"),
                                  QString(), QStringLiteral("A"), amount);
}

// Twelve values with the amount at index 5, the position that with(fee, 5, ...) replaces below;
// the reference is C9100PA, which the stored-amount query filters on.
QVariantList billValues(const QVariant& amount) {
    return {QStringLiteral("I"),
            QStringLiteral("250101"),
            QStringLiteral("03/16/2026 09:30:00 AM"),
            QStringLiteral("C9100PA"),
            QStringLiteral("PA003"),
            amount,
            QStringLiteral("PA"),
            QStringLiteral("1001"),
            1.0,
            QString(),
            QStringLiteral("D"),
            QStringLiteral("201")};
}

// The price defaults to an invalid QVariant, so a call made without one leaves the price out; the
// "price left out" row expects it stored as null.
QVariantList stockCardValues(const QVariant& quantity, const QVariant& price = QVariant()) {
    return fixture::stockCardValues(QStringLiteral("10002"), QStringLiteral("C9100PA"), quantity, price);
}

// Takes the list by value, so the caller's list stays as it was and calls can be nested to change
// two positions, e.g. with(with(exam, 2, 900102), 3, "PA001"); `at` must lie inside the list.
QVariantList with(QVariantList values, int at, const QVariant& value) {
    values[at] = value;
    return values;
}

// The rows a table holds past `after` of its key column (the first), in the key's order, without it.
QList<QVariantList> rowsAfter(db::Connection& c, const QString& table, const QVariant& after) {
    // The table argument is "table key-column": section 0 is the table and section 1 the key, used
    // both in the WHERE and the ORDER BY, with `after` bound to the placeholder.
    const db::Recordset rs = c.open(QStringLiteral("SELECT * FROM %1 WHERE %2 > ? ORDER BY %2")
                                        .arg(table.section(u' ', 0, 0), table.section(u' ', 1, 1)),
                                    {after});
    QList<QVariantList> rows;
    // Each row is taken as a copy and loses its key column, so rows written in two different runs
    // compare equal even when their keys differ.
    for (QVariantList row : rs.rows()) {
        row.removeFirst();
        rows << row;
    }
    return rows;
}

} // namespace

// Every test function and every data row runs against a fresh demo database, started in init() and
// stopped in cleanup().
class TestWrites : public QObject {
    Q_OBJECT

    fixture::FreshDemoPerTest m_fresh;

    db::Connection& c() { return m_fresh.c(); }
    // The first field as text; "none" when there is no value (no row, or null).
    QString text(const QString& sql) {
        // A null first field (no row matched, or MAX over nothing) becomes "none", so the data
        // tables can give every expected value as plain text.
        const QVariant v = c().scalar(sql);
        return v.isNull() ? QStringLiteral("none") : v.toString();
    }

private Q_SLOTS:
    // QTest calls init() and cleanup() around each test function and each data row, so no row sees
    // what an earlier one wrote.
    void init() { m_fresh.start(); }
    void cleanup() { m_fresh.stop(); }

    // The procedure's second statement fails (a trigger stands in for any failure of the server): what its
    // first statement wrote is undone, outside a transaction and inside the caller's, where the caller's
    // own earlier work stays.
    void failingSecondStatementLeavesNothing_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("failure"); // when a trigger fails the procedure's second statement
        QTest::addColumn<QString>("check");   // what the first statement would change
        QTest::addColumn<bool>("inCallersTransaction");
        // Each of the three cases is added twice, once called on its own and once inside a
        // transaction the test opens.
        for (const bool inside : {false, true}) {
            const char* where = inside ? ", inside the caller's transaction" : ", outside a transaction";
            // The procedure deletes employee 1002's rights and then inserts new ones; the trigger
            // refuses the insert, so the highest right must come back unchanged, which is only so
            // if the delete was undone.
            QTest::addRow("rights: delete, then insert%s", where)
                << "CLINICAL_AREA..spPulmo_SaveUserRights"
                << QVariantList{QStringLiteral("1002"), QStringLiteral("|1|2"), QStringLiteral("1001")}
                << "BEFORE INSERT ON CLINICAL_AREA..tbPulmoUserRights"
                << "SELECT MAX(EmployeeRights) FROM CLINICAL_AREA..tbPulmoUserRights "
                   "WHERE EmployeeID = '1002'"
                << inside;
            // The trigger refuses the log-book insert, so the request row for number 9100, written
            // first, must not be left behind.
            QTest::addRow("request: request row, then log book%s", where)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(9100, 1450.0)
                << "BEFORE INSERT ON CLINICAL_AREA..tbPulmoLogBook"
                << "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 9100" << inside;
            // The trigger refuses the stock-on-hand update, so the card row with reference C9100PA
            // must not stay.
            QTest::addRow("stock card: card row, then stock on hand%s", where)
                << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0) << "BEFORE UPDATE ON INVENTORY..tbinvent"
                << "SELECT COUNT(*) FROM INVENTORY..tbStockCard WHERE RefNum = 'C9100PA'" << inside;
        }
    }
    // Each data row first installs a trigger that fails the procedure's second statement, then
    // calls the procedure and checks that the first statement's effect is gone.
    void failingSecondStatementLeavesNothing() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, failure);
        QFETCH(QString, check);
        QFETCH(bool, inCallersTransaction);
        // The trigger in the engine's own words: a test of what the engine does on a failure.
        if (c().dialect().engine() == db::Engine::Sqlite)
            c().executeScript(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'the second "
                                             "statement failed'); END")
                                  .arg(failure));
        else
            c().executeScript(QStringLiteral("CREATE FUNCTION public.fail() RETURNS trigger LANGUAGE plpgsql AS "
                                             "$$BEGIN RAISE EXCEPTION 'the second statement failed'; END$$; "
                                             "CREATE TRIGGER fail %1 FOR EACH ROW EXECUTE FUNCTION public.fail()")
                                  .arg(QString(failure)
                                           .replace(QStringLiteral("CLINICAL_AREA.."), QStringLiteral("clinical_area."))
                                           .replace(QStringLiteral("INVENTORY.."), QStringLiteral("inventory."))),
                              db::Connection::Translation::None);
        // Read after the trigger exists and before the call, so `before` is the state the failed
        // call must leave.
        const QString before = text(check);
        const auto call = [&] {
            // The procedure must report the trigger's failure as a DbError rather than return
            // normally.
            QVERIFY_THROWS_EXCEPTION(db::DbError, c().call(procedure, args));
            // After the failure the connection is back at the caller's depth: 1 with the test's
            // transaction open, 0 without, so the procedure closed its own transaction or
            // savepoint even though it failed.
            QCOMPARE(c().transactionDepth(), inCallersTransaction ? 1 : 0);
        };
        if (inCallersTransaction) {
            // The caller's transaction, holding a write made before the failing call, shows that
            // the failure undoes only the procedure's own work.
            db::Transaction tx(c());
            c().call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                     {QStringLiteral("PA"), QStringLiteral("1001"), QStringLiteral("before the failing call")});
            call();
            // The commit has to succeed after the inner failure; if the failure had ended the
            // caller's transaction, the commit or the count that follows would fail.
            tx.commit();
            QCOMPARE(text(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs "
                                         "WHERE Remarks = 'before the failing call'")),
                     QStringLiteral("1"));
        } else {
            call();
        }
        // Holds in both cases: the first statement's change is not visible after the failed call.
        QCOMPARE(text(check), before);
    }

    // A write procedure called for several value lists at once writes, table by table, the rows one call a
    // list writes, in the lists' order, and lowers the stock as much.
    void manyCallsWriteWhatOneCallEachWrites_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("calls");
        QTest::addColumn<QStringList>("tables"); // "table key-column"
        // Three calls in one batch: the exam, the exam with a second request number and another
        // code, and the exam cut to its first 14 values with the fifth value given as padded text,
        // so the lists differ in length and in form.
        const QVariantList exam = requestValues(900101, 1450.0);
        QTest::newRow("requests") << "CLINICAL_AREA..sp_pulmoaddrequest"
                                  << QVariantList{exam, with(with(exam, 2, 900102), 3, QStringLiteral("PA001")),
                                                  with(with(exam.mid(0, 14), 2, 900103), 4, QStringLiteral(" 900.50 "))}
                                  << QStringList{QStringLiteral("CLINICAL_AREA..tbPulmoMaster RequestNum"),
                                                 QStringLiteral("CLINICAL_AREA..tbPulmoLogBook Requestnum")};
        // Bill lines of 12, 14 and 15 values; the third has a negative amount, -1450.
        const QVariantList fee = billValues(500.0);
        QTest::newRow("bill lines of every form")
            << "Clinical_Area..sp_pulmoaddbill"
            << QVariantList{fee, fee + QVariantList{QStringLiteral("D103"), QStringLiteral("DR. ERNESTO MENDOZA")},
                            with(fee, 5, -1450.0) + QVariantList{12.5, QStringLiteral("D103"), QStringLiteral("X")}}
            << QStringList{QStringLiteral("BILLING..tbBillTransaction BillID")};
        // Twelve values with 1450.0 at index 4; the third call gives that value as the text "75".
        const QVariantList book{QStringLiteral("100101"),
                                QStringLiteral("250101"),
                                QStringLiteral("PA003"),
                                QStringLiteral("SPIROMETRY"),
                                1450.0,
                                QStringLiteral("1002"),
                                QStringLiteral("1002"),
                                QStringLiteral("C9100PA"),
                                QStringLiteral("PA"),
                                QStringLiteral("I"),
                                QStringLiteral("900101"),
                                1.0};
        QTest::newRow("nurse log-book rows")
            << "CLINICAL_AREA..sp_pulmoaddnurselogbook"
            << QVariantList{book, book + QVariantList{QStringLiteral("remark")}, with(book, 4, QStringLiteral("75"))}
            << QStringList{QStringLiteral("STATION..tbNurseLogBook LogBookID")};
        // Item 10002 is carded twice and 10001 once, so the stock on hand has to go down by the
        // sum of each item's quantities; the last list is cut to 18 values.
        QTest::newRow("stock cards, one item twice")
            << "INVENTORY..sp_AppendStockCard"
            << QVariantList{stockCardValues(2.0), stockCardValues(0.5, 65.5),
                            fixture::stockCardValues(QStringLiteral("10001"), QStringLiteral("C9100PA"), 3.0),
                            stockCardValues(-1.0).mid(0, 18)}
            << QStringList{QStringLiteral("INVENTORY..tbStockCard StockCardID"),
                           QStringLiteral("INVENTORY..tbinvent ItemID")};
        // Fifty cards with quantities 1 to 7 (i % 7 + 1) and references C9100PA to C9149PA, e.g. i
        // = 7 gives quantity 1 and "C9107PA".
        QVariantList manyCards;
        for (int i = 0; i < 50; ++i)
            manyCards << QVariant(
                with(stockCardValues(i % 7 + 1.0), 4, QStringLiteral("C91%1PA").arg(i, 2, 10, QLatin1Char('0'))));
        QTest::newRow("stock cards past one statement's values")
            << "INVENTORY..sp_AppendStockCard" << manyCards
            << QStringList{QStringLiteral("INVENTORY..tbStockCard StockCardID"),
                           QStringLiteral("INVENTORY..tbinvent ItemID")};
        // The second audit row has a null remark, which must be written like the others.
        QTest::newRow("audit rows")
            << "Clinical_Area..spSaveUserLogs"
            << QVariantList{QVariantList{QStringLiteral("PA"), QStringLiteral("1001"), QStringLiteral("one")},
                            QVariantList{QStringLiteral("PA"), QStringLiteral("1002"), QString()},
                            QVariantList{QStringLiteral("PA"), QStringLiteral("1001"), QStringLiteral("three")}}
            << QStringList{QStringLiteral("Clinical_Area..tbPulmoUserLogs LogID")};
    }
    // Writes the lists one by one inside a transaction that is never committed, reads what that
    // wrote, then runs the same lists as one batch and compares the two results table by table.
    void manyCallsWriteWhatOneCallEachWrites() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, calls);
        QFETCH(QStringList, tables);
        // The data column holds each call as a QVariant; it is turned back into its value list
        // here.
        QList<QVariantList> lists;
        for (const QVariant& call : std::as_const(calls))
            lists << call.toList();
        // Every table's key past which the rows are new; the stock's rows are all read (from the lowest key).
        QVariantList after;
        // The stock table is updated rather than added to, so its rows are read from the
        // empty-string key onward instead of past a key taken before the run; other tables start
        // after their current highest key.
        for (const QString& t : std::as_const(tables))
            after << (t.contains(u"tbinvent") ? QVariant(QString())
                                              : c().scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                               .arg(t.section(u' ', 1, 1), t.section(u' ', 0, 0))));
        const auto written = [&] {
            QList<QList<QVariantList>> rows;
            for (int i = 0; i < tables.size(); ++i)
                rows << rowsAfter(c(), tables[i], after[i]);
            return rows;
        };
        // The block ends without committing the transaction, so the one-by-one rows serve only as
        // the expected result.
        QList<QList<QVariantList>> oneByOne;
        {
            db::Transaction tx(c());
            for (const QVariantList& args : std::as_const(lists))
                c().call(procedure, args);
            oneByOne = written();
        }
        // The rows after the block are the baseline the batch must change.
        const QList<QList<QVariantList>> before = written();
        db::callForEach(c(), procedure, lists);
        const QList<QList<QVariantList>> together = written();
        // Guards against a batch that writes nothing: if the one-by-one writes had stayed,
        // `before` would already equal `oneByOne` and the comparison below would pass by itself.
        QVERIFY(together != before);
        // Keys are left out of the rows, so this compares what was written and in what order, not
        // the key values.
        QCOMPARE(together, oneByOne);
    }

    // Called for many value lists, a procedure takes none when one is refused: a wrong number of values,
    // or a value that is no number, as one call would be refused.
    void manyCallsRefusedAsOne() {
        // The row count before any attempt; no refused batch may change it.
        const QString count = text(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster"));
        const QVariantList good = requestValues(900101, 1450.0);
        // The second list is one value short (15 values), so the batch as a whole must be refused.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::callForEach(c(), QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                                                              {good, good.mid(0, 15)}));
        QString one;
        try {
            // The same bad amount in a single call, whose message is what the batch must report.
            c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"), requestValues(900102, QStringLiteral("abc")));
        } catch (const db::DbError& e) {
            one = e.message();
        }
        // Makes sure the single call was refused, so the comparison below is not against an empty
        // message.
        QVERIFY(!one.isEmpty());
        try {
            // The first list is valid and the second is not: the batch must fail with the single
            // call's message and keep neither.
            db::callForEach(c(), QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                            {good, requestValues(900102, QStringLiteral("abc"))});
            QFAIL("accepted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), one);
        }
        QCOMPARE(text(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")), count);
        // The batch's own transaction is closed after the refusal.
        QCOMPARE(c().transactionDepth(), 0);
    }

    // What is no number is refused with the server's conversion error and nothing is stored; numbers in
    // any form the windows send go through.
    void numbersAreNumbers_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");

        // The highest amount billed under reference C9100PA; "none" when no bill line was stored.
        const QString amount = QStringLiteral("SELECT MAX(Amount) FROM BILLING..tbBillTransaction "
                                              "WHERE RefNum = 'C9100PA'");
        const QString numeric = QStringLiteral("Error converting data type varchar to numeric.");
        // The empty and the blank strings are refused like any other text, rather than being
        // stored as 0.
        for (const char* bad : {"12abc", "1.2.3", "nan", "1e999", "", " ", "0x10", "1,250.5,0"})
            QTest::addRow("amount '%s'", bad) << "Clinical_Area..sp_pulmoaddbill"
                                              << billValues(QString::fromLatin1(bad)) << numeric << amount << "none";
        // Infinity is a double, not text, so the server reports an overflow instead of a
        // conversion error.
        QTest::newRow("amount not finite")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(std::numeric_limits<double>::infinity())
            << "Arithmetic overflow error converting float to data type numeric." << amount << "none";
        // The grouping comma and the surrounding spaces are accepted; 1,450.50 is stored and read
        // back as 1450.5.
        QTest::newRow("amount with grouping")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(QStringLiteral(" 1,450.50 ")) << "" << amount << "1450.5";
        QTest::newRow("amount as a number")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(-1450.0) << "" << amount << "-1450";

        const QString request = QStringLiteral("SELECT MAX(RequestNum) FROM "
                                               "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C9100PA'");
        // Builds the server's int conversion message with the refused text quoted, e.g. '12.5'.
        const auto notAnInt = [](const char* value) {
            return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                .arg(QLatin1String(value));
        };
        // "12.5" is refused because the column takes only whole numbers.
        for (const char* bad : {"12abc", "1.2.3", "nan", "1e999", "", "12.5"})
            QTest::addRow("request number '%s'", bad)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QString::fromLatin1(bad), 1450.0)
                << notAnInt(bad) << request << "none";
        // 2147483648 is one above the int maximum and -2147483649 one below the minimum; each must
        // be refused with the overflow message instead of being wrapped.
        for (const char* big : {"2147483648", "99999999999999999999", "-2147483649"})
            QTest::addRow("request number '%s'", big)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QString::fromLatin1(big), 1450.0)
                << QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.")
                       .arg(QLatin1String(big))
                << request << "none";
        // Given as a number instead of text, 1e12 is refused with the expression overflow message.
        QTest::newRow("request number 1e12 as a number")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(1e12, 1450.0)
            << "Arithmetic overflow error converting expression to data type int." << request << "none";
        // 4294967301 is 2^32 + 5; cut to 32 bits it would become 5, so refusing it shows no
        // wrapped value is stored.
        QTest::newRow("request number 2^32 + 5 as a number")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(qlonglong(4294967301LL), 1450.0)
            << "Arithmetic overflow error converting expression to data type int." << request << "none";
        // The int maximum with spaces around it is accepted and stored exactly.
        QTest::newRow("request number at the top of the range")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QStringLiteral(" 2147483647 "), 1450.0) << ""
            << request << "2147483647";
        // A bad amount must stop the whole request, so no request row appears either.
        QTest::newRow("amount of a request")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(9100, QStringLiteral("abc")) << numeric << request
            << "none";

        const QString card = QStringLiteral("SELECT MAX(Quantity) FROM INVENTORY..tbStockCard "
                                            "WHERE RefNum = 'C9100PA'");
        // A quantity given as a word is refused.
        QTest::newRow("stock card quantity")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(QStringLiteral("two")) << numeric << card << "none";
        // A quantity given as numeric text is stored as the number 2.
        QTest::newRow("stock card quantity as text")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(QStringLiteral("2")) << "" << card << "2";
        // The price is one of the values the drug component may leave out: left out, or empty in a call
        // written out as text, it stays null; given, it is a number.
        const QString price = QStringLiteral("SELECT Price FROM INVENTORY..tbStockCard WHERE RefNum = 'C9100PA'");
        // The price value is absent and the stored price is null.
        QTest::newRow("stock card price left out")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0) << "" << price << "none";
        // An empty string for the price is also stored as null, not as 0.
        QTest::newRow("stock card price empty")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0, QString()) << "" << price << "none";
        // "65.50" is stored as a number and read back as 65.5.
        QTest::newRow("stock card price") << "INVENTORY..sp_AppendStockCard"
                                          << stockCardValues(2.0, QStringLiteral("65.50")) << "" << price << "65.5";
        QTest::newRow("stock card price no number")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0, QStringLiteral("65,50.x")) << numeric << price
            << "none";
    }
    // Calls the procedure once, checks whether it was refused and with which message, then reads
    // what was stored.
    void numbersAreNumbers() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // An accepted call is right only when no error was expected; a refused one must carry
        // exactly the expected message, so a row that expects acceptance fails on any refusal.
        try {
            c().call(procedure, args);
            QVERIFY2(error.isEmpty(), "accepted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), error);
        }
        // Checked after acceptance and refusal alike; a refused call must leave "none".
        QCOMPARE(text(stored), expected);
    }
};

// Runs the tests under a QCoreApplication, since they open no windows.
QTEST_GUILESS_MAIN(TestWrites)
#include "test_writes.moc"
