#include "platform/forms/layoutfit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QWidget>

namespace forms {

void closeUpRows(QWidget* window, int spacing, int margin) {
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->setVerticalSpacing(spacing);
        else if (auto* form = qobject_cast<QFormLayout*>(layout))
            form->setVerticalSpacing(spacing);
        else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                 box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
            box->setSpacing(spacing);
        QMargins m = layout->contentsMargins();
        m.setTop(qMin(m.top(), margin));
        m.setBottom(qMin(m.bottom(), margin));
        layout->setContentsMargins(m);
    }
}

} // namespace forms
