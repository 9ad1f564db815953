#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmChargeslipsetting;
}

// The set-up of the section's second charge-slip counter: shows the next number and replaces it with a
// typed one, refused when the laboratory already holds a charge slip of that number. The check and the
// write are one transaction; the main window's "Next Chargeslip # :" label follows at once. Built afresh at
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

    std::unique_ptr<Ui::frmChargeslipsetting> ui;
};
