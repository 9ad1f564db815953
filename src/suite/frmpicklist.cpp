/*
 * Runs a modal pick list over a PickListSource. Each change of the search box asks source.rows for
 * the trimmed text, puts the answer in a RecordsetModel, shows the notice of a list cut short and
 * stands on the first row. The dialog filters the keys of both the search box and the grid, so
 * Enter in either one picks, and arrows or Page keys typed in the box move the grid's selection.
 * Picking copies every cell of the current row into m_chosen before accepting. pickFromList hands
 * those cells back only when the dialog was accepted.
 */
#include "suite/frmpicklist.h"

#include "platform/compat/vbtext.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"
#include "ui_frmpicklist.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace suite {

// The backslash is escaped first, so the backslashes added later for % and _ are not doubled. For
// example, 50%_a becomes 50\%\_a with a % appended, which matches only text that starts with those
// five characters.
QString startsWithPattern(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return escaped + u'%';
}

frmPickList::frmPickList(PickListSource source, const QString& text, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPickList>()), m_source(std::move(source)) {
    ui->setupUi(this);
    if (!m_source.title.isEmpty())
        setWindowTitle(m_source.title);
    m_model = new RecordsetModel(ui->grdList);
    m_model->setHeaders(m_source.headers);
    ui->grdList->setModel(m_model);
    // The list set-up comes after setModel, because the column fitter it installs follows the
    // model the grid holds at that moment.
    setUpListView(ui->grdList);
    ui->txtSearch->setText(text.trimmed());
    ui->txtSearch->installEventFilter(this);
    ui->grdList->installEventFilter(this);
    forms::on(ui->txtSearch, &QLineEdit::textChanged, this, &frmPickList::search);
    forms::on(ui->grdList, &QTableView::doubleClicked, this, &frmPickList::choose);
    forms::on(ui->cmdSelect, &QPushButton::clicked, this, &frmPickList::choose);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first search runs for the given text, so the list opens already narrowed to it.
    search();
}

frmPickList::~frmPickList() = default;

int frmPickList::rowCount() const {
    return m_model->rowCount();
}

void frmPickList::search() {
    const db::Recordset rs = m_source.rows(ui->txtSearch->text().trimmed());
    m_model->setRecordset(rs);
    // No total is passed, so a notice appears only when the answer says more rows matched than it
    // holds; otherwise the label is hidden.
    const QString notice = listNotice(rs.recordCount(), rs.moreMatched(), std::nullopt, m_source.noun);
    ui->lblNotice->setText(notice);
    ui->lblNotice->setVisible(!notice.isEmpty());
    // Select can be used only when there are rows, and the first row is selected so that Enter can
    // pick at once.
    const bool any = m_model->rowCount() > 0;
    ui->cmdSelect->setEnabled(any);
    if (any)
        ui->grdList->selectRow(0);
    ui->grdList->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}

void frmPickList::choose() {
    const QModelIndex current = ui->grdList->currentIndex();
    // A current index past the model's rows is refused, as is an invalid one.
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return;
    m_chosen.clear();
    // Every model column goes in, in display order, so with a source that lists the code last, the
    // caller finds the code in the last cell.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_chosen << m_model->text(current.row(), c);
    accept();
}

void frmPickList::moveSelection(int step) {
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // With no current row the move counts from row 0, and the target is clamped to the list: with
    // 5 rows, PageDown from row 3 asks for row 13 and lands on row 4.
    const int row = ui->grdList->currentIndex().isValid() ? ui->grdList->currentIndex().row() : 0;
    ui->grdList->selectRow(std::clamp(row + step, 0, rows - 1));
}

bool frmPickList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Key handling runs inside the error boundary. Enter is taken from both the box and the grid,
    // the movement and capital keys only from the box, and every other key goes on to its widget.
    return forms::guardFilter([&] {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (watched != ui->txtSearch)
            return false;
        switch (key->key()) {
        case Qt::Key_Down:
            moveSelection(1);
            return true;
        case Qt::Key_Up:
            moveSelection(-1);
            return true;
        case Qt::Key_PageDown:
            moveSelection(10);
            return true;
        case Qt::Key_PageUp:
            moveSelection(-10);
            return true;
        default:
            break;
        }
        const QString typed = key->text();
        // A single typed character whose upperKey form differs is inserted in that form instead,
        // and the original key is swallowed.
        if (typed.size() == 1 && compat::upperKey(typed.at(0)) != typed.at(0)) {
            ui->txtSearch->insert(QString(compat::upperKey(typed.at(0))));
            return true;
        }
        return false;
    });
}

std::optional<QStringList> pickFromList(const PickListSource& source, const QString& text) {
    // The dialog lives on the stack for this call only; exec blocks until the dialog is accepted
    // or rejected.
    frmPickList list(source, text);
    if (list.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.chosen();
}

} // namespace suite
