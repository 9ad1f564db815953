// A walk-in's name as its slip and the Cash Patient Summary show it on screen and on paper. A name may come
// with its accents typed as characters of their own after their letters (a keyboard's dead key, a name
// pasted from another program): "GONZA" + U+0301 + "LEZ". The reports must show it as the same name typed
// with its accented letters: each accent over its letter, where the letter's own accent stands, in the
// viewer and on the printed page.

#include "cashpatients/windows.h"
#include "cashsupport.h"
#include "charging/chargingsupport.h"
#include "hospitaldb/hospitaldb.h"
#include "outpatient/outpatientsupport.h"
#include "patients/frmaddwalkin.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/modmain.h"
#include "platform/reports/reportpreview.h"
#include "startup/reportlaunchersrules.h"
#include "support/printedfields.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace cashtest;

namespace {

// The zooms the slip is looked at in the viewer, and the resolution its printed page is rasterised at.
const QList<int> kZooms{100, 200};
constexpr int kPrintedDpi = 300;

// A report as the viewer showed it: the first page's image at each zoom, the page printed from the viewer
// to a file, and the first page's fields that name the patient, in their order on the page.
struct Shown {
    QList<QImage> viewer; // one per zoom
    QString pdf;
    reports::PageSetup setup;
    QList<reports::Element> patients;
    reports::Document printed; // the pages printed from the viewer
};

// Looks at the report the viewer on screen shows, at each zoom, and prints it from there into `pdf`; the
// patient's fields are the texts `names` picks.
Shown shownAndPrinted(QWidget* viewer, const std::function<bool(const QString&)>& names, const QString& pdf) {
    Shown shown;
    auto* report = qobject_cast<frmReportViewer*>(viewer);
    if (!report || !report->viewer()->pages()) {
        QTest::qFail("no report viewer with pages is showing", __FILE__, __LINE__);
        return shown;
    }
    shown.setup = report->viewer()->pages()->setup();
    for (const reports::Element& e : report->viewer()->pages()->page(0).elements) {
        if (e.kind == reports::Element::Kind::Text && names(e.text))
            shown.patients << e;
    }
    for (const int zoom : kZooms) {
        cashtest::child<QComboBox>(viewer, "cboZoom")->setCurrentText(QStringLiteral("%1%").arg(zoom));
        shown.viewer << cashtest::child<QLabel>(viewer, "lblPageImage")->pixmap().toImage();
    }
    shown.pdf = pdf;
    shown.printed = testsupport::printFromViewer(viewer, pdf);
    return shown;
}

// The rectangle a field stands in on a page image at a resolution.
QRect fieldBox(const reports::PageSetup& setup, const reports::Element& e, int dpi) {
    const QRectF area(reports::pageLayout(setup).paintRectPixels(dpi));
    const double cw = area.width() / setup.columns, lh = area.height() / setup.lines;
    return QRectF(area.left() + e.column * cw, area.top() + e.line * lh, e.width * cw, e.height * lh).toAlignedRect();
}

// The pixels of two images of one field that differ by more than a quarter of the way from white to black,
// and the inked pixels of the first.
struct Difference {
    int differing = 0;
    int ink = 0;
};

Difference compared(const QImage& a, const QImage& b) {
    Difference d;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8), gb = b.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < ga.height(); ++y) {
        for (int x = 0; x < ga.width(); ++x) {
            const int pa = ga.constScanLine(y)[x], pb = gb.constScanLine(y)[x];
            d.ink += pa < 128;
            d.differing += qAbs(pa - pb) > 64;
        }
    }
    return d;
}

QImage rasterised(const QString& pdf) {
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kPrintedDpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, pdf + QStringLiteral(".page")});
    if (!raster.waitForFinished(60000))
        return {};
    return QImage(pdf + QStringLiteral(".page.png"));
}

QString printedText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The first of `words` that does not stand in `printed` after the ones before it; empty when all do.
QString missingInOrder(const QStringList& words, const QStringList& printed) {
    qsizetype at = 0;
    for (const QString& w : words) {
        at = printed.indexOf(w, at);
        if (at < 0)
            return w;
        ++at;
    }
    return {};
}

} // namespace

