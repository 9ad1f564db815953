#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The precautions record: one free text per patient visit, in the out-patient history when the visit
// number ends in "B", else in the in-patient history.
namespace precautions {

// The history table of a visit, chosen by the last character exactly as given (a lower-case b is not "B").
QString historyTable(const QString& idNum);

// The visit's precautions text; empty when there is no row or no text. Throws db::DbError.
QString read(const QString& idNum);

// The visit's precautions text as the windows read it: a failure is shown ("Warning", the engine's text
// and "Please notify the IT department.") and gives an empty text.
QString readOrWarn(const QString& idNum);

// Overwrites the visit's text in its existing history row; returns false when the visit has no history
// row (nothing is inserted). Throws db::DbError.
bool write(const QString& idNum, const QString& text);

} // namespace precautions

// "Precautions Entry": shows a visit's precautions and lets the user change them once a validating user
// has approved the change.
class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    static frmPrecautions& instance();

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString& v) { m_idNum = v; }

    // The text of the visit, or empty (no row, no text, or a failure, which is shown).
    QString GetPrecaution(const QString& idNum);
    // Adds one station log row; errors are ignored.
    void SaveLog(const QString& idNum, const QString& remarks, const QString& userId, const QString& stationId);

    int exec() override;
    void cmdBtn_Click(int index);

private:
    frmPrecautions();
    void save();

    QString m_idNum;
    QPlainTextEdit* m_txtPrecautions = nullptr;
    QPushButton* m_cmdBtn[2] = {nullptr, nullptr};
};
