#include "patients/frmdisplayoutpatient.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/compat/vbtext.h"
#include "suite/recordsetmodel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace displaylist {

namespace {

QString dateTimeText(const db::Recordset& rs, const QString& column) {
    const auto v = compat::parseDateTime(rs.text(column));
    return v ? compat::formatDate(*v, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")) : QString();
}

} // namespace

QList<Write> handOver(bool neb, bool proc, const QString& idNum, const db::Recordset& full) {
    const QString hospNum = full.text(QStringLiteral("HospNum"));
    if (neb)
        return {{QStringLiteral("txtRequestEntry"), -1, idNum, false},
                {QStringLiteral("txtHospNum"), -1, hospNum, false}};
    if (proc)
        return {{QStringLiteral("txtRequestEntry"), -1, idNum, false},
                {QStringLiteral("lblRequestEntry"), 0, hospNum, false},
                {QStringLiteral("lblRequestEntry"), 2, dateTimeText(full, QStringLiteral("DcrDate")), false},
                {QStringLiteral("lblRequestEntry"), 3, dateTimeText(full, QStringLiteral("AdmDate")), false},
                {QStringLiteral("Company"), -1, full.text(QStringLiteral("Company")), true},
                {QStringLiteral("AccountNum"), -1, full.text(QStringLiteral("AccountNum")), true}};
    QString account = full.text(QStringLiteral("AccountNum"));
    if (!full.isNull(QStringLiteral("Company")))
        account += u'-' + full.text(QStringLiteral("Company"));
    return {{QStringLiteral("txtRequestEntry"), 0, idNum, false},
            {QStringLiteral("lblRequestEntry"), 0, hospNum, false},
            {QStringLiteral("lblRequestEntry"), 5, full.text(QStringLiteral("fullname")), false},
            {QStringLiteral("lblRequestEntry"), 6, account, false},
            {QStringLiteral("lblRequestEntry"), 4, QStringLiteral("OPD"), false}};
}

void apply(QObject* opener, const QList<Write>& writes) {
    if (!opener)
        return;
    for (const Write& w : writes) {
        if (w.member) {
            opener->setProperty(w.name.toUtf8().constData(), w.value);
            continue;
        }
        const QString name = w.index < 0 ? w.name : QStringLiteral("%1_%2").arg(w.name).arg(w.index);
        if (QObject* control = opener->findChild<QObject*>(name))
            control->setProperty("text", w.value);
        else
            qWarning("display list: the opener has no control %s", qPrintable(name));
    }
}

} // namespace displaylist

frmDisplayOutPatient& frmDisplayOutPatient::instance() {
    static frmDisplayOutPatient* window = new frmDisplayOutPatient;
    return *window;
}

frmDisplayOutPatient::frmDisplayOutPatient() {
    setObjectName(QStringLiteral("frmDisplayOutPatient"));
    setModal(true);
    m_lblSTitle = new QLabel(this);
    m_lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = m_lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    m_lblTitle->setFont(f);
    m_txtSearchStr = new QLineEdit(this);
    m_txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    m_txtSearchStr->installEventFilter(this);
    connect(m_txtSearchStr, &QLineEdit::textChanged, this, [this] {
        if (m_writeGuard && m_chkAutoSearch->isChecked())
            Data_Displayer();
    });
    m_chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    m_chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    connect(m_chkAutoSearch, &QCheckBox::toggled, this, [this] {
        m_txtSearchStr->end(false);
        m_txtSearchStr->setFocus();
    });
    auto* frame = new QGroupBox(QStringLiteral("Patients Table"), this);
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    m_grdDispWindow = new QTableView(frame);
    m_grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    m_model = new suite::RecordsetModel(m_grdDispWindow);
    m_grdDispWindow->setModel(m_model);
    suite::setUpListView(m_grdDispWindow);
    m_grdDispWindow->verticalHeader()->hide();
    m_grdDispWindow->installEventFilter(this);
    connect(m_grdDispWindow, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(m_grdDispWindow->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_writeGuard)
            WriteToBox();
    });
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grdDispWindow);
    m_cmdSearch = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setAutoDefault(false);
    connect(m_cmdSearch, &QPushButton::clicked, this, &QDialog::reject);
    m_lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    m_lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    auto* lblTotalCap = new QLabel(QStringLiteral("Total Patients Listed:"), this);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    auto* lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto* search = new QHBoxLayout;
    search->addWidget(m_txtSearchStr, 1);
    search->addWidget(m_chkAutoSearch);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lblHelpTip);
    bottom->addStretch();
    bottom->addWidget(lblTotalCap);
    bottom->addWidget(lblTotal);
    bottom->addWidget(m_cmdSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSTitle);
    layout->addWidget(m_lblTitle);
    layout->addLayout(search);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
    resize(720, 440);
    setWindowTitle(QStringLiteral("Displayer Window"));
    m_lblSTitle->setText(QStringLiteral("Search Patient"));
    m_lblTitle->setText(QStringLiteral("Search Patient "));
}

