#include "platform/forms/modaltest.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/frmviewreport.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "reportfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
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

} // namespace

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
