// Not a test: pictures of the request cancellation (a credit memo of one nebule being typed), the discharge
// notices and the clearing of a patient on the demo data, for the documentation. Run it under a display
// server:
//   shot_chargeslips <cancellation.png> <notices.png> <clearing.png>

#include "chargeslips/windows.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

void save(QWidget* w, const QString& file) {
    QTest::qWait(300);
    if (!w->grab().save(file))
        qFatal("cannot write %s", qPrintable(file));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4)
        qFatal("usage: shot_chargeslips <cancellation.png> <notices.png> <clearing.png>");
    testsupport::Fixture fx(testsupport::Fixture::Data::Demo);
    fx.logIn();
    session().DrugObj->InitConnect(session().SharedConnection);
    chargeslips::provideWindows();
    forms::test::ScriptedResponder answers;

    // MENDOZA, CARMELITA's four Ventolin nebules (request 5006): one comes back.
    forms::test::whenModalShown([&](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("cmdCM"))->click();
        auto* quantity = w->findChild<QLineEdit*>(QStringLiteral("txtQuantity"));
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("1"));
        QTest::keyClick(quantity, Qt::Key_Tab);
        auto* reason = w->findChild<QLineEdit*>(QStringLiteral("txtReason"));
        reason->setFocus();
        QTest::keyClicks(reason, QStringLiteral("ONE NEBULE RETURNED UNOPENED"));
        save(w, QString::fromLocal8Bit(argv[1]));
    });
    openers::requestCancel().open({QStringLiteral("100106"), QStringLiteral("250106"), QStringLiteral("5006")});

    // The notices, then CASTRO, FERDINAND's (250111) clearing with its remark.
    forms::test::whenModalShown([&](QWidget* w) {
        w->resize(760, 360);
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwRequest"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(2) == u"250111") {
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
            }
        }
        save(w, QString::fromLocal8Bit(argv[2]));
        w->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
    });
    openers::dischargeNotice().show();
    if (!openers::dischargeNotice().members().Valid)
        qFatal("the notice was not chosen: %s", qPrintable(answers.texts().join(u'|')));
    forms::test::whenModalShown([&](QWidget* w) {
        auto* remarks = w->findChild<QPlainTextEdit*>(QStringLiteral("txtClearRemarks"));
        QTest::keyClicks(remarks, QStringLiteral("BILL SETTLED, NO PENDING"));
        save(w, QString::fromLocal8Bit(argv[3]));
    });
    openers::clearPatient().members().IDNum = openers::dischargeNotice().members().IDNum;
    openers::clearPatient().show();
    return 0;
}
