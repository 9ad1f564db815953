#pragma once

#include "platform/forms/modaltest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Answers the next town list of the code search: a zip code typed into its search box and the row chosen,
// or (an empty code) the list closed without a choice. `shown` tells that the list did open.
inline void answerTownList(const QString& zipCode, bool* shown = nullptr) {
    forms::test::whenModalShown([=](QWidget* list) {
        if (shown)
            *shown = true;
        if (zipCode.isEmpty())
            return;
        auto* box = list->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        box->clear();
        QTest::keyClicks(box, zipCode);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
}
