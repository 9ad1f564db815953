#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmChargeslipsetting;
}

// The set-up of the section's second charge-slip counter: shows the next number and replaces it with a
// typed one, read as a number. Refused when the laboratory already holds a charge slip of that number, or
// when the counter would give again a slip it already gave (a number set back onto used ones). The checks
// and the write are one transaction; the main window's "Next Chargeslip # :" label follows at once. Built afresh at
// each opening: it reads the counter every time.
class frmChargeslipsetting : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmChargeslipsetting() override;

    void Label2_Click();
    bool Get_Refnum(const QString& number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmChargeslipsetting();
    void Form_Load();
    std::optional<qint64> highestGiven(qint64 first, qint64 last);

    std::unique_ptr<Ui::frmChargeslipsetting> ui;
};
