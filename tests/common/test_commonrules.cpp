/*
 * Checks, without widgets, the rules behind the common windows: the hospital password gate's
 * answer, the "last, first middle" name, search placeholders bound to typed text, the date range
 * handed back, the splash's fitted fonts and the drawn icons. Each data-driven test pairs a
 * `_data` slot, which lays out its columns and rows, with a slot that fetches them and compares
 * the rule's result, with QTEST reading the expected value from its named column.
 */
#include "common/approvalrules.h"
#include "common/artwork.h"
#include "common/frmdateentryrules.h"
#include "common/frmsearchrules.h"

#include <QTest>

// GateAnswer must be a declared metatype before it can be a QTest column and be compared by QTEST.
Q_DECLARE_METATYPE(approval::GateAnswer)

// The rules of the common windows (approval prompts, code picker, date-range prompt), without widgets.
class TestCommonRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gateAnswer_data();
    void gateAnswer();
    void fullName();
    void boundValues_data();
    void boundValues();
    void emptyTextAndCapitals();
    void dateRangeIsHandedBackAsChosen();
    void splashTextFitsItsPlace_data();
    void splashTextFitsItsPlace();
    void iconsAreDrawnAtTheSizeAsked();
};

// Only the site code followed at once by the OPD password is accepted, compared exactly: "DEMO" +
// "1234" gives "DEMO1234"; other case, a trailing space, the password alone or one more character
// are refused.
void TestCommonRules::gateAnswer_data() {
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("opdPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<approval::GateAnswer>("answer");
    using A = approval::GateAnswer;
    QTest::newRow("site code and password") << true << "DEMO"
                                            << "1234"
                                            << "DEMO1234" << A::Accepted;
    QTest::newRow("case counts") << true << "DEMO"
                                 << "1234"
                                 << "demo1234" << A::Refused;
    QTest::newRow("not trimmed") << true << "DEMO"
                                 << "1234"
                                 << "DEMO1234 " << A::Refused;
    QTest::newRow("password alone") << true << "DEMO"
                                    << "1234"
                                    << "1234" << A::Refused;
    QTest::newRow("one letter more") << true << "DEMO"
                                     << "1234"
                                     << "DEMO12345" << A::Refused;
    // With an empty OPD password nothing is accepted, not even the bare site code or empty typing.
    QTest::newRow("no password of its own: site code refused") << true << "DEMO"
                                                               << ""
                                                               << "DEMO" << A::Refused;
    QTest::newRow("no password of its own: nothing typed") << true << ""
                                                           << ""
                                                           << "" << A::Refused;
    // Without a hospital row the answer is NoHospitalRow whatever was typed.
    QTest::newRow("no hospital row") << false << ""
                                     << ""
                                     << "DEMO1234" << A::NoHospitalRow;
}

void TestCommonRules::gateAnswer() {
    QFETCH(bool, hasRow);
    QFETCH(QString, site);
    QFETCH(QString, opdPassword);
    QFETCH(QString, typed);
    const approval::HospitalRow row{site, opdPassword};
    // A null pointer stands for a missing hospital row.
    QTEST(approval::gateAnswer(hasRow ? &row : nullptr, typed), "answer");
}

void TestCommonRules::fullName() {
    QCOMPARE(approval::fullName("REYES", "JOSE", "BAUTISTA"), QStringLiteral("REYES, JOSE BAUTISTA"));
    // An empty middle name still leaves the space after the first name.
    QCOMPARE(approval::fullName("LIM", "ANA", ""), QStringLiteral("LIM, ANA "));
}

// "##" is the placeholder the criteria replace.
void TestCommonRules::boundValues_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QVariantList>("bound");
    QTest::newRow("the placeholder takes the text") << QVariantList{"0", "##"} << "PH" << QVariantList{"0", "PH"};
    QTest::newRow("every placeholder") << QVariantList{"##", "##"} << "X" << QVariantList{"X", "X"};
    // A quote is passed through unescaped, as a bound value rather than spliced into SQL text.
    QTest::newRow("a quote goes as a value") << QVariantList{"##"} << "O'NEIL" << QVariantList{"O'NEIL"};
    // A value is replaced only when it is exactly "##": "A##" and the number 7 are kept as they
    // are.
    QTest::newRow("only a whole value is a placeholder") << QVariantList{"A##", 7} << "PH" << QVariantList{"A##", 7};
}

void TestCommonRules::boundValues() {
    QFETCH(QVariantList, values);
    QFETCH(QString, criteria);
    QTEST(search::boundValues(values, criteria), "bound");
}

void TestCommonRules::emptyTextAndCapitals() {
    const QVariantList bound = search::boundValues({"##"}, QString());
    // Binding an empty criteria string must give an empty string, not a null value.
    QVERIFY(!bound.first().isNull()); // an empty search text is text, not null
    QCOMPARE(bound.first().toString(), QString());
    // Typed search text is put in capitals: "cen" becomes "CEN".
    QCOMPARE(search::typedCriteria("cen"), QStringLiteral("CEN"));
}

void TestCommonRules::dateRangeIsHandedBackAsChosen() {
    // A start later than the end is handed back in that order, not swapped, each as MM/dd/yyyy.
    const dateentry::Range r = dateentry::accepted(QDate(2026, 4, 20), QDate(2026, 4, 1));
    QCOMPARE(r.start, QStringLiteral("04/20/2026"));
    QCOMPARE(r.end, QStringLiteral("04/01/2026"));
    // Cancelling is signalled by the text "CANCEL" rather than by a date.
    QCOMPARE(dateentry::Cancelled, QStringLiteral("CANCEL"));
}

void TestCommonRules::splashTextFitsItsPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::newRow("the title") << "Pulmonary Section" << 26;
    QTest::newRow("a long hospital name") << "OUR LADY OF PERPETUAL HELP MEDICAL CENTER" << 14;
    QTest::newRow("a short text keeps its size") << "Version 0.1.0" << 14;
}

// The splash's texts keep to the room beside the picture, whatever the workstation's fonts.
void TestCommonRules::splashTextFitsItsPlace() {
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(true);
    // The room beside the splash picture is 270 pixels wide.
    const QFont fitted = artwork::fittedFont(f, text, 270);
    QVERIFY(QFontMetrics(fitted).horizontalAdvance(text) <= 270);
    // Fitting only ever shrinks the font, never enlarges it.
    QVERIFY(fitted.pixelSize() <= pixels);
    // A text that already fits must keep its asked size exactly.
    if (QFontMetrics(f).horizontalAdvance(text) <= 270)
        QCOMPARE(fitted.pixelSize(), pixels);
}

// An icon is drawn when a size is asked for, at that size, as iconPixmap draws it; a disabled one is
// greyed as Qt greys any icon.
void TestCommonRules::iconsAreDrawnAtTheSizeAsked() {
    for (int resource : artwork::iconResources()) {
        const QIcon icon = artwork::icon(resource);
        QVERIFY(!icon.isNull());
        // Each size must come out square and pixel-identical to iconPixmap at that size.
        for (int size : {16, 20, 48}) {
            const QPixmap pm = icon.pixmap(size);
            QCOMPARE(pm.size(), QSize(size, size));
            QCOMPARE(pm.toImage(), artwork::iconPixmap(resource, size).toImage());
        }
        // The disabled state must produce a different image from the normal one.
        QVERIFY(icon.pixmap(32, QIcon::Disabled).toImage() != icon.pixmap(32).toImage());
    }
}

QTEST_MAIN(TestCommonRules)
#include "test_commonrules.moc"
