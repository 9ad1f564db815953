// A walk-in's name as its slip shows it on screen and on paper. A name may come with its accents typed as
// characters of their own after their letters (a keyboard's dead key, a name pasted from another program):
// "GONZA" + U+0301 + "LEZ". The slip must show it as the same name typed with its accented letters: each
// accent over its letter, where the letter's own accent stands, in the viewer and on the printed page.

#include "cashpatients/windows.h"
#include "cashsupport.h"
#include "charging/chargingsupport.h"
#include "patients/frmaddwalkin.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/reportpreview.h"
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

// A walk-in's slip as the assessment showed it: the viewer's page at each zoom, the printed file and the
// page's field that names the patient.
struct ShownSlip {
    QList<QImage> viewer; // one per zoom
    QString pdf;
    reports::PageSetup setup;
    reports::Element patient;
};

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

} // namespace

class TestAccentedNames : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    QTemporaryDir m_dir;
    db::Connection& db() { return m_fixture->db(); }

    // Registers a walk-in under the typed names, assesses an exam for him under his last name and looks at the
    // slip the assessment's Print shows: at each zoom of the viewer, then printed from the viewer to a file.
    ShownSlip registeredAndAssessed(const QString& last, const QString& first, const QString& file) {
        ShownSlip slip;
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
                auto* shown = qobject_cast<frmReportViewer*>(viewer);
                QVERIFY(shown && shown->viewer()->pages());
                slip.setup = shown->viewer()->pages()->setup();
                for (const reports::Element& e : shown->viewer()->pages()->page(0).elements) {
                    if (e.kind == reports::Element::Kind::Text && e.text.startsWith(QStringLiteral("Patient: ")))
                        slip.patient = e;
                }
                for (const int zoom : kZooms) {
                    child<QComboBox>(viewer, "cboZoom")->setCurrentText(QStringLiteral("%1%").arg(zoom));
                    slip.viewer << child<QLabel>(viewer, "lblPageImage")->pixmap().toImage();
                }
                slip.pdf = m_dir.filePath(file);
                testsupport::printFromViewer(viewer, slip.pdf);
            });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
        });
        return slip;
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

    // The accents typed after their letters are kept as typed, in the walk-in's record and in his assessment,
    // and the slip's patient field shows the name ink for ink as the name typed with its accented letters: at
    // each zoom of the viewer and on the printed page, whose text reads the name whole.
    void accentsStandOverTheirLetters() {
        for (const char* tool : {"pdftoppm", "pdftotext"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        const ShownSlip separate = registeredAndAssessed(QStringLiteral("GONZA\u0301LEZ"), QStringLiteral("NIN\u0303A"),
                                                         QStringLiteral("separate.pdf"));
        const ShownSlip accented = registeredAndAssessed(QStringLiteral("GONZ\u00c1LEZ"), QStringLiteral("NI\u00d1A"),
                                                         QStringLiteral("accented.pdf"));
        QCOMPARE(rowsOf(db(), "SELECT LastName, FirstName FROM PATIENT_DATA..tbCashPatient WHERE LastName LIKE 'GONZ%' "
                              "ORDER BY HospNum"),
                 (QList<QStringList>{{"GONZA\u0301LEZ", "NIN\u0303A"}, {"GONZ\u00c1LEZ", "NI\u00d1A"}}));
        QCOMPARE(rowsOf(db(), "SELECT PatientName FROM BILLING..tbCashAssessment WHERE PatientName LIKE 'GONZ%' "
                              "ORDER BY refnum"),
                 (QList<QStringList>{{"GONZA\u0301LEZ, NIN\u0303A"}, {"GONZ\u00c1LEZ, NI\u00d1A"}}));
        QVERIFY(separate.patient.text.contains(QStringLiteral("GONZA\u0301LEZ, NIN\u0303A")));
        QCOMPARE(testsupport::asRead(separate.patient.text), accented.patient.text);

        QCOMPARE(separate.viewer.size(), kZooms.size());
        QCOMPARE(accented.viewer.size(), kZooms.size());
        for (int z = 0; z < kZooms.size(); ++z) {
            const QRect box = fieldBox(separate.setup, separate.patient, 96 * kZooms[z] / 100);
            const Difference d = compared(separate.viewer[z].copy(box), accented.viewer[z].copy(box));
            QVERIFY2(d.ink > 50, qPrintable(QStringLiteral("%1%: %2 inked pixels").arg(kZooms[z]).arg(d.ink)));
            QVERIFY2(d.differing == 0, qPrintable(QStringLiteral("in the viewer at %1%: %2 of the name's pixels differ")
                                                      .arg(kZooms[z])
                                                      .arg(d.differing)));
        }

        const QRect box = fieldBox(separate.setup, separate.patient, kPrintedDpi);
        const Difference d = compared(rasterised(separate.pdf).copy(box), rasterised(accented.pdf).copy(box));
        QVERIFY2(d.ink > 200, qPrintable(QStringLiteral("the printed name has %1 inked pixels").arg(d.ink)));
        QVERIFY2(d.differing == 0,
                 qPrintable(QStringLiteral("on paper: %1 of the name's pixels differ").arg(d.differing)));
        for (const QString& pdf : {separate.pdf, accented.pdf}) {
            const QString text = testsupport::asRead(printedText(pdf));
            QVERIFY2(text.contains(QStringLiteral("Patient: GONZ\u00c1LEZ, NI\u00d1A")), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestAccentedNames)
#include "test_accentednames.moc"
