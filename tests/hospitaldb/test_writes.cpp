// Procedures that write: each is atomic by itself (outside any transaction, and as a savepoint inside the
// caller's), and a value that is no number is refused with the server's conversion error instead of being
// stored as 0 or as a wrapped number.

#include "fixture.h"

#include <QTest>

namespace {

QVariantList requestValues(const QVariant& requestNum, const QVariant& amount) {
    return fixture::requestValues(requestNum, QStringLiteral("PA003"), QStringLiteral("PA"), QStringLiteral("C9100PA"),
                                  QString(), QStringLiteral("A"), amount);
}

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

QVariantList stockCardValues(const QVariant& quantity, const QVariant& price = QVariant()) {
    return fixture::stockCardValues(QStringLiteral("10002"), QStringLiteral("C9100PA"), quantity, price);
}

} // namespace

class TestWrites : public QObject {
    Q_OBJECT

    fixture::FreshDemoPerTest m_fresh;

    db::Connection& c() { return m_fresh.c(); }
    // The first field as text; "none" when there is no value (no row, or null).
    QString text(const QString& sql) {
        const QVariant v = c().scalar(sql);
        return v.isNull() ? QStringLiteral("none") : v.toString();
    }

private Q_SLOTS:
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
        for (const bool inside : {false, true}) {
            const char* where = inside ? ", inside the caller's transaction" : ", outside a transaction";
            QTest::addRow("rights: delete, then insert%s", where)
                << "CLINICAL_AREA..spPulmo_SaveUserRights"
                << QVariantList{QStringLiteral("1002"), QStringLiteral("|1|2"), QStringLiteral("1001")}
                << "BEFORE INSERT ON CLINICAL_AREA..tbPulmoUserRights"
                << "SELECT MAX(EmployeeRights) FROM CLINICAL_AREA..tbPulmoUserRights "
                   "WHERE EmployeeID = '1002'"
                << inside;
            QTest::addRow("request: request row, then log book%s", where)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(9100, 1450.0)
                << "BEFORE INSERT ON CLINICAL_AREA..tbPulmoLogBook"
                << "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 9100" << inside;
            QTest::addRow("stock card: card row, then stock on hand%s", where)
                << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0) << "BEFORE UPDATE ON INVENTORY..tbinvent"
                << "SELECT COUNT(*) FROM INVENTORY..tbStockCard WHERE RefNum = 'C9100PA'" << inside;
        }
    }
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
        const QString before = text(check);
        const auto call = [&] {
            QVERIFY_THROWS_EXCEPTION(db::DbError, c().call(procedure, args));
            QCOMPARE(c().transactionDepth(), inCallersTransaction ? 1 : 0);
        };
        if (inCallersTransaction) {
            db::Transaction tx(c());
            c().call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                     {QStringLiteral("PA"), QStringLiteral("1001"), QStringLiteral("before the failing call")});
            call();
            tx.commit();
            QCOMPARE(text(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs "
                                         "WHERE Remarks = 'before the failing call'")),
                     QStringLiteral("1"));
        } else {
            call();
        }
        QCOMPARE(text(check), before);
    }

    // What is no number is refused with the server's conversion error and nothing is stored; numbers in
    // any form the windows send go through.
    void numbersAreNumbers_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");

        const QString amount = QStringLiteral("SELECT MAX(Amount) FROM BILLING..tbBillTransaction "
                                              "WHERE RefNum = 'C9100PA'");
        const QString numeric = QStringLiteral("Error converting data type varchar to numeric.");
        for (const char* bad : {"12abc", "1.2.3", "nan", "1e999", "", " ", "0x10", "1,250.5,0"})
            QTest::addRow("amount '%s'", bad) << "Clinical_Area..sp_pulmoaddbill"
                                              << billValues(QString::fromLatin1(bad)) << numeric << amount << "none";
        QTest::newRow("amount not finite")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(std::numeric_limits<double>::infinity())
            << "Arithmetic overflow error converting float to data type numeric." << amount << "none";
        QTest::newRow("amount with grouping")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(QStringLiteral(" 1,450.50 ")) << "" << amount << "1450.5";
        QTest::newRow("amount as a number")
            << "Clinical_Area..sp_pulmoaddbill" << billValues(-1450.0) << "" << amount << "-1450";

        const QString request = QStringLiteral("SELECT MAX(RequestNum) FROM "
                                               "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C9100PA'");
        const auto notAnInt = [](const char* value) {
            return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                .arg(QLatin1String(value));
        };
        for (const char* bad : {"12abc", "1.2.3", "nan", "1e999", "", "12.5"})
            QTest::addRow("request number '%s'", bad)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QString::fromLatin1(bad), 1450.0)
                << notAnInt(bad) << request << "none";
        for (const char* big : {"2147483648", "99999999999999999999", "-2147483649"})
            QTest::addRow("request number '%s'", big)
                << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QString::fromLatin1(big), 1450.0)
                << QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.")
                       .arg(QLatin1String(big))
                << request << "none";
        QTest::newRow("request number 1e12 as a number")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(1e12, 1450.0)
            << "Arithmetic overflow error converting expression to data type int." << request << "none";
        QTest::newRow("request number 2^32 + 5 as a number")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(qlonglong(4294967301LL), 1450.0)
            << "Arithmetic overflow error converting expression to data type int." << request << "none";
        QTest::newRow("request number at the top of the range")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(QStringLiteral(" 2147483647 "), 1450.0) << ""
            << request << "2147483647";
        QTest::newRow("amount of a request")
            << "CLINICAL_AREA..sp_pulmoaddrequest" << requestValues(9100, QStringLiteral("abc")) << numeric << request
            << "none";

        const QString card = QStringLiteral("SELECT MAX(Quantity) FROM INVENTORY..tbStockCard "
                                            "WHERE RefNum = 'C9100PA'");
        QTest::newRow("stock card quantity")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(QStringLiteral("two")) << numeric << card << "none";
        QTest::newRow("stock card quantity as text")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(QStringLiteral("2")) << "" << card << "2";
        // The price is one of the values the drug component may leave out: left out, or empty in a call
        // written out as text, it stays null; given, it is a number.
        const QString price = QStringLiteral("SELECT Price FROM INVENTORY..tbStockCard WHERE RefNum = 'C9100PA'");
        QTest::newRow("stock card price left out")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0) << "" << price << "none";
        QTest::newRow("stock card price empty")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0, QString()) << "" << price << "none";
        QTest::newRow("stock card price") << "INVENTORY..sp_AppendStockCard"
                                          << stockCardValues(2.0, QStringLiteral("65.50")) << "" << price << "65.5";
        QTest::newRow("stock card price no number")
            << "INVENTORY..sp_AppendStockCard" << stockCardValues(2.0, QStringLiteral("65,50.x")) << numeric << price
            << "none";
    }
    void numbersAreNumbers() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        try {
            c().call(procedure, args);
            QVERIFY2(error.isEmpty(), "accepted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), error);
        }
        QCOMPARE(text(stored), expected);
    }
};

QTEST_GUILESS_MAIN(TestWrites)
#include "test_writes.moc"