void frmDisplayOutPatient::ensureLoaded() {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmDisplayOutPatient::Form_Load() {
    session().DisplaySelectionMade = false;
    m_writeGuard = true;
    {
        const QSignalBlocker block(m_chkAutoSearch);
        m_chkAutoSearch->setChecked(true);
    }
    {
        const QSignalBlocker block(m_txtSearchStr);
        m_txtSearchStr->clear();
    }
    InitDisplayGrid();
    m_txtSearchStr->end(false);
}

void frmDisplayOutPatient::InitDisplayGrid() {
    m_model->clear();
    setGridShape(6, 2, 1, 1, QStringLiteral(" | Name | Id. Num | Hosp. Num | Billing Date | Adm. Date "));
    const int widths[] = {100, 2500, 1000, 1100, 2100, 2100};
    for (int c = 0; c < 6; ++c)
        m_grdDispWindow->setColumnWidth(c, suite::twipsToPixels(this, widths[c]));
}

void frmDisplayOutPatient::setGridShape(int columns, int, int fixedColumns, int, const QString& format) {
    m_fixedColumns = qMax(0, fixedColumns);
    m_formatHeaders.clear();
    for (const QString& h : format.split(u'|'))
        m_formatHeaders << h.trimmed();
    while (m_formatHeaders.size() < columns)
        m_formatHeaders << QString();
    if (m_model->rowCount() == 0)
        m_model->setHeaders(m_formatHeaders);
}

QLineEdit* frmDisplayOutPatient::txtSearchStr() {
    ensureLoaded();
    return m_txtSearchStr;
}

QCheckBox* frmDisplayOutPatient::chkAutoSearch() {
    ensureLoaded();
    return m_chkAutoSearch;
}

QTableView* frmDisplayOutPatient::grdDispWindow() {
    ensureLoaded();
    return m_grdDispWindow;
}

int frmDisplayOutPatient::exec() {
    ensureLoaded();
    return QDialog::exec();
}

int frmDisplayOutPatient::dataRows() const {
    return m_model->rowCount();
}

void frmDisplayOutPatient::Data_Displayer() {
    const QString procedure = m_mode == 3 ? QStringLiteral("CLINICAL_AREA..sp_SearchCashPatient")
                                          : QStringLiteral("CLINICAL_AREA..sp_Search_SubRegisteredOPD");
    const db::Recordset rs = common::userConnection().call(procedure, {m_txtSearchStr->text()});
    QList<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths << m_grdDispWindow->columnWidth(c);
    const bool guard = m_writeGuard;
    m_writeGuard = false;
    QStringList names(m_fixedColumns, QString());
    names << rs.columns();
    m_model->setColumnNames(m_fixedColumns > 0 ? names : QStringList());
    m_model->setHeaders(rs.isEmpty() ? m_formatHeaders : QStringList());
    m_model->setRecordset(rs);
    for (int c = 0; c < widths.size() && c < m_model->columnCount(); ++c)
        m_grdDispWindow->setColumnWidth(c, widths[c]);
    m_writeGuard = guard;
}

void frmDisplayOutPatient::WriteToBox() {
    const QModelIndex current = m_grdDispWindow->currentIndex();
    if (!current.isValid())
        return;
    m_writeGuard = false;
    m_grdDispWindow->setUpdatesEnabled(false);
    m_txtSearchStr->setText(m_model->text(current.row(), 0));
    Highlight_SelectedRow();
    m_grdDispWindow->setUpdatesEnabled(true);
    m_writeGuard = true;
}

void frmDisplayOutPatient::HighLight_DisplayRow(int row, bool highlight) {
    if (row >= 0 && row < m_model->rowCount())
        m_model->setRowBackground(row, highlight ? QColor(0, 255, 255) : QColor(Qt::white));
}

void frmDisplayOutPatient::Highlight_SelectedRow() {
    const QModelIndex current = m_grdDispWindow->currentIndex();
    if (current.isValid())
        m_grdDispWindow->selectRow(current.row());
}

void frmDisplayOutPatient::HitSelect() {
    if (m_chkAutoSearch->isChecked()) {
        if (dataRows() > 0)
            choose();
    } else {
        Data_Displayer();
    }
}

void frmDisplayOutPatient::choose() {
    if (dataRows() == 0)
        return;
    const QModelIndex current = m_grdDispWindow->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // The visit number by its name: the grid's column positions differ between the list's two shapes.
    const db::Recordset& rs = m_model->recordset();
    const int column = rs.indexOf(QStringLiteral("IDNum"));
    m_idNum = column >= 0 ? rs.at(row, column).toString() : m_model->text(row, 1);
    session().DisplaySelectionMade = true;
    accept();
}

void frmDisplayOutPatient::handOver() {
    const QModelIndex current = m_grdDispWindow->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (m_mode == 3) {
        common::userConnection().call(QStringLiteral("CLINICAL_AREA..sp_pulmoSearch_FullCashPatient"),
                                      {m_model->text(row, 2)});
        return;
    }
    const db::Recordset full = common::userConnection().call(
        QStringLiteral("CLINICAL_AREA..sp_Search_FullRegisteredOPD"), {m_idNum.trimmed()});
    if (full.eof())
        return;
    displaylist::apply(m_opener, displaylist::handOver(m_neb, m_proc, m_idNum, full));
}

void frmDisplayOutPatient::done(int r) {
    m_loaded = false;
    QDialog::done(r);
    if (session().DisplaySelectionMade)
        handOver();
}

bool frmDisplayOutPatient::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == m_grdDispWindow && dataRows() > 0) {
        HighLight_DisplayRow(0, false);
        WriteToBox();
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_txtSearchStr) {
        if (enter) {
            HitSelect();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (dataRows() > 0) {
                m_grdDispWindow->setCurrentIndex(m_model->index(dataRows() >= 2 ? 1 : 0, 0));
                m_grdDispWindow->setFocus();
            }
            return true;
        }
        const QString text = m_txtSearchStr->text();
        const bool wholeSelected = !text.isEmpty() && m_txtSearchStr->selectedText() == text;
        if ((text.size() == 1 && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) ||
            (key->key() == Qt::Key_Delete && wholeSelected))
            Data_Displayer();
        const QString typed = key->text();
        if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
            m_txtSearchStr->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
    } else if (watched == m_grdDispWindow) {
        if (enter) {
            choose();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            m_txtSearchStr->setFocus();
            m_txtSearchStr->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace modMain {

void SetupDisplayOutPatient(qint32, qint32, qint32 columns, qint32 rows, qint32 fixedColumns, qint32 fixedRows,
                            const QString& format, const QString& helpText, const QString& widths,
                            const QString& heights, const QString& caption) {
    frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
    w.grdDispWindow();
    w.setWindowTitle(caption);
    w.lblTitle()->setText(QStringLiteral("   ") + caption);
    w.lblSTitle()->setText(QStringLiteral("   ") + caption);
    w.setGridShape(columns, rows, fixedColumns, fixedRows, format);
    w.lblHelpTip()->setText(helpText);
    QTableView* grid = w.grdDispWindow();
    const QStringList widthList = widths.split(u',');
    for (int j = 0; j < widthList.size(); ++j) {
        if (!widthList[j].trimmed().isEmpty())
            grid->setColumnWidth(j, suite::twipsToPixels(grid, int(compat::val(widthList[j]))));
    }
    const QStringList heightList = heights.split(u',');
    for (int j = 0; j < heightList.size(); ++j) {
        if (heightList[j].trimmed().isEmpty())
            continue;
        const int px = suite::twipsToPixels(grid, int(compat::val(heightList[j])));
        if (j == 0)
            grid->horizontalHeader()->setFixedHeight(px);
        else if (j - 1 < grid->model()->rowCount())
            grid->setRowHeight(j - 1, px);
    }
}

} // namespace modMain
