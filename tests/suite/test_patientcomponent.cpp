// The admission and patient-master objects that the charge and result windows read: the patient component
// (AdmissionObj, PatientMasterObj) and the master patient search answer alike.

#include "common/sessionstate.h"
#include "suite/components.h"
#include "support/fixture.h"

#include <QTemporaryDir>
#include <QTest>

// Every slot starts from a freshly logged-in demo fixture, and cleanup drops it so nothing one
// test opens carries into the next.
class TestPatientComponent : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fixture->logIn();
    }
    void cleanup() { m_fixture.reset(); }

    void admissionOfBothComponents_data() {
        QTest::addColumn<bool>("throughSearch");
        QTest::newRow("patient component") << false;
        QTest::newRow("master patient search") << true;
    }
    void admissionOfBothComponents() {
        QFETCH(bool, throughSearch);
        // Both sources hand out a clsAdmission, and the same expected values for each row show
        // that they answer alike.
        suite::clsAdmission& admission = throughSearch ? session().PatientSearch->Admission() : *session().AdmissionObj;
        // The ID is padded with spaces; IdNumber comes back trimmed as "250103".
        QVERIFY(admission.OpenAdmission(QStringLiteral(" 250103 ")));
        QCOMPARE(admission.IdNumber(), QStringLiteral("250103"));
        QCOMPARE(admission.HospitalNumber(), QStringLiteral("100103"));
        QCOMPARE(admission.AdmissionDate(), QStringLiteral("03/13/2026 8:00:00 AM"));
        // An open bill has an empty billing date; compare the closed bill of 250111 below.
        QCOMPARE(admission.BillingDate(), QString());
        QCOMPARE(admission.Room().RoomID, QStringLiteral("305"));
        QCOMPARE(admission.Room().RoomClassID, QStringLiteral("C"));
        QCOMPARE(admission.Room().StationID, QStringLiteral("3N"));
        QCOMPARE(admission.AttendingDoctor1().code, QStringLiteral("D101"));
        QCOMPARE(admission.AttendingDoctor1().CompleteName, QStringLiteral("DR. RAMON SANTIAGO"));
        QCOMPARE(admission.Patient().LastName, QStringLiteral("SANTOS"));
        QCOMPARE(admission.Patient().FirstName, QStringLiteral("PEDRO"));
        QCOMPARE(admission.Patient().MiddleName, QStringLiteral("MANALO"));
        QCOMPARE(admission.Patient().BirthDate, QStringLiteral("11/02/1949"));
        QCOMPARE(admission.Patient().Sex, QStringLiteral("M"));
        QCOMPARE(admission.Age(), QStringLiteral("76"));
        // A company-paid admission shows the company's account number and name, unlike the
        // personal account in the next test.
        QCOMPARE(admission.Account().AccountNumber, QStringLiteral("C0101"));
        QCOMPARE(admission.Account().Company, QStringLiteral("MEDICARD PHILIPPINES INC."));
        QCOMPARE(admission.History().Weight, QStringLiteral("60 KG"));
        QCOMPARE(admission.History().Height, QStringLiteral("168 CM"));
    }

    // The account of a patient who pays for himself is the hospital number, and its company "PERSONAL".
    void personalAccount() {
        suite::clsAdmission& admission = *session().AdmissionObj;
        QVERIFY(admission.OpenAdmission(QStringLiteral("250101")));
        QCOMPARE(admission.Account().AccountNumber, QStringLiteral("100101"));
        QCOMPARE(admission.Account().Company, QStringLiteral("PERSONAL"));
    }

    // A closed bill shows its date; an unknown admission answers False and keeps the last one.
    void billingDateAndUnknownAdmission() {
        suite::clsAdmission& admission = *session().AdmissionObj;
        QVERIFY(admission.OpenAdmission(QStringLiteral("250111")));
        QCOMPARE(admission.BillingDate(), QStringLiteral("03/15/2026 10:00:00 AM"));
        // The miss returns false, and IdNumber still shows 250111.
        QVERIFY(!admission.OpenAdmission(QStringLiteral("999999")));
        QCOMPARE(admission.IdNumber(), QStringLiteral("250111"));
    }

    // A component given the connection string of the workstation's session works on that session; one given
    // another database's opens its own; one that names no database, or a file that is not there, none.
    void componentConnectionOfAString_data() {
        // "named" picks which connection string is built; "given" is the expected result: the
        // shared session connection, an own connection, or none.
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("given");
        const auto row = [](const char* rowName, const char* named, const char* given) {
            QTest::newRow(rowName) << QString::fromUtf8(named) << QString::fromUtf8(given);
        };
        row("the session's database", "session", "session");
        row("another database", "another", "own");
        row("a file that is not there", "missing", "none");
        row("no database", "nothing", "none");
    }
    void componentConnectionOfAString() {
        QFETCH(QString, named);
        QFETCH(QString, given);
        const std::shared_ptr<db::Connection> sessionConnection = session().SharedConnection;
        // An empty another.db is created so the "another" row names a file that exists; x.db is
        // never created, so "missing" names none. The temporary folder is removed when the test
        // ends.
        QTemporaryDir folder;
        const QString another = folder.filePath(QStringLiteral("another.db"));
        QFile file(another);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // "Provider=none" gives no Data Source at all.
        const QString text = named == u"session"   ? sessionConnection->connectionString()
                             : named == u"another" ? QStringLiteral("Data Source=") + another
                             : named == u"missing"
                                 ? QStringLiteral("Data Source=") + folder.filePath(QStringLiteral("x.db"))
                                 : QStringLiteral("Provider=none");
        // For the session's own string the shared pointer itself comes back; for "none" a null
        // pointer does.
        const std::shared_ptr<db::Connection> c = suite::componentConnection(text, sessionConnection);
        QCOMPARE(c == sessionConnection, given == u"session");
        QCOMPARE(c != nullptr, given != u"none");
        // The two components take theirs alike: the patient search answers False, the patient component throws.
        Quorvex::clsPatientSearch search;
        // The session is shared before InitConnection, so the search can recognise and reuse the
        // session's string.
        search.shareSession(sessionConnection);
        // The search reports failure as false, while the patient component below reports it by
        // throwing db::DbError.
        QCOMPARE(search.InitConnection(text, QString()), given != u"none");
        QCOMPARE(search.connection() == sessionConnection, given == u"session");
        Orbisa::clsPatient patient;
        patient.shareSession(sessionConnection);
        bool thrown = false;
        try {
            patient.OpenConnection(text);
        } catch (const db::DbError&) {
            thrown = true;
        }
        QCOMPARE(thrown, given == u"none");
        QCOMPARE(patient.connection() == sessionConnection, given == u"session");
        // The patient's admission object works on the same connection the patient component ended
        // up with.
        QCOMPARE(patient.clsAdmission()->connection, patient.connection());
    }

    void patientMaster_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDate");
        const auto row = [](const char* rowName, const char* hospNum, const char* age, const char* sex,
                            const char* birthDate) {
            QTest::newRow(rowName) << QString::fromUtf8(hospNum) << QString::fromUtf8(age) << QString::fromUtf8(sex)
                                   << QString::fromUtf8(birthDate);
        };
        row("adult", "100102", "60", "F", "07/22/1965");
        row("born this week", "100108", "0", "M", "03/13/2026");
        row("birthday tomorrow", "100118", "30", "M", "06/19/1995");
    }
    void patientMaster() {
        QFETCH(QString, hospNum);
        QFETCH(QString, age);
        QFETCH(QString, sex);
        QFETCH(QString, birthDate);
        // Both masters must give the same age, sex and birth date for each row.
        for (suite::clsPatientMaster* master :
             {session().PatientMasterObj.get(), &session().PatientSearch->PatientMaster()}) {
            QVERIFY(master->LoadPatient(hospNum));
            QCOMPARE(master->Age(), age);
            QCOMPARE(master->Sex(), sex);
            QCOMPARE(master->BirthDate(), birthDate);
        }
        // An unknown hospital number answers false.
        QVERIFY(!session().PatientMasterObj->LoadPatient(QStringLiteral("000000")));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPatientComponent)
#include "test_patientcomponent.moc"