class TestAccentedNames : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    QTemporaryDir m_dir;
    db::Connection& db() { return m_fixture->db(); }

    // Registers a walk-in under the typed names, assesses an exam for him under his last name and looks at the
    // slip the assessment's Print shows: at each zoom of the viewer, then printed from the viewer to a file.
    Shown registeredAndAssessed(const QString& last, const QString& first, const QString& file) {
        Shown slip;
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget* d) { registerWalkIn(d, last, first); });
        frmAddWalkIn::instance().exec();
        if (!frmAddWalkIn::instance().NewEntry()) {
            QTest::qFail(qPrintable(QStringLiteral("not registered: ") + answers.texts().join(u'|')), __FILE__,
                         __LINE__);
            return slip;
        }
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, last, QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            forms::test::whenModalShown([&](QWidget* viewer) {
                slip = shownAndPrinted(
                    viewer, [](const QString& text) { return text.startsWith(QStringLiteral("Patient: ")); },
                    m_dir.filePath(file));
            });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
        });
        return slip;
    }

    // The walk-in's assessment paid at the cashier under `receipt` on `day`, and its exam requested under the
    // receipt that day through the out-patient request window, as the section charges a paid walk-in.
    void paidAndRequested(const QString& last, const QString& receipt, const QDateTime& day) {
        Clock::pin(day);
        forms::test::ScriptedResponder answers;
        const QString hospNum =
            db().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbCashPatient WHERE LastName = ?"), {last})
                .toString();
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Ornumber = ?, ORDate = ? WHERE HospNum = ?"),
                     {receipt, day, hospNum});
        hospitaldb::cashierPaid(db(), receipt);
        const double paid =
            db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE Ornumber = ?"),
                        {receipt})
                .toDouble();
        outpatienttest::withOutRequest(outpatienttest::cashBasis(hospNum, receipt, paid), [&](frmOutRequest& w) {
            cashtest::box(&w, "txtDoctorID")->setText(QStringLiteral("D101"));
            QTest::mouseClick(cashtest::button(&w, "cmdSave"), Qt::LeftButton);
        });
        Clock::pin(testsupport::Fixture::demoMoment());
    }

    // The Cash Patient Summary of a day as its menu item opens it, shown in the viewer and printed from there.
    Shown cashPatientSummary(const QDate& date, const std::function<bool(const QString&)>& names) {
        const std::optional<launchers::Launcher> l = launchers::launcherFor(QStringLiteral("mnuCashSummary"), {});
        if (!l) {
            QTest::qFail("the Cash Patient Summary has no launcher", __FILE__, __LINE__);
            return {};
        }
        const QString day = date.toString(QStringLiteral("MM/dd/yyyy"));
        const launchers::Answers answers{day, day, QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"), {}, {}};
        modMain::OpenReport(reports::resolvePath(reports::programFolder() + l->reportFile), launchers::reportDatabase(),
                            launchers::valuesFor(*l, answers));
        Shown summary;
        forms::test::whenModalShown([&](QWidget* viewer) {
            summary = shownAndPrinted(viewer, names, m_dir.filePath(day.section(u'/', 1, 1) + QStringLiteral(".pdf")));
        });
        modMain::ShowReport(false, l->title, false);
        return summary;
    }

private Q_SLOTS:
    void init() {
        m_fixture = chargingtest::demoSession();
        cashpatients::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // The patient's field `a` of one report shown and `b` of another (or the same), ink for ink: at each zoom
    // of the viewer and on the printed page.
    static void expectInkAlike(const QString& what, const Shown& one, const reports::Element& a, const Shown& other,
                               const reports::Element& b) {
        QCOMPARE(one.viewer.size(), kZooms.size());
        QCOMPARE(other.viewer.size(), kZooms.size());
        for (int z = 0; z < kZooms.size(); ++z) {
            const int dpi = 96 * kZooms[z] / 100;
            const Difference d = compared(one.viewer[z].copy(fieldBox(one.setup, a, dpi)),
                                          other.viewer[z].copy(fieldBox(other.setup, b, dpi)));
            QVERIFY2(d.ink > 50,
                     qPrintable(QStringLiteral("%1 at %2%: %3 inked pixels").arg(what).arg(kZooms[z]).arg(d.ink)));
            QVERIFY2(d.differing == 0,
                     qPrintable(QStringLiteral("%1 in the viewer at %2%: %3 of the name's pixels differ")
                                    .arg(what)
                                    .arg(kZooms[z])
                                    .arg(d.differing)));
        }
        const Difference d = compared(rasterised(one.pdf).copy(fieldBox(one.setup, a, kPrintedDpi)),
                                      rasterised(other.pdf).copy(fieldBox(other.setup, b, kPrintedDpi)));
        QVERIFY2(d.ink > 200,
                 qPrintable(QStringLiteral("%1: the printed name has %2 inked pixels").arg(what).arg(d.ink)));
        QVERIFY2(d.differing == 0,
                 qPrintable(QStringLiteral("%1 on paper: %2 of the name's pixels differ").arg(what).arg(d.differing)));
    }

    // The accents typed after their letters are kept as typed, in the walk-in's record, in his assessment and
    // in his paid request, and the patient's field shows the name ink for ink as the name typed with its
    // accented letters: on the slip and on the Cash Patient Summary, at each zoom of the viewer and on the
    // printed page, whose text reads the name whole.
    void accentsStandOverTheirLetters() {
        for (const char* tool : {"pdftoppm", "pdftotext"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        const QString separateName = QStringLiteral("GONZA\u0301LEZ, NIN\u0303A");
        const QString accentedName = QStringLiteral("GONZ\u00c1LEZ, NI\u00d1A");
        const Shown separate = registeredAndAssessed(QStringLiteral("GONZA\u0301LEZ"), QStringLiteral("NIN\u0303A"),
                                                     QStringLiteral("separate.pdf"));
        const Shown accented = registeredAndAssessed(QStringLiteral("GONZ\u00c1LEZ"), QStringLiteral("NI\u00d1A"),
                                                     QStringLiteral("accented.pdf"));
        QCOMPARE(rowsOf(db(), "SELECT LastName, FirstName FROM PATIENT_DATA..tbCashPatient WHERE LastName LIKE 'GONZ%' "
                              "ORDER BY HospNum"),
                 (QList<QStringList>{{"GONZA\u0301LEZ", "NIN\u0303A"}, {"GONZ\u00c1LEZ", "NI\u00d1A"}}));
        QCOMPARE(rowsOf(db(), "SELECT PatientName FROM BILLING..tbCashAssessment WHERE PatientName LIKE 'GONZ%' "
                              "ORDER BY refnum"),
                 (QList<QStringList>{{separateName}, {accentedName}}));
        QCOMPARE(separate.patients.size(), 1);
        QCOMPARE(accented.patients.size(), 1);
        QVERIFY(separate.patients[0].text.contains(separateName));
        QCOMPARE(testsupport::asRead(separate.patients[0].text), accented.patients[0].text);
        expectInkAlike(QStringLiteral("the slip"), separate, separate.patients[0], accented, accented.patients[0]);
        if (QTest::currentTestFailed())
            return;

        // Each paid and requested on a day of its own, so that each stands on the first line of its day's Cash
        // Patient Summary, where the other stands on the other's.
        const QDateTime first = testsupport::Fixture::demoMoment(), second = first.addDays(1);
        paidAndRequested(QStringLiteral("GONZA\u0301LEZ"), QStringLiteral("OR-990101"), first);
        paidAndRequested(QStringLiteral("GONZ\u00c1LEZ"), QStringLiteral("OR-990102"), second);
        QCOMPARE(rowsOf(db(), "SELECT r.RefNum, w.LastName, w.FirstName FROM CLINICAL_AREA..tbPulmoMaster r JOIN "
                              "PATIENT_DATA..tbCashPatient w ON w.HospNum = r.HospNum WHERE r.RefNum LIKE 'OR-9901%' "
                              "ORDER BY r.RefNum"),
                 (QList<QStringList>{{"OR-990101", "GONZA\u0301LEZ", "NIN\u0303A"},
                                     {"OR-990102", "GONZ\u00c1LEZ", "NI\u00d1A"}}));
        const auto named = [&](const QString& text) { return text == separateName || text == accentedName; };
        const Shown separateSummary = cashPatientSummary(first.date(), named);
        const Shown accentedSummary = cashPatientSummary(second.date(), named);
        QCOMPARE(separateSummary.patients.size(), 1);
        QCOMPARE(separateSummary.patients[0].text, separateName);
        QCOMPARE(accentedSummary.patients.size(), 1);
        QCOMPARE(accentedSummary.patients[0].text, accentedName);
        QCOMPARE(separateSummary.patients[0].line, accentedSummary.patients[0].line);
        expectInkAlike(QStringLiteral("the Cash Patient Summary"), separateSummary, separateSummary.patients[0],
                       accentedSummary, accentedSummary.patients[0]);
        if (QTest::currentTestFailed())
            return;

        for (const QString& pdf : {separate.pdf, accented.pdf}) {
            const QString text = testsupport::asRead(printedText(pdf));
            QVERIFY2(text.contains(QStringLiteral("Patient: ") + accentedName), qPrintable(text));
        }
        for (const QString& pdf : {separateSummary.pdf, accentedSummary.pdf})
            QVERIFY2(testsupport::asRead(printedText(pdf)).contains(accentedName), qPrintable(printedText(pdf)));
    }

    // A walk-in's name that another system stored in the patient master with the characters it ends its lines
    // with, and a tab (the registration refuses them; other systems writing the master do not): the Cash Patient
    // Summary printed from the viewer shows every letter of it, the growing patient field a name a line, none
    // dropped or joined to the next, in the page's fields and in the PDF's text.
    void namesStoredWithLineEndsPrintEveryLetter() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext");
        registeredAndAssessed(QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("slip.pdf"));
        const QDateTime day = testsupport::Fixture::demoMoment();
        paidAndRequested(QStringLiteral("SANTOS"), QStringLiteral("OR-990201"), day);
        const QString last = QStringLiteral("SANTOS\u2028REYES\u2029DELA\fCRUZ\rLIM\r\nTAN\vGO\u0085YU");
        const QString first = QStringLiteral("ANA\tMARIA");
        // Written by the statement itself, character by character, as that system writes them: this program's
        // own values refuse a control character.
        const QString code = qEnvironmentVariable("PULMO_TEST_ENGINE") == u"postgresql" ? QStringLiteral("chr(%1)")
                                                                                           : QStringLiteral("char(%1)");
        const auto written = [&code](const QString& text) {
            QStringList parts;
            for (const QChar c : text)
                parts << code.arg(int(c.unicode()));
            return parts.join(QStringLiteral(" || "));
        };
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET LastName = %1, FirstName = %2 "
                                    "WHERE LastName = 'SANTOS'")
                         .arg(written(last), written(first)));
        QCOMPARE(rowsOf(db(), "SELECT r.RefNum, w.LastName, w.FirstName FROM CLINICAL_AREA..tbPulmoMaster r JOIN "
                              "PATIENT_DATA..tbCashPatient w ON w.HospNum = r.HospNum WHERE r.RefNum = 'OR-990201'"),
                 (QList<QStringList>{{"OR-990201", last, first}}));

        const Shown summary =
            cashPatientSummary(day.date(), [](const QString& text) { return text.startsWith(QStringLiteral("SANTOS")); });
        QCOMPARE(summary.patients.size(), 1);
        const QStringList words{"SANTOS", "REYES", "DELA", "CRUZ", "LIM", "TAN", "GO", "YU,", "ANA", "MARIA"};
        const reports::Element& field = summary.patients[0];
        QCOMPARE(testsupport::wordsOf(field.lines.isEmpty() ? field.text : field.lines.join(u' ')).join(u' '),
                 words.join(u' '));
        const QString text = printedText(summary.pdf);
        const QString lost = missingInOrder(words, testsupport::wordsOf(text));
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("\"%1\" is not in the PDF's text:\n%2").arg(lost, text)));
        const QStringList mismatches = testsupport::pdfFieldMismatches(summary.printed, summary.pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 12).join(u'\n')));
    }
};

QTEST_MAIN(TestAccentedNames)
#include "test_accentednames.moc"
