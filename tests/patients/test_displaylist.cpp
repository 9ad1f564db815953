#include "patients/frmdisplayoutpatient.h"
#include "patientsfixture.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

enum class Shape { Nebulization, Ledger, Reprinting };

// A window shaped as each opener is: the controls and members the list writes into.
std::unique_ptr<QWidget> makeOpener(Shape shape) {
    auto w = std::make_unique<QWidget>();
    const auto line = [&](const QString& name) { (new QLineEdit(w.get()))->setObjectName(name); };
    const auto label = [&](const QString& name) { (new QLabel(w.get()))->setObjectName(name); };
    switch (shape) {
    case Shape::Nebulization:
        line(QStringLiteral("txtRequestEntry"));
        label(QStringLiteral("txtHospNum"));
        break;
    case Shape::Ledger:
        line(QStringLiteral("txtRequestEntry"));
        for (int i : {0, 2, 3})
            label(QStringLiteral("lblRequestEntry_%1").arg(i));
        w->setProperty("Company", QString());
        w->setProperty("AccountNum", QString());
        break;
    case Shape::Reprinting:
        line(QStringLiteral("txtRequestEntry_0"));
        for (int i : {0, 4, 5, 6})
            label(QStringLiteral("lblRequestEntry_%1").arg(i));
        break;
    }
    return w;
}

QString textOf(QWidget* w, const QString& name) {
    QObject* o = w->findChild<QObject*>(name);
    return o ? o->property("text").toString() : QStringLiteral("<none>");
}

void restyle() {
    modMain::SetupDisplayOutPatient(
        1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
        QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
        QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
}

// Opens the list as an opener of the shape does, typing `text`, and chooses with Enter (or cancels).
void openFor(Shape shape, QWidget* opener, const QString& text, bool choose = true) {
    if (shape != Shape::Reprinting)
        restyle();
    frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
    w.setMode(1);
    w.setNeb(shape == Shape::Nebulization);
    w.setProc(shape == Shape::Ledger);
    w.setOpener(opener);
    w.txtSearchStr()->setText(text);
    forms::test::whenModalShown([=](QWidget* d) {
        if (choose)
            QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtSearchStr")), Qt::Key_Return);
        else
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    });
    w.exec();
}

} // namespace

class TestDisplayList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_company;

private Q_SLOTS:
    void initTestCase() {
        fixture::startSession(m_dir.filePath(QStringLiteral("hospital")));
        m_company =
            fixture::db()
                .scalar(QStringLiteral("SELECT Company FROM BUILD_FILE..tbCoCompany WHERE AccountNum = 'C0102'"))
                .toString();
        QVERIFY(!m_company.isEmpty());
    }

    void restyledShape() {
        restyle();
        frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
        QCOMPARE(w.windowTitle(), QStringLiteral("Registered OPD List"));
        QCOMPARE(w.lblTitle()->text(), QStringLiteral("   Registered OPD List"));
        QCOMPARE(w.lblHelpTip()->text(), QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"));
        QCOMPARE(w.fixedColumns(), 0);
        QCOMPARE(w.grdDispWindow()->columnWidth(0), suite::twipsToPixels(w.grdDispWindow(), 3500));
        QCOMPARE(w.formatHeaders().first(), QStringLiteral("FullName"));
        w.txtSearchStr()->setText(QStringLiteral("310203B"));
        QCOMPARE(w.model()->rowCount(), 1);
        // Column 0 is the result's first column: the full name.
        QCOMPARE(w.model()->text(0, 0), QStringLiteral("MARQUEZ, LILIA FERNANDEZ"));
        w.reject();
    }

    void nebulization() {
        auto opener = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, opener.get(), QStringLiteral("310203B"));
        QVERIFY(session().DisplaySelectionMade);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtHospNum")), QStringLiteral("100117"));
    }

    void ledger() {
        auto opener = makeOpener(Shape::Ledger);
        openFor(Shape::Ledger, opener.get(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_0")), QStringLiteral("100117"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_2")), QString());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"))
                    .match(textOf(opener.get(), QStringLiteral("lblRequestEntry_3")))
                    .hasMatch());
        QCOMPARE(opener->property("Company").toString(), m_company);
        QCOMPARE(opener->property("AccountNum").toString(), QStringLiteral("C0102"));
    }

    void reprintingInTheDesignedShape() {
        // The nebulization window used the list first; this opening writes into the re-printing window.
        auto neb = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, neb.get(), QStringLiteral("310201B"));
        auto opener = makeOpener(Shape::Reprinting);
        openFor(Shape::Reprinting, opener.get(), QStringLiteral("310203B"));
        QCOMPARE(frmDisplayOutPatient::instance().fixedColumns(), 1);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry_0")), QStringLiteral("310203B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_0")), QStringLiteral("100117"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_5")), QStringLiteral("MARQUEZ, LILIA FERNANDEZ"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_6")), QStringLiteral("C0102-") + m_company);
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_4")), QStringLiteral("OPD"));
        QCOMPARE(textOf(neb.get(), QStringLiteral("txtRequestEntry")), QStringLiteral("310201B"));
    }

    void reprintingWithoutCompany() {
        auto opener = makeOpener(Shape::Reprinting);
        openFor(Shape::Reprinting, opener.get(), QStringLiteral("310201B"));
        QCOMPARE(textOf(opener.get(), QStringLiteral("lblRequestEntry_6")), QStringLiteral("100115"));
    }

    void cancelHandsNothingOver() {
        const QString before = frmDisplayOutPatient::instance().IDNum();
        auto opener = makeOpener(Shape::Nebulization);
        openFor(Shape::Nebulization, opener.get(), QStringLiteral("310205B"), false);
        QVERIFY(!session().DisplaySelectionMade);
        QCOMPARE(frmDisplayOutPatient::instance().IDNum(), before);
        QCOMPARE(textOf(opener.get(), QStringLiteral("txtRequestEntry")), QString());
    }

    void downArrowTakesTheSecondRow() {
        restyle();
        frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
        w.txtSearchStr()->clear();
        w.Data_Displayer();
        QVERIFY(w.model()->rowCount() >= 3);
        QTest::keyClick(w.txtSearchStr(), Qt::Key_Down);
        QCOMPARE(w.grdDispWindow()->currentIndex().row(), 1);
        // Moving in the list copies the row's first column into the search box without searching again.
        QCOMPARE(w.txtSearchStr()->text(), w.model()->text(1, 0));
        QVERIFY(w.model()->rowCount() >= 3);
        w.reject();
    }
};

QTEST_MAIN(TestDisplayList)
#include "test_displaylist.moc"
