#pragma once

#include "patients/frmdisplayoutpatientrules.h"
#include "patients/patientlist.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace Ui {
class frmDisplayOutPatient;
}

// "Displayer Window": a search-and-pick list of registered out-patients for the charge-slip re-printing,
// patient-ledger and nebulization windows. The opener names itself through Neb and Proc and hands itself
// over with setOpener; the chosen visit's record is written into it when the list closes. Mode and IDNum
// live on from one opening to the next; Neb, Proc and the opener belong to one opening and are cleared when
// it ends, so a flag the next opener does not set is False for it.
class frmDisplayOutPatient : public PatientListWindow {
    Q_OBJECT
public:
    static frmDisplayOutPatient& instance();
    ~frmDisplayOutPatient() override;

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
    QLabel* lblTitle() const;
    QLabel* lblSTitle() const;
    QLabel* lblHelpTip() const;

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
    bool searchBoxKey(QKeyEvent* key) override;
    void searchBoxEnter() override;
    void searchBoxDown() override;
    bool gridKey(QKeyEvent* key) override;
    void gridChosen() override;
    bool watch(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmDisplayOutPatient();
    void ensureLoaded();
    void Form_Load();
    void InitDisplayGrid();
    void choose();
    void handOver();

    std::unique_ptr<Ui::frmDisplayOutPatient> ui;
    bool m_loaded = false;
    qint16 m_mode = 1;
    bool m_proc = false;
    bool m_neb = false;
    QString m_idNum;
    QPointer<QObject> m_opener;
    bool m_writeGuard = true;
    int m_fixedColumns = 1;
    QStringList m_formatHeaders;
};

namespace modMain {

// Restyles the display list before it is shown: caption and titles, the grid's shape and header, the help
// text, column widths and row heights (comma-separated twips; an empty entry leaves that one as it is). A
// column is never narrower than its content: the widths given are the least each column gets.
void SetupDisplayOutPatient(qint32 ignored1, qint32 ignored2, qint32 columns, qint32 rows, qint32 fixedColumns,
                            qint32 fixedRows, const QString& format, const QString& helpText, const QString& widths,
                            const QString& heights, const QString& caption);

// Shows the registered out-patients restyled as the "Registered OPD List" and searched for the text; the
// chosen visit is written back into the opener (the nebulization sheet's controls when neb is set, the
// patient ledger's when proc is).
void ShowRegisteredOPDList(QObject* opener, const QString& searchText, bool neb, bool proc);

} // namespace modMain
