// Every result report with the longest texts a result holds: the interpretation, the diagnosis, a value
// typed as a sentence ("Other", the ventilator set-up, a peak-flow trial), the case number and the sample's
// details, each far longer than its column and the interpretation longer than a page; and with a value that
// fills its column to the last character in bold capitals and a long patient's name. The text is saved as
// the windows save it, the report opened as the window opens it, and every word of every text must be on
// the printed pages, in order, and in the file printed from the viewer each field must show the words the
// page gives it, whole and inside its box; the reference window's workbook holds them whole.

#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsxexport.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "support/expectedtext.h"
#include "support/printedfields.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

using forms::test::ScriptedResponder;
using namespace resultstest;

namespace {

// A text of `words` words as a doctor writes them, each eighth word a numbered mark, so that a word left
// out or printed twice is seen.
QString longText(const QString& mark, int words) {
    static const QStringList kWords{"Recommend", "repeat",   "ABG",       "after",   "2",       "hours",
                                    "on",        "FiO2",     "40%,",      "titrate", "oxygen",  "to",
                                    "SpO2",      "92-96%;",  "correlate", "with",    "chest",   "x-ray",
                                    "and",       "clinical", "findings.", "Patient", "remains", "tachypneic"};
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << (i % 8 == 7 ? QStringLiteral("%1%2").arg(mark).arg(i, 4, 10, QLatin1Char('0'))
                           : kWords[i % kWords.size()]);
    return out.join(u' ');
}

// Whether `words` stand in `printed` in their order (other words may stand between them).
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

using testsupport::wordsOf;

struct Printed {
    QString file;
    QVariantList parameters;
};

// A patient's name of 48 characters, as the master file may hold it.
const QString kLongLast = QStringLiteral("VILLANUEVA-DELA CRUZ");
const QString kLongFirst = QStringLiteral("MARIA CONCEPCION");
const QString kLongMiddle = QStringLiteral("GUTIERREZ");
// A value that fills its column character for character, in capitals, which the result prints in bold.
const QString kCapitals = QStringLiteral("WARM HUMIDIFIED O2 MDM");

// The texts of the fields of a laid-out report, page by page and in the order the page gives them, a grown
// field's lines joined: where a text must be found whole, in order, within one field.
QStringList fieldTexts(const reports::Document& document) {
    QStringList out;
    for (const reports::Page& page : document.pages) {
        for (const reports::Element& e : page.elements) {
            if (e.kind == reports::Element::Kind::Text)
                out << (e.lines.isEmpty() ? e.text : e.lines.join(u' '));
        }
    }
    return out;
}

} // namespace

