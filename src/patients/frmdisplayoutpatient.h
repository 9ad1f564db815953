#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace suite {
class RecordsetModel;
}

// What the display list writes into the window that opened it, once the user has chosen a visit.
namespace displaylist {

struct Write {
    QString name;   // a control's object name, or a member (a property of the opener)
    int index = -1; // the element of a control array (object name "name_index"), -1 for a single control
    QString value;
    bool member = false;
};

// The writes for the opener the flags name (nebulization, then patient ledger, else charge-slip
// re-printing) from the visit's full record.
QList<Write> handOver(bool neb, bool proc, const QString& idNum, const db::Recordset& full);

// Carries the writes out on the opener: a control takes the value as its text, a member as a property.
void apply(QObject* opener, const QList<Write>& writes);

} // namespace displaylist

// "Displayer Window": a search-and-pick list of registered out-patients for the charge-slip re-printing,
// patient-ledger and nebulization windows. The opener names itself through Neb and Proc and hands itself
// over with setOpener; the chosen visit's record is written into it when the list closes.
class frmDisplayOutPatient : public QDialog {
    Q_OBJECT
public:
    static frmDisplayOutPatient& instance();

    void setMode(qint16 mode) { m_mode = mode; }
    qint16 Mode() const { return m_mode; }
    void setProc(bool v) { m_proc = v; }
    void setNeb(bool v) { m_neb = v; }
    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString& v) { m_idNum = v; }
    void setOpener(QObject* opener) { m_opener = opener; }

    // The controls; touching them loads the window first.
    QLineEdit* txtSearchStr();
    QCheckBox* chkAutoSearch();
    QTableView* grdDispWindow();
    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblSTitle() const { return m_lblSTitle; }
    QLabel* lblHelpTip() const { return m_lblHelpTip; }
    suite::RecordsetModel* model() const { return m_model; }

    // The grid's shape as modMain::SetupDisplayOutPatient sets it.
    void setGridShape(int columns, int rows, int fixedColumns, int fixedRows, const QString& format);
    int fixedColumns() const { return m_fixedColumns; }
    QStringList formatHeaders() const { return m_formatHeaders; }

    void Data_Displayer();
    void WriteToBox();
    void HitSelect();
    void HighLight_DisplayRow(int row, bool highlight);
    void Highlight_SelectedRow();

    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmDisplayOutPatient();
    void ensureLoaded();
    void Form_Load();
    void InitDisplayGrid();
    void choose();
    void handOver();
    int dataRows() const;

    bool m_loaded = false;
    qint16 m_mode = 1;
    bool m_proc = false;
    bool m_neb = false;
    QString m_idNum;
    QPointer<QObject> m_opener;
    bool m_writeGuard = true;
    int m_fixedColumns = 1;
    QStringList m_formatHeaders;

    QLineEdit* m_txtSearchStr = nullptr;
    QCheckBox* m_chkAutoSearch = nullptr;
    QTableView* m_grdDispWindow = nullptr;
    suite::RecordsetModel* m_model = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSTitle = nullptr;
    QLabel* m_lblHelpTip = nullptr;
};

namespace modMain {

// Restyles the display list before it is shown: caption and titles, the grid's shape and header, the help
// text, column widths and row heights (comma-separated twips; an empty entry leaves that one as it is).
void SetupDisplayOutPatient(qint32 ignored1, qint32 ignored2, qint32 columns, qint32 rows, qint32 fixedColumns,
                            qint32 fixedRows, const QString& format, const QString& helpText, const QString& widths,
                            const QString& heights, const QString& caption);

} // namespace modMain
