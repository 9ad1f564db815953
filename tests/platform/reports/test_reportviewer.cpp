#include "platform/forms/modaltest.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/frmviewreport.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "reportfixture.h"
#include "support/printedfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Eighty in-patients in four rooms of three stations: a census of several pages.
void addManyPatients(db::Connection& c) {
    for (int i = 0; i < 80; ++i) {
        const QString hosp = QStringLiteral("HX%1").arg(i, 3, 10, QChar(u'0'));
        c.execute("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)",
                  {hosp, QStringLiteral("PATIENT %1").arg(i, 2, 10, QChar(u'0')), "TEST"});
        c.execute("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES (?, ?, ?, ?)",
                  {QStringLiteral("2000%1").arg(i, 2, 10, QChar(u'0')), hosp,
                   QStringList{"301", "ICU1", "405", "302"}.at(i % 4), "2026-03-01 08:00:00"});
    }
}

template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A button of a dialog's button box, found by its caption.
QPushButton* buttonCaptioned(QWidget* w, const QString& caption) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == caption)
            return b;
    }
    qFatal("no button %s", qPrintable(caption));
    return nullptr;
}

// Forty numbered lines on pages of twelve, each page saying its number: a report of several Letter pages.
const char* kNumbered = R"RPT(# Test report: forty numbered lines over several pages.
{
  "title": "Numbered",
  "page": { "columns": 40, "lines": 12 },
  "data": ["WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)", "SELECT i FROM n"],
  "pageHeader": [ [ { "text": "Number" } ], [ { "line": "single" } ] ],
  "detail": [ [ { "at": 2, "width": 10, "field": "i" } ] ],
  "pageFooter": [ [ { "text": "Page {@Page} of {@Pages}", "align": "right" } ] ]
})RPT";

// The pages of a PDF as pdftotext reads them: each page's number as the report printed it ("Page n of m"),
// 0 for a page without one, and each page's size in points.
struct PrintedPages {
    QList<int> numbers;
    QList<QSizeF> sizes;
};

PrintedPages printedPages(const QString& pdf) {
    PrintedPages out;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    static const QRegularExpression pageOf(QStringLiteral("Page (\\d+) of \\d+"));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (const QString& page : std::as_const(pages))
        out.numbers << pageOf.match(page).captured(1).toInt();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QString::number(pages.size()), pdf});
    info.waitForFinished(60000);
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto m = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); m.hasNext();) {
        const auto found = m.next();
        out.sizes << QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return out;
}

// How the print dialog is answered: which pages, in which order, how many copies, on which paper.
struct DialogAnswer {
    QString range = {}; // "all", "2-3" (Pages from 2 to 3) or "current"
    bool reverse = false;
    int copies = 1;
    bool collate = true;
    QString paper = {};   // an entry of the paper list of the printer's properties; empty: the paper it opens on
    QString pages = {};   // typed into the "Pages:" field (a queue's dialog offers it); empty: not used
    QString pageSet = {}; // "Odd Pages" or "Even Pages"; empty: all of them
};

using testsupport::queueDone;
using testsupport::testQueue;

} // namespace

Q_DECLARE_METATYPE(DialogAnswer)

class TestReportViewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS);
    }
    void cleanup() { reports::setPrinterChooser({}); }

    void previewPagesAndZoom() {
        ReportFixture fx;
        addManyPatients(*fx.connection);
        fx.refreshCensus(QDate(2026, 3, 5));
        modMain::OpenReport(reports::reportPath("CensusByStation.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        std::weak_ptr<reports::Report> opened = reports::CurrentReport();
        bool checked = false;
        forms::test::whenModalShown([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Census by Station"));
            QVERIFY(w->windowState() & Qt::WindowMaximized);
            auto* label = child<QLabel>(w, "lblPage");
            auto* image = child<QLabel>(w, "lblPageImage");
            QVERIFY(label->text().startsWith(QStringLiteral("Page 1 of ")));
            const int pages = label->text().section(u' ', 3).toInt();
            QVERIFY(pages >= 2);
            QVERIFY(!child<QPushButton>(w, "cmdPrevious")->isEnabled());
            QTest::mouseClick(child<QPushButton>(w, "cmdNext"), Qt::LeftButton);
            QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
            QTest::mouseClick(child<QPushButton>(w, "cmdLast"), Qt::LeftButton);
            QCOMPARE(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
            QVERIFY(!child<QPushButton>(w, "cmdNext")->isEnabled());
            QTest::mouseClick(child<QPushButton>(w, "cmdFirst"), Qt::LeftButton);
            QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));

            const int width100 = image->pixmap().width();
            child<QComboBox>(w, "cboZoom")->setCurrentText(QStringLiteral("200%"));
            QCOMPARE(image->pixmap().width(), width100 * 2);
            child<QComboBox>(w, "cboZoom")->setCurrentText(QStringLiteral("50%"));
            QCOMPARE(image->pixmap().width(), width100 / 2);

            // No group tree unless the caller asks for one.
            QVERIFY(!child<QTreeWidget>(w, "tvwGroups")->isVisible());
            checked = true;
            w->close();
        });
        modMain::ShowReport(false, "Census by Station", false);
        QVERIFY(checked);
        QVERIFY(!reports::CurrentReport());
        QVERIFY(opened.expired());
    }

    void groupTreeJumpsToItsPage() {
        ReportFixture fx;
        addManyPatients(*fx.connection);
        fx.refreshCensus(QDate(2026, 3, 5));
        modMain::OpenReport(reports::reportPath("CensusByStation.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        bool checked = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* tree = child<QTreeWidget>(w, "tvwGroups");
            QVERIFY(tree->isVisible());
            QVERIFY(tree->isEnabled());
            QCOMPARE(tree->topLevelItemCount(), 3); // 3RD, 4TH and ICU
            QTreeWidgetItem* last = tree->topLevelItem(2);
            QCOMPARE(last->text(0), QStringLiteral("Station ICU"));
            const int page = last->data(0, Qt::UserRole).toInt();
            QVERIFY(page > 0);
            Q_EMIT tree->itemClicked(last, 0);
            QCOMPARE(child<QLabel>(w, "lblPage")->text().section(u' ', 1, 1).toInt(), page + 1);
            checked = true;
        });
        modMain::ShowReport(true, "Census by Station", false);
        QVERIFY(checked);
    }

    void printGoesToThePrinterAndCloses() {
        ReportFixture fx;
        const QString pdf = fx.dir.filePath("slip.pdf");
        bool askedWithDialog = false;
        reports::setPrinterChooser([&](QPrinter& printer, bool withDialog) {
            askedWithDialog = withDialog;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA",
                            {"H", "A", "U", "C000101PA", "100231", "PA", "ORIGINAL COPY", "JOB1"});
        bool stillOpen = true;
        forms::test::whenModalShown([&](QWidget* w) {
            QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            stillOpen = w->isVisible();
        });
        modMain::ShowReport(false, "Charge Slip Printing", false);
        QVERIFY(askedWithDialog);
        QVERIFY(!stillOpen);
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    // The viewer opens with the keyboard on the page, never on Print: a Space pressed at once prints
    // nothing and asks for no printer, and the page keys turn the pages from there (End: the last).
    void firstSpacePrintsNothing() {
        ReportFixture fx;
        addManyPatients(*fx.connection);
        fx.refreshCensus(QDate(2026, 3, 5));
        bool asked = false;
        reports::setPrinterChooser([&](QPrinter&, bool) {
            asked = true;
            return false;
        });
        modMain::OpenReport(reports::reportPath("CensusByStation.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        QString holder;
        bool onPage = false;
        bool stillOpen = false;
        QString shownPage;
        forms::test::whenModalShown([&](QWidget* w) {
            QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), 10000);
            QWidget* focus = QApplication::focusWidget();
            holder = QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName();
            QWidget* page = child<QWidget>(w, "scrPage");
            onPage = focus->isVisible() && (focus == page || page->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Space);
            stillOpen = w->isVisible();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            shownPage = child<QLabel>(w, "lblPage")->text();
        });
        modMain::ShowReport(true, "Census by Station", false);
        QVERIFY2(onPage, qPrintable(QStringLiteral("the keyboard is on %1").arg(holder)));
        QVERIFY(!asked);
        QVERIFY(stillOpen);
        // End went to the last page of several.
        const QStringList words = shownPage.split(u' ');
        QVERIFY2(words.size() == 4 && words.at(1) == words.at(3) && words.at(1).toInt() >= 2, qPrintable(shownPage));
    }

    void cancelledPrintDialogKeepsTheViewer() {
        ReportFixture fx;
        reports::setPrinterChooser([](QPrinter&, bool) { return false; });
        modMain::OpenReport(reports::reportPath("GrandCensus.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        bool stillOpen = false;
        forms::test::whenModalShown([&](QWidget* w) {
            QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            stillOpen = w->isVisible();
        });
        modMain::ShowReport(false, "All Patients Census", false);
        QVERIFY(stillOpen);
    }

    // The real print dialog, answered as a user answers it: the file printer with a file's name, then under
    // Options the pages (all, from 2 to 3, or the current page), the order and the copies, and the paper in
    // the printer's properties; then Print. The dialog opens knowing the report's pages, all of them chosen,
    // and the report's Letter paper; the file holds the pages asked for, in the order and as many times as
    // asked, on the paper chosen, the report's page whole on it, or, on a paper too small to read it, nothing,
    // and the user is told why.
    // Printed from the viewer through the real print dialog, to a file ("Print to File (PDF)") and to a print
    // queue (its driver the generic PDF printer's, its device a file): every choice of the dialog is applied
    // once, by the program or by the queue. Read back from the file the queue wrote: the pages in their order,
    // each page's size and orientation, the report's page whole on it.
    void printDialogAnswered_data() {
        QTest::addColumn<bool>("queue");       // to the test's print queue, else to a file
        QTest::addColumn<bool>("landscape");   // the report's pages lie across their Letter paper
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<QList<int>>("pages"); // the report's pages the file holds, in order; empty: all once
        QTest::addColumn<QSizeF>("size");      // of each page, in points; empty: no file
        QTest::addColumn<bool>("turned");      // the page's lines run along the sheet's height
        QTest::addColumn<QString>("message");  // what the user is told; empty: nothing
        const QSizeF letter(612, 792), a4(595.276, 841.89), legal(612, 1008), across(792, 612);
        constexpr int kFile = 1, kQueue = 2, kBoth = kFile | kQueue;
        struct Row {
            const char* name;
            bool landscape;
            DialogAnswer answer;
            QList<int> pages;
            QSizeF size;
            QString message;
            int on; // kFile, kQueue or both: where the choice is offered (a queue's paper list has no A4 Small,
                    // "Print to File" no "Pages:" field and no page set)
        };
        const QList<Row> rows{
            {"all", false, {.range = "all"}, {}, letter, {}, kBoth},
            {"pages 2 to 3", false, {.range = "2-3"}, {2, 3}, letter, {}, kBoth},
            {"pages 2 to 3 in reverse", false, {.range = "2-3", .reverse = true}, {3, 2}, letter, {}, kBoth},
            {"the current page", false, {.range = "current"}, {4}, letter, {}, kBoth},
            {"two copies collated", false, {.range = "2-3", .copies = 2, .collate = true}, {2, 3, 2, 3}, letter, {},
             kBoth},
            {"two copies not collated", false, {.range = "2-3", .copies = 2, .collate = false}, {2, 2, 3, 3}, letter,
             {}, kBoth},
            {"A4", false, {.range = "all", .paper = "A4"}, {}, a4, {}, kBoth},
            {"A4 Small", false, {.range = "2-3", .paper = "A4 Small"}, {2, 3}, a4, {}, kFile},
            {"Legal", false, {.range = "all", .paper = "Legal"}, {}, legal, {}, kBoth},
            {"A5, too small", false, {.range = "all", .paper = "A5"}, {}, QSizeF(), "too small to be read", kBoth},
            {"a landscape report", true, {.range = "all"}, {}, across, {}, kBoth},
            {"a landscape report, pages 2 to 3 in reverse", true, {.range = "2-3", .reverse = true}, {3, 2}, across,
             {}, kBoth},
            {"a landscape report on A4", true, {.range = "all", .paper = "A4"}, {}, QSizeF(841.89, 595.276), {}, kBoth},
            {"a landscape report on A5, too small", true, {.range = "all", .paper = "A5"}, {}, QSizeF(),
             "too small to be read", kBoth},
            {"Pages: 2-3", false, {.range = "all", .pages = "2-3"}, {2, 3}, letter, {}, kQueue},
            {"Pages: 4-5", false, {.range = "all", .pages = "4-5"}, {4, 5}, letter, {}, kQueue},
            {"Pages: 1,3-4 in reverse", false, {.range = "all", .reverse = true, .pages = "1,3-4"}, {4, 3, 1}, letter,
             {}, kQueue},
            {"odd pages of 2 to 5", false, {.range = "2-5", .pageSet = "Odd Pages"}, {3, 5}, letter, {}, kQueue},
            {"odd pages of 2 to 5 in reverse", false, {.range = "2-5", .reverse = true, .pageSet = "Odd Pages"},
             {5, 3}, letter, {}, kQueue},
            {"even pages in reverse", false, {.range = "all", .reverse = true, .pageSet = "Even Pages"}, {4, 2},
             letter, {}, kQueue},
            {"odd pages of Pages: 2-5", false, {.range = "all", .pages = "2-5", .pageSet = "Odd Pages"}, {3, 5},
             letter, {}, kQueue},
            {"even pages of Pages: 2-5, two copies not collated, in reverse", false,
             {.range = "all", .reverse = true, .copies = 2, .collate = false, .pages = "2-5", .pageSet = "Even Pages"},
             {4, 4, 2, 2}, letter, {}, kQueue},
        };
        for (const Row& r : rows) {
            for (const bool queue : {false, true}) {
                if (!(r.on & (queue ? kQueue : kFile)))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(r.name),
                                                                        queue ? QStringLiteral("queue") : QStringLiteral("file"))))
                    // A queue's sheets go through the printer upright: a page that lies across its paper
                    // is turned on its sheet.
                    << queue << r.landscape << r.answer << r.pages
                    << (queue && r.landscape ? r.size.transposed() : r.size) << (queue && r.landscape) << r.message;
            }
        }
    }
    void printDialogAnswered() {
        QFETCH(bool, queue);
        QFETCH(bool, landscape);
        QFETCH(DialogAnswer, answer);
        QFETCH(QList<int>, pages);
        QFETCH(QSizeF, size);
        QFETCH(bool, turned);
        QFETCH(QString, message);
        if (queue && testQueue().isEmpty())
            QSKIP("no print queue to print to: PULMO_TEST_PRINTER is not set (scripts/testcups.sh starts one)");
        for (const char* tool : {"pdftotext", "pdfinfo", "lpstat"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() || (!queue && tool[0] == 'l'),
                     tool);
        ReportFixture fx;
        const QString pdf = queue ? testsupport::testQueueFile() : fx.dir.filePath("printed.pdf");
        QFile::remove(pdf);
        QString definition = QString::fromUtf8(kNumbered);
        if (landscape)
            definition.replace(QStringLiteral("\"lines\": 12 }"), QStringLiteral("\"lines\": 12, \"orientation\": \"landscape\" }"));
        modMain::OpenReport(fx.writeReport(QStringLiteral("numbered.rpt"), definition), "CLINICAL_AREA", {});
        forms::test::ScriptedResponder told;
        reports::Document shown;
        int pageCount = 0;
        bool answered = false, stillOpen = false;
        forms::test::whenModalShown([&](QWidget* viewer) {
            auto* report = qobject_cast<frmReportViewer*>(viewer);
            QVERIFY(report && report->viewer()->pages());
            shown = report->viewer()->pages()->document();
            pageCount = int(shown.pages.size());
            QVERIFY2(pageCount >= 5, qPrintable(reports::toText(shown)));
            // The user looks at the fourth page.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(child<QPushButton>(viewer, "cmdNext"), Qt::LeftButton);
            QCOMPARE(child<QLabel>(viewer, "lblPage")->text(), QStringLiteral("Page 4 of %1").arg(pageCount));
            forms::test::ModalSpy dialog([&](QWidget* d) {
                QVERIFY(qobject_cast<QPrintDialog*>(d));
                auto* printers = child<QComboBox>(d, "printers");
                printers->setCurrentIndex(printers->findText(queue ? testQueue() : QStringLiteral("Print to File (PDF)")));
                QVERIFY(printers->currentIndex() >= 0);
                if (!queue)
                    child<QLineEdit>(d, "filename")->setText(pdf);
                QTest::mouseClick(buttonCaptioned(d, QStringLiteral("&Options >>")), Qt::LeftButton);
                auto* from = child<QSpinBox>(d, "from");
                auto* to = child<QSpinBox>(d, "to");
                QVERIFY(child<QRadioButton>(d, "printAll")->isChecked());
                QCOMPARE(from->maximum(), pageCount);
                QCOMPARE(to->maximum(), pageCount);
                QCOMPARE(to->value(), pageCount);
                if (answer.range == u"2-3" || answer.range == u"2-5") {
                    QTest::mouseClick(child<QRadioButton>(d, "printRange"), Qt::LeftButton);
                    from->setValue(2);
                    to->setValue(answer.range.mid(2).toInt());
                } else if (answer.range == u"current") {
                    auto* current = child<QRadioButton>(d, "printCurrentPage");
                    QVERIFY2(current->isVisible(), "the dialog offers no current page");
                    QTest::mouseClick(current, Qt::LeftButton);
                }
                if (!answer.pages.isEmpty()) {
                    auto* field = child<QRadioButton>(d, "pagesRadioButton");
                    QVERIFY2(field->isEnabled(), "the dialog offers no \"Pages:\" field");
                    QTest::mouseClick(field, Qt::LeftButton);
                    child<QLineEdit>(d, "pagesLineEdit")->setText(answer.pages);
                }
                if (!answer.pageSet.isEmpty()) {
                    auto* set = child<QComboBox>(d, "pageSetCombo");
                    QVERIFY2(set->isEnabled(), "the dialog offers no page set");
                    set->setCurrentIndex(set->findText(answer.pageSet));
                    QCOMPARE(set->currentText(), answer.pageSet);
                }
                child<QCheckBox>(d, "reverse")->setChecked(answer.reverse);
                child<QSpinBox>(d, "copies")->setValue(answer.copies);
                child<QCheckBox>(d, "collate")->setChecked(answer.collate);
                // The printer's properties open on the report's paper and orientation.
                QString openedOn;
                bool openedAcross = false;
                forms::test::ModalSpy properties([&](QWidget* p) {
                    auto* papers = child<QComboBox>(p, "pageSizeCombo");
                    openedOn = papers->currentText();
                    openedAcross = child<QRadioButton>(p, "landscape")->isChecked();
                    if (!answer.paper.isEmpty()) {
                        papers->setCurrentIndex(papers->findText(answer.paper));
                        QCOMPARE(papers->currentText(), answer.paper);
                    }
                    QTest::mouseClick(buttonCaptioned(p, QStringLiteral("OK")), Qt::LeftButton);
                });
                QTest::mouseClick(child<QPushButton>(d, "properties"), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(properties.done(), forms::test::windowWaitMs());
                QVERIFY2(openedOn.startsWith(QStringLiteral("Letter")) || openedOn.startsWith(QStringLiteral("US Letter")),
                         qPrintable(openedOn));
                QCOMPARE(openedAcross, landscape);
                answered = true;
                QTest::mouseClick(buttonCaptioned(d, QStringLiteral("&Print")), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(viewer, "cmdPrint"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(dialog.done(), forms::test::windowWaitMs());
            stillOpen = viewer->isVisible();
        });
        modMain::ShowReport(false, QStringLiteral("Numbered"), false);
        QVERIFY(answered);
        if (!message.isEmpty()) {
            QVERIFY2(!QFile::exists(pdf), "a paper too small printed all the same");
            QCOMPARE(told.prompts().size(), 1);
            QVERIFY2(told.last().text.contains(message), qPrintable(told.last().text));
            QVERIFY2(stillOpen, "the viewer closed without printing");
            return;
        }
        QVERIFY(told.prompts().isEmpty());
        QVERIFY(!stillOpen);
        if (queue)
            QTRY_VERIFY_WITH_TIMEOUT(queueDone(), 60000);
        if (pages.isEmpty()) {
            for (int p = 1; p <= pageCount; ++p)
                pages << p;
        }
        const PrintedPages printed = printedPages(pdf);
        QCOMPARE(printed.numbers, pages);
        QCOMPARE(printed.sizes.size(), pages.size());
        for (const QSizeF& s : printed.sizes)
            QVERIFY2(qAbs(s.width() - size.width()) < 1 && qAbs(s.height() - size.height()) < 1,
                     qPrintable(QStringLiteral("a page of %1 x %2 points").arg(s.width()).arg(s.height())));
        // Each printed page shows the words of the report's page, each on the paper.
        const QList<QList<testsupport::PdfWord>> words = testsupport::pdfWords(pdf);
        QCOMPARE(words.size(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QStringList want;
            for (const reports::Element& e : shown.pages[pages[i] - 1].elements)
                want << testsupport::wordsOf(e.text);
            QStringList got;
            for (const testsupport::PdfWord& w : words[i]) {
                got << w.text;
                QVERIFY2(QRectF(QPointF(0, 0), size).contains(w.box), qPrintable(w.text));
                if (w.text == u"Number")
                    QVERIFY2(turned == (w.box.height() > w.box.width()), "the page's lines run the wrong way");
            }
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, want);
        }
    }

    // The export panel: what the save dialog answers decides what happens.
    void exportPanel_data() {
        QTest::addColumn<QString>("chosen"); // relative to the test folder; empty: dialog cancelled
        QTest::addColumn<bool>("existing");  // a file is there already
        QTest::addColumn<forms::Answer>("replace");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("lastMessage");
        QTest::newRow("new file") << "slip.xlsx" << false << forms::Answer::Yes << true << "Export successful";
        QTest::newRow("name without extension") << "slip" << false << forms::Answer::Yes << true << "Export successful";
        QTest::newRow("cancelled dialog") << "" << false << forms::Answer::Yes << false << "";
        QTest::newRow("existing file, replace")
            << "slip.xlsx" << true << forms::Answer::Yes << true << "Export successful";
        QTest::newRow("existing file, keep") << "slip.xlsx" << true << forms::Answer::No << false << "already exists";
        QTest::newRow("folder missing") << "gone/slip.xlsx" << false << forms::Answer::Yes << false
                                        << "could not be exported";
    }
    void exportPanel() {
        QFETCH(QString, chosen);
        QFETCH(bool, existing);
        QFETCH(forms::Answer, replace);
        QFETCH(bool, written);
        QFETCH(QString, lastMessage);
        ReportFixture fx;
        const QString target = chosen.isEmpty() ? QString() : fx.dir.filePath(chosen);
        const QString file = target.endsWith(".xlsx") || target.isEmpty() ? target : target + ".xlsx";
        if (existing) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA",
                            {"H", "A", "U", "C000101PA", "100231", "PA", "ORIGINAL COPY", "JOB1"});
        forms::test::ScriptedResponder responder;
        if (chosen.isEmpty())
            responder.answer(forms::Answer::Cancel);
        else
            responder.answerValue(target);
        if (existing)
            responder.answer(replace);
        forms::test::whenModalShown([&](QWidget* w) {
            auto* panel = child<QFrame>(w, "pctMore");
            QVERIFY(!panel->isVisible());
            QTest::mouseClick(child<QPushButton>(w, "cmdMore"), Qt::LeftButton);
            QVERIFY(panel->isVisible());
            auto* excel = child<QToolButton>(w, "imgExcel");
            QCOMPARE(excel->text(), QStringLiteral("Export Report to Microsoft Excel Document"));
            QTest::mouseClick(excel, Qt::LeftButton);
        });
        modMain::ShowReport(false, "Charge Slip Printing", false);

        QCOMPARE(responder.prompts().first().kind, forms::Prompt::Kind::SaveFile);
        QVERIFY(responder.prompts().first().defaultValue.endsWith(QStringLiteral("/ChargeSlipNew.xlsx")));
        const bool isWorkbook = !file.isEmpty() && QFileInfo(file).size() > 1000;
        QCOMPARE(isWorkbook, written);
        if (lastMessage.isEmpty()) {
            QCOMPARE(responder.prompts().size(), 1);
        } else {
            QVERIFY2(responder.last().text.contains(lastMessage), qPrintable(responder.last().text));
        }
        if (!written) {
            for (const forms::Prompt& p : responder.prompts())
                QVERIFY(p.text != QStringLiteral("Export successful"));
        }
    }

    void secondViewerWindow() {
        ReportFixture fx;
        modMain::OpenReport(reports::reportPath("GrandCensus.RPT"), "CLINICAL_AREA", {"03/05/2026"});
        frmViewReport w;
        QCOMPARE(w.windowTitle(), QStringLiteral("View Report"));
        w.CRViewer1()->setReportSource(reports::CurrentReport());
        QCOMPARE(w.CRViewer1()->objectName(), QStringLiteral("CRViewer1"));
        QCOMPARE(w.CRViewer1()->pageCount(), 1);
    }
};

QTEST_MAIN(TestReportViewer)
#include "test_reportviewer.moc"
