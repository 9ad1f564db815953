/*
 * Holds the pieces the charge-slip windows share. SlipListWindow::search calls a list procedure
 * with the department and the search text, and loads the rows behind a leading blank column. It
 * then hides and sizes the columns, colours each row from its reference and selects the first row.
 * SlipListModel keeps per-row text colours and column-0 pictures in its own maps over the
 * recordset model, and clearRowLooks runs before each new answer so old looks do not land on new
 * rows.
 */
#include "chargeslips/slipparts.h"

#include "charging/requestrules.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace chargeslips {

void message(const QString& text, forms::Icon icon) {
    forms::msgBox(text, forms::Buttons::Ok, icon, QStringLiteral("Message"));
}

// A receipt row gets a pink background and no text colour, which leaves the default text; any
// other reference gets blue with text in the window colour.
RowColours referenceColours(const QString& reference) {
    if (charging::isOfficialReceipt(reference))
        return {QColor(255, 192, 192), QColor()};
    return {QColor(128, 128, 255), QApplication::palette().color(QPalette::Window)};
}

bool entryBoxKey(QLineEdit* box, QKeyEvent* key, const std::function<void()>& enter) {
    return forms::guardFilter([&] {
        // Enter runs the callback and is consumed; any other key goes to the upper-casing filter,
        // whose answer decides.
        if (formparts::isEnter(key)) {
            enter();
            return true;
        }
        return formparts::upperCaseTyped(box, key);
    });
}

QString plainNumber(double value) {
    // Fifteen significant digits in 'g' form drop trailing zeros: 1450.0 gives "1450" and 0.5
    // gives "0.5".
    return QString::number(value, 'g', 15);
}

QIcon picture(Picture which) {
    // Pictures are drawn at run time on a transparent 16 by 16 pixmap; each pair shares a shape
    // and differs only in fill or the tick.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 80);
    switch (which) {
    case Picture::Check:
    case Picture::Uncheck:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (which == Picture::Check) {
            p.setPen(QPen(QColor(20, 140, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(12, 4.5)}));
        }
        break;
    case Picture::Printed:
    case Picture::Unprinted:
        p.setPen(QPen(ink, 1.0));
        p.setBrush(which == Picture::Printed ? QColor(120, 200, 120) : QColor(245, 245, 245));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(ink, 0.8));
        // Lines at y 5, 7.5, 10 and 12.5 give four ruled lines.
        for (double y = 5; y < 13; y += 2.5)
            p.drawLine(QPointF(5, y), QPointF(11, y));
        break;
    case Picture::Clear:
    case Picture::Open:
        p.setPen(Qt::NoPen);
        p.setBrush(which == Picture::Clear ? QColor(40, 160, 60) : QColor(220, 150, 30));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    }
    return QIcon(pixmap);
}

ClickableLabel::ClickableLabel(QLabel* label, std::function<void()> clicked)
    : QObject(label), m_label(label), m_clicked(std::move(clicked)) {
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    paint(navy());
}

void ClickableLabel::paint(const QColor& colour) {
    // Remembers whether purple was painted last, so each mouse move flips between navy and purple.
    m_purple = colour == purple();
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, colour);
    m_label->setPalette(p);
}

bool ClickableLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_label)
        return false;
    return forms::guardFilter([&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            paint(purple());
            return true;
        case QEvent::MouseMove:
            paint(m_purple ? navy() : purple());
            return true;
        case QEvent::MouseButtonRelease:
            // The callback runs only when the release lands inside the label, so a press dragged
            // off it does nothing; press and move are consumed either way.
            if (m_label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                m_clicked();
            return true;
        default:
            return false;
        }
    });
}

} // namespace chargeslips

void SlipListModel::setRowForeground(int row, const QColor& colour) {
    m_foregrounds.insert(row, colour);
}

void SlipListModel::setRowPicture(int row, const QIcon& picture) {
    m_pictures.insert(row, picture);
}

void SlipListModel::clearRowLooks() {
    m_foregrounds.clear();
    m_pictures.clear();
    clearBackgrounds();
}

QVariant SlipListModel::data(const QModelIndex& index, int role) const {
    if (index.isValid()) {
        // The foreground covers the whole row and the picture only column 0; other roles and cells
        // fall through to the recordset model.
        if (role == Qt::ForegroundRole && m_foregrounds.contains(index.row()))
            return m_foregrounds.value(index.row());
        if (role == Qt::DecorationRole && index.column() == 0 && m_pictures.contains(index.row()))
            return m_pictures.value(index.row());
    }
    return suite::RecordsetModel::data(index, role);
}

void SlipListWindow::bindSlipList(QTableView* grid, QLabel* notice, QLineEdit* searchBox) {
    m_model = new SlipListModel(grid);
    bindList(grid, notice, searchBox, m_model);
    grid->verticalHeader()->hide();
}

bool SlipListWindow::search(const QString& procedure, const QString& text, int referenceColumn, int lastWidth) {
    db::Recordset rows;
    {
        // The wait cursor covers only the procedure call.
        const formparts::WaitCursor busy;
        rows = common::userConnection().call(procedure, {session().DeptRevenueID, text});
    }
    if (rows.isEmpty()) {
        chargeslips::message(QStringLiteral("No Patient Found."), forms::Icon::Information);
        return false;
    }
    // The procedure's columns follow the grid's narrow fixed column.
    m_model->clearRowLooks();
    // The empty first name shifts every procedure column one to the right, so referenceColumn
    // counts this leading column.
    m_model->setColumnNames(QStringList{QString()} + rows.columns());
    showAnswer(rows);
    QTableView* view = grid();
    // Widths are in twips per grid column: a width of 1 hides the column (columns 1 and 7), and
    // lastWidth sizes column 8; columns past the list keep their defaults.
    const QList<int> twips{250, 1, 1000, 1000, 2500, 800, 2500, 1, lastWidth};
    for (int c = 0; c < twips.size() && c < m_model->columnCount(); ++c) {
        view->setColumnHidden(c, twips[c] == 1);
        if (twips[c] > 1)
            suite::setMinimumColumnWidth(view, c, suite::twipsToPixels(view, twips[c]));
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const chargeslips::RowColours colours = chargeslips::referenceColours(m_model->text(r, referenceColumn));
        // Backgrounds start at column 1, leaving the picture column uncoloured.
        for (int c = 1; c < m_model->columnCount(); ++c)
            m_model->setCellBackground(r, c, colours.background);
        if (colours.text.isValid())
            m_model->setRowForeground(r, colours.text);
    }
    selectFirstRow();
    return true;
}