class TestResultPrints : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void session(const QString& site) {
        m_fx.reset();
        m_fx = sectionSession(site);
        settingsForWriting().Company = QStringLiteral("DEMO GENERAL HOSPITAL");
        settingsForWriting().Address1 = QStringLiteral("100 Main Road, Demo City");
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .status = "W"});
    }

    void header(const QString& interpretation) {
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {QStringLiteral("0"), "H1", "4001", 9001, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM",
                  "I", "1002", "D1", interpretation});
    }

    void entry(const QVariantList& values) {
        QVariantList a{QStringLiteral("0"), 9001};
        a << values;
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), a);
    }

    // Opens the report, prints it from the viewer to a file and renders the printed pages as text, and checks
    // every word of every text on both: on the printed text in order, and in the file within one field, in
    // order, every field of the file showing what its box holds. Answers the printed pages.
    reports::Document checkPrinted(const Printed& p, const QStringList& texts) {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QTest::qFail("pdftotext is not installed", __FILE__, __LINE__);
            return {};
        }
        modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\") + p.file,
                            QStringLiteral("CLINICAL_AREA"), p.parameters);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("result.pdf"));
        // The viewer releases the report when it closes: it is kept open for a caller's workbook.
        const std::shared_ptr<reports::Report> opened = reports::CurrentReport();
        const reports::Document document = testsupport::printedReport(pdf);
        reports::CurrentReport() = opened;
        const QString rendered = reports::toText(document);
        if (rendered.contains(QChar(0x2026))) {
            QTest::qFail(qPrintable(rendered), __FILE__, __LINE__);
            return {};
        }
        const QStringList mismatches = testsupport::pdfFieldMismatches(document, pdf);
        if (!mismatches.isEmpty()) {
            QTest::qFail(qPrintable(mismatches.mid(0, 12).join(u'\n')), __FILE__, __LINE__);
            return {};
        }
        const QStringList onPaper = wordsOf(rendered);
        const QStringList fields = fieldTexts(document);
        const QStringList inFields = wordsOf(fields.join(u' '));
        for (const QString& t : texts) {
            const QStringList words = wordsOf(t);
            QString lost = missingInOrder(words, onPaper);
            if (lost.isEmpty())
                lost = missingInOrder(words, inFields);
            if (!lost.isEmpty()) {
                QTest::qFail(qPrintable(QStringLiteral("\"%1\" is not printed:\n%2").arg(lost, rendered)), __FILE__,
                             __LINE__);
                return {};
            }
            // A text shorter than a page stands in one field; a longer one goes on from page to page.
            const bool inOneField = words.size() > 100 || std::any_of(fields.cbegin(), fields.cend(), [&](const QString& f) {
                return missingInOrder(words, wordsOf(f)).isEmpty();
            });
            if (!inOneField) {
                QTest::qFail(qPrintable(QStringLiteral("no field of the PDF holds \"%1\"").arg(t.left(60))), __FILE__,
                             __LINE__);
                return {};
            }
        }
        return document;
    }

    // Stores a result of request 9001 as the site's window stores it, every typed text of it the
    // interpretation or `other`; answers the report the window prints and adds the texts it printed.
    Printed storeResult(const QString& site, const QString& interpretation, const QString& other,
                        QStringList& texts, const std::function<QString(const QString&)>& typed) {
        const QVariantList hospital{"9001", settings().Company, settings().Address1};
        const QVariantList titled = hospital + QVariantList{"RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"};
        texts = QStringList{interpretation, other};
        Printed p{QStringLiteral("Pulmo_PrintResult.rpt"), titled};
        if (site == u"ZOB") {
            QVariantList v{interpretation};
            for (int i = 1; i <= 15; ++i)
                v << (i == 15 ? other : QString::number(i));
            header(interpretation);
            entry(v << "D2"
                    << "1001");
        } else if (site == u"NOREB") {
            const QString diagnosis = typed(QStringLiteral("D"));
            QVariantList v{interpretation};
            for (int i = 1; i <= 11; ++i)
                v << (i == 5 ? other : QString::number(i));
            header(interpretation);
            entry(v << "1|0|1|0|0|" << diagnosis << "D2"
                    << "1001");
            texts << diagnosis;
        } else if (site == u"QVLB" || site == u"ZAQ") {
            QVariantList v;
            for (int i = 1; i <= 15; ++i)
                v << (i == 15 ? other : QString::number(i));
            header(interpretation);
            entry(v << "D2"
                    << "1001");
            if (site == u"ZAQ")
                p = {QStringLiteral("Pulmo_PrintResult_ZAQ.rpt"), hospital};
        } else if (site == u"PXN") {
            const QString collected = typed(QStringLiteral("T"));
            QVariantList v;
            for (int i = 1; i <= 15; ++i)
                v << (i == 15 ? other : QString::number(i));
            header(interpretation);
            entry(v << "D2"
                    << "1001" << collected);
            texts << collected;
        } else if (site == u"GLIBOX") {
            QVariantList v;
            QStringList details;
            for (const char* mark : {"SN", "AN", "TA", "TD", "ST", "TP"}) {
                details << typed(QString::fromLatin1(mark));
                v << details.last();
            }
            // The sample-detail result prints values 1 to 4, 8 and 10, and the FiO2 kept as value 19.
            for (int i = 1; i <= 18; ++i)
                v << (i == 8 ? other : QString::number(i));
            details << typed(QStringLiteral("FI"));
            header(QString());
            entry(v << interpretation << details.last());
            texts << details;
            p = {QStringLiteral("PulmoResult_ABG.rpt"), hospital + QVariantList{"LIM, ANA"}};
        } else if (site == u"PNLVZ") {
            QVariantList v{interpretation};
            for (int i = 1; i <= 18; ++i)
                v << (i == 8 ? other : i <= 8 ? QString::number(i) : QString());
            header(interpretation);
            entry(v << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
                    << "C-1"
                    << "D2"
                    << "1001");
            p = {QStringLiteral("ABGResult.RPT"), titled};
        } else if (site == u"GENERIC") {
            QVariantList v{interpretation};
            for (int i = 1; i <= 11; ++i)
                v << (i == 11 ? other : QString::number(i));
            header(interpretation);
            entry(v << "D2"
                    << "1001");
            p = {QStringLiteral("pulmoresultABG.RPT"), titled};
        } else {
            const QStringList trials{typed(QStringLiteral("A")), typed(QStringLiteral("B")),
                                     typed(QStringLiteral("C")), typed(QStringLiteral("H"))};
            header(QString());
            c().call(QStringLiteral("Clinical_area..sp_PulmoSaveResultPeak"),
                     {QStringLiteral("0"), 9001, "03/16/2026 09:15:00 AM", trials[0], trials[1], trials[2], "D2",
                      "1001", trials[3]});
            texts = trials;
            p = {QStringLiteral("PrintResultPeak.RPT"), {"9001"}};
        }
        return p;
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // Each window's layout of the stored values, each report as its window opens it.
    void everyWordPrinted_data() {
        QTest::addColumn<QString>("site");
        for (const char* site : {"ZOB", "NOREB", "QVLB", "PXN", "ZAQ", "GLIBOX", "PNLVZ", "GENERIC", "PEAK"})
            QTest::newRow(site) << QString::fromLatin1(site);
    }
    void everyWordPrinted() {
        QFETCH(QString, site);
        session(site == u"GENERIC" || site == u"PEAK" ? QStringLiteral("DEMO") : site);
        QStringList texts;
        const Printed p = storeResult(site, longText(QStringLiteral("I"), 700), longText(QStringLiteral("V"), 60),
                                      texts, [&site](const QString& mark) {
                                          // The peak-flow trials are its longest texts: each longer than a page.
                                          if (site == u"PEAK")
                                              return longText(mark, mark == u"H" ? 10 : 400);
                                          return longText(mark, mark == u"D" ? 80 : 30);
                                      });
        const reports::Document document = checkPrinted(p, texts);
        if (QTest::currentTestFailed())
            return;
        // Every page after the first names the patient and the hospital number, as the first does.
        QVERIFY2(document.pages.size() > 1, qPrintable(reports::toText(document)));
        for (int page = 1; page < document.pages.size(); ++page) {
            QStringList printed;
            for (const reports::Element& e : document.pages[page].elements)
                printed << (e.lines.isEmpty() ? e.text : e.lines.join(u' '));
            const QString onPage = printed.join(u' ');
            QVERIFY2(onPage.contains(QStringLiteral("DELA CRUZ, JUAN SANTOS")) && wordsOf(onPage).contains("H1"),
                     qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(onPage)));
        }
    }

    // A value that fills its column character for character in bold capitals, every typed text of the
    // result that value, and a patient's name of 48 characters: each prints whole in its field of the PDF,
    // no glyph over its neighbour.
    void capitalsAndLongNamePrintWhole_data() { everyWordPrinted_data(); }
    void capitalsAndLongNamePrintWhole() {
        QFETCH(QString, site);
        session(site == u"GENERIC" || site == u"PEAK" ? QStringLiteral("DEMO") : site);
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = ?, FirstName = ?, MiddleName = ? "
                                   "WHERE HospNum = 'H1'"),
                    {kLongLast, kLongFirst, kLongMiddle});
        const QString name = QStringLiteral("%1, %2 %3").arg(kLongLast, kLongFirst, kLongMiddle);
        QCOMPARE(name.size(), 48);
        QStringList texts;
        const Printed p =
            storeResult(site, kCapitals, kCapitals, texts, [](const QString&) { return kCapitals; });
        checkPrinted(p, texts << name);
    }

    // The reference window: an interpretation longer than a page, an "Other" value and a case number
    // typed and saved through the window, printed on ABGResult.RPT and exported to a workbook whole, their
    // apostrophes as typed.
    void referenceWindowPrintsEverything() {
        session(QStringLiteral("DEMO"));
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = 9001"));
        results::provideWindows();
        const QString interpretation = longText(QStringLiteral("I"), 700) + QStringLiteral(" O'BRIEN'S GAS");
        const QString other = longText(QStringLiteral("V"), 60) + QStringLiteral(" PATIENT'S");
        const QString caseNum = longText(QStringLiteral("K"), 12);
        ScriptedResponder r;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            child<QPlainTextEdit>(w, "txtResult")->setPlainText(interpretation);
            child<QLineEdit>(w, "txtEntry_9")->setText(other);
            child<QLineEdit>(w, "txtCaseNum")->setText(caseNum);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        checkPrinted({QStringLiteral("ABGResult.RPT"),
                      {"9001", settings().Company, settings().Address1, "RESPIRATORY CARE SECTION",
                       "Arterial Blood Gas Result"}},
                     {interpretation, other, caseNum});
        QTemporaryDir dir;
        const QString book = dir.filePath(QStringLiteral("result.xlsx"));
        reports::exportXlsx(*reports::CurrentReport(), book);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY(unzip.waitForFinished());
        const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
        for (const QString& t : {interpretation, other})
            QVERIFY2(strings.contains(t.toHtmlEscaped()), qPrintable(t.left(40)));
    }

    // An interpretation with the letters a font joins ("fi", "ffi", "ff", "fl", "ffl"), typed and saved through
    // the reference window and printed from the viewer: a search of the PDF's text finds each of its words, and
    // each field of the file shows the words the page gives it.
    void lettersAFontJoinsAreFoundInThePdf() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext");
        session(QStringLiteral("DEMO"));
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = 9001"));
        results::provideWindows();
        const QString interpretation = QStringLiteral(
            "Difficult weaning: office follow-up with Dr. Griffin-Maffei; efficient fluid balance, staff baffled, "
            "affluent effusion, official shuffle");
        ScriptedResponder r;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            child<QPlainTextEdit>(w, "txtResult")->setPlainText(interpretation);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(c().scalar(QStringLiteral("SELECT Interpretation FROM CLINICAL_AREA..tbPulmoResultEntry "
                                           "WHERE RequestNum = 9001")).toString(),
                 interpretation);
        modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\ABGResult.RPT"),
                            QStringLiteral("CLINICAL_AREA"),
                            {"9001", settings().Company, settings().Address1, "RESPIRATORY CARE SECTION",
                             "Arterial Blood Gas Result"});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("result.pdf"));
        const reports::Document document = testsupport::printedReport(pdf);
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(extract.waitForFinished(60000));
        const QStringList found = wordsOf(QString::fromUtf8(extract.readAllStandardOutput()));
        QStringList missing;
        for (const QString& word : wordsOf(interpretation)) {
            if (!found.contains(word))
                missing << word;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not found: %1 in\n%2")
                                                   .arg(missing.join(u' '), found.join(u' '))));
        const QStringList mismatches = testsupport::pdfFieldMismatches(document, pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 12).join(u'\n')));
    }

    // The page a section head reads: NOREB's interpretation wrapped under its label, the lines below it
    // moved down, nothing cut.
    void wrappedInterpretationPage() {
        session(QStringLiteral("NOREB"));
        const QString interpretation = QStringLiteral(
            "Partially compensated respiratory acidosis with moderate hypoxemia. Recommend repeat ABG after 2 "
            "hours on FiO2 40% and correlate with the chest x-ray before weaning.");
        QVariantList v{interpretation};
        for (int i = 1; i <= 11; ++i)
            v << QString::number(i);
        header(interpretation);
        entry(v << "1|0|1|0|0|"
                << "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK"
                << "D2"
                << "1001");
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(11, 20, 5)));
        modMain::OpenReport(
            reports::programFolder() + QStringLiteral("\\Reports\\Pulmo_PrintResult.rpt"),
            QStringLiteral("CLINICAL_AREA"),
            {"9001", settings().Company, settings().Address1, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"});
        const QString difference =
            testsupport::differenceFromExpected(reports::renderText(*reports::CurrentReport()),
                                                QStringLiteral(RESULTS_TEST_DIR "/expected/printresult_wrapped.txt"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(TestResultPrints)
#include "test_resultprints.moc"
