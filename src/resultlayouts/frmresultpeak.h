#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

namespace Ui {
class frmResultPeak;
}

// "Pulmonary Result": the peak expiratory flow result of a request: the patient's height and three trial
// readings, kept in a measurement row of their own, with the result date on a date-time picker. No menu
// or window opens it. Every way out closes it without a question.
class frmResultPeak : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResultPeak>(members);
    }
    explicit frmResultPeak(const openers::ResultWindowMembers& members);
    ~frmResultPeak() override;

protected:
    QString valuesProcedure() const override;
    void valuesLoaded(const db::Recordset& peak) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    QString resultDateText() const override;
    void showResultDate(const QVariant& value) override;
    QList<std::pair<forms::DateTimeBox*, QString>> typedTimes() const override;
    QWidget* startBox() const override;
    bool asksClosingQuestion() const override { return false; }
    bool closesAfterPrint() const override { return true; }
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    std::unique_ptr<Ui::frmResultPeak> ui;
};
