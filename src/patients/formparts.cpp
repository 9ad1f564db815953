#include "patients/formparts.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbtext.h"
#include "platform/forms/msgbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formparts {

void trail(const QString& text) {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

QLineEdit* box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 4);
    title->setFont(f);
    return title;
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool upperCaseTyped(QLineEdit* edit, const QKeyEvent* key) {
    const QString typed = key->text();
    if (typed.size() != 1 || compat::upperKey(typed.at(0)) == typed.at(0))
        return false;
    edit->insert(QString(compat::upperKey(typed.at(0))));
    return true;
}

void askForBirthDate(QWidget* dateBox) {
    forms::msgBox(QStringLiteral("Enter Birth Date."), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Warning"));
    dateBox->setFocus();
}

bool leftByUser(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(event)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

} // namespace formparts
