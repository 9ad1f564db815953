/*
 * Small helpers the result windows share: a click-trail entry under the logged-in employee's code,
 * an OK message box, the saved-but-not-printed notice, a scoped wait cursor, a date shown as the
 * windows show it, and a drawn search icon. Apart from the override cursor that WaitCursor sets
 * and restores, nothing here keeps state.
 */
#include "results/resultparts.h"

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace results {

void trail(const QString& text) {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void message(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
}

// The request number is trimmed before it goes into the text, so a padded number reads without
// blanks.
void savedButNotPrinted(const rights::Refused& refused, const QString& requestNum) {
    rights::tellSavedButNotPrinted(refused,
                                   QStringLiteral("The result of request %1 was saved").arg(requestNum.trimmed()),
                                   QStringLiteral("the official result"), QStringLiteral("Result Inquiry"));
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    // restoreOverrideCursor undoes one setOverrideCursor on Qt's cursor stack, so nested
    // WaitCursors unwind one level each.
    QApplication::restoreOverrideCursor();
}

QString shownDate(const QVariant& value) {
    const QString text = value.toString();
    const auto when = compat::parseDateTime(text);
    // A text that parses as a date is reformatted; any other text, an empty one too, is returned
    // unchanged.
    return when ? compat::generalDate(*when) : text;
}

QIcon searchIcon() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath lens;
    lens.addEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    p.fillPath(lens, QColor(220, 236, 250));
    p.strokePath(lens, QPen(QColor(30, 60, 110), 2.2));
    p.setPen(QPen(QColor(30, 60, 110), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.2, 14.2), QPointF(21.0, 21.0));
    return QIcon(picture);
}

} // namespace results
