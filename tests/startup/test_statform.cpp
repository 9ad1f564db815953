// The stat request form, which nothing in the program opens, shown through its opener on a database with
// a logged-in user: its title and heading, the Remarks box over which its label stands, the picture box
// with its two images, and Save. What is typed is taken as typed; Save sends no statement, changes no row
// of any table, says nothing and leaves the form open with the remarks as typed.

#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "platform/forms/msgbox.h"
#include "startup/windows.h"
#include "support/fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using forms::test::ScriptedResponder;

namespace {

// Every row of every table of the hospital database, table by table, each row's values in column order.
QStringList everyRow(db::Connection& c) {
    QSqlDatabase& engine = c.sqlDatabase();
    QStringList tables;
    QSqlQuery names(engine);
    names.exec(testsupport::Fixture::onServer()
                   ? QStringLiteral("SELECT schemaname || '.' || tablename FROM pg_tables WHERE schemaname NOT IN "
                                    "('pg_catalog', 'information_schema') ORDER BY 1")
                   : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                    "ORDER BY name"));
    while (names.next())
        tables << names.value(0).toString();
    if (tables.isEmpty())
        qFatal("no tables read");
    QStringList out;
    for (const QString& table : tables) {
        QSqlQuery rows(engine);
        if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
            qFatal("cannot read %s", qPrintable(table));
        QStringList ofTable;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values << (rows.isNull(i) ? QStringLiteral("<null>") : rows.value(i).toString());
            ofTable << values.join(u'|');
        }
        ofTable.sort();
        out << table + QStringLiteral(": ") + QString::number(ofTable.size());
        out += ofTable;
    }
    return out;
}

template <typename W> W* child(QWidget* window, const char* name) {
    auto* w = window->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class TestStatForm : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    // Shows the form through its opener and acts on it while it is the active window.
    void withForm(const std::function<void(QWidget*)>& act) {
        bool acted = false;
        forms::test::whenModalShown([&](QWidget* w) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
            act(w);
            acted = true;
            if (w->isVisible())
                w->close();
        });
        openers::statForm().show();
        QVERIFY(acted);
    }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1001"));
        startup::provideWindows();
        m_fx->clearTrail();
    }
    void cleanup() {
        openers::resetAll();
        m_fx.reset();
    }

    // Nothing in the program offers it, but its opener shows it, laid out as the form is.
    void shownAsLaidOut() {
        ScriptedResponder answers;
        QString title, heading, remarksLabel, save;
        bool labelOverBox = false, boxInPicture = false, imagesDrawn = false, saveInWindow = false;
        withForm([&](QWidget* w) {
            title = w->windowTitle();
            heading = child<QLabel>(w, "lblTitle")->text();
            auto* label = child<QLabel>(w, "lblRemarks");
            auto* box = child<QPlainTextEdit>(w, "txtRemarks");
            remarksLabel = label->text();
            labelOverBox = label->buddy() == box &&
                           label->mapTo(w, QPoint(0, label->height())).y() <= box->mapTo(w, QPoint(0, 0)).y();
            auto* picture = child<QWidget>(w, "pctEntry");
            boxInPicture = picture->isAncestorOf(box) && picture->isAncestorOf(label);
            imagesDrawn = !child<QLabel>(w, "Image1")->pixmap().isNull() && !child<QLabel>(w, "Image2")->pixmap().isNull();
            auto* button = child<QPushButton>(w, "cmdSave");
            save = button->text();
            saveInWindow = button->isVisible() && button->isEnabled();
        });
        QCOMPARE(title, QStringLiteral("STAT REQUEST FORM"));
        QCOMPARE(heading, QStringLiteral("STAT REQUEST FORM"));
        QCOMPARE(remarksLabel, QStringLiteral("Remarks"));
        QVERIFY(labelOverBox);
        QVERIFY(boxInPicture);
        QVERIFY(imagesDrawn);
        QCOMPARE(save, QStringLiteral("&Save"));
        QVERIFY(saveInWindow);
        QVERIFY(answers.prompts().isEmpty());
    }

    // Remarks typed, Save by the mouse and by its key: no statement reaches the database, no table holds
    // anything it did not hold before, nothing is said, and the form stays with the remarks as typed.
    void saveWritesNothing() {
        ScriptedResponder answers;
        const QStringList before = everyRow(m_fx->db());
        int statements = 0;
        m_fx->db().setTrace([&statements](const QString&, const QVariantList&) { ++statements; });
        QString remarks;
        bool stayed = false;
        withForm([&](QWidget* w) {
            auto* box = child<QPlainTextEdit>(w, "txtRemarks");
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("O'Brien, bed 12"));
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, QStringLiteral("SpO2 85%"));
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
            remarks = box->toPlainText();
            stayed = w->isVisible();
        });
        m_fx->db().setTrace({});
        QCOMPARE(statements, 0);
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'\n')));
        QCOMPARE(remarks, QStringLiteral("O'Brien, bed 12\nSpO2 85%"));
        QVERIFY(stayed);
        const QStringList after = everyRow(m_fx->db());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TestStatForm)
#include "test_statform.moc"
