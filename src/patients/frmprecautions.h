#pragma once

#include <QDialog>
#include <memory>

namespace db {
class Connection;
}

namespace Ui {
class frmPrecautions;
}

// The precautions record of a visit, for the windows that read it (the request windows make their
// precautions button blink while a text exists).
namespace precautions {

// The visit's precautions text; empty when there is no row or no text. Throws db::DbError.
QString read(const QString& idNum);

// The visit's precautions text as the windows read it: a failure is shown ("Warning", the engine's text
// and "Please notify the IT department.") and gives an empty text.
QString readOrWarn(const QString& idNum);

// Overwrites the visit's text in its existing history row on `c`, in the save's passage
// (common/actionrights.h), only while that row holds the text `read` (as read() gave it): another
// workstation's change since is never written over. Nothing is inserted for a visit without a history row.
// Throws db::DbError.
enum class Written { Saved, NoHistory, ChangedElsewhere };
Written write(db::Connection& c, const QString& idNum, const QString& text, const QString& read);

} // namespace precautions

// "Precautions Entry": shows a visit's precautions and lets the user change them once a validating user
// has approved the change. IDNum lives as long as the window; the text and the Edit/Save state are set
// afresh at each opening.
class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    static frmPrecautions& instance();
    ~frmPrecautions() override;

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

    std::unique_ptr<Ui::frmPrecautions> ui;
    QString m_idNum;
    // The visit's precautions as the window read them at its opening.
    QString m_read;
};
