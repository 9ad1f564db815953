#include "common/frmsearch.h"

#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "common/sessionstate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

SearchQuery SearchQuery::RevenueCodes() {
    return {QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue"), {QStringLiteral("0"), QStringLiteral("##")}};
}

frmSearch& frmSearch::instance() {
    static frmSearch* window = new frmSearch;
    return *window;
}

frmSearch::frmSearch() {
    setObjectName(QStringLiteral("frmSearch"));
    setModal(true);
    m_lblHospital = new QLabel(QStringLiteral("#Hospital#"), this);
    m_lblHospital->setObjectName(QStringLiteral("lblHospital"));
    m_lblTitle = new QLabel(QStringLiteral("Products"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = m_lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    m_lblTitle->setFont(f);
    m_lblSTitle = new QLabel(QStringLiteral("Products"), this);
    m_lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    m_txtSearchStr = new QLineEdit(this);
    m_txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    m_txtSearchStr->installEventFilter(this);
    connect(m_txtSearchStr, &QLineEdit::textEdited, this, [this](const QString& text) {
        // What the user types is searched in capitals.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = m_txtSearchStr->cursorPosition();
            m_txtSearchStr->setText(upper);
            m_txtSearchStr->setCursorPosition(pos);
        }
        m_criteria = upper;
        runSearch();
    });

    auto* frame = new QGroupBox(QStringLiteral("Records List"), this);
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    m_grdDispWindow = new QTableWidget(0, 3, frame);
    m_grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    m_grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdDispWindow->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdDispWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdDispWindow->verticalHeader()->hide();
    m_grdDispWindow->installEventFilter(this);
    QFont boldHeader = m_grdDispWindow->horizontalHeader()->font();
    boldHeader.setBold(true);
    m_grdDispWindow->horizontalHeader()->setFont(boldHeader);
    m_grdDispWindow->setColumnWidth(0, 200 / 15);
    m_grdDispWindow->setColumnWidth(1, 4150 / 15);
    m_grdDispWindow->setColumnWidth(2, 1500 / 15);
    connect(m_grdDispWindow, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && m_grdDispWindow->item(row, 1))
            m_txtSearchStr->setText(m_grdDispWindow->item(row, 1)->text());
    });
    connect(m_grdDispWindow, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grdDispWindow);

    m_cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    m_cmdSelect->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(m_cmdSelect, &QPushButton::clicked, this, &frmSearch::cmdSelect_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSearch::cmdCancel_Click);
    auto* autoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    autoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    auto* help = new QLabel(QStringLiteral("Help Tip"), this);
    help->setObjectName(QStringLiteral("lblHelpTip"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(autoSearch);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblHospital);
    layout->addWidget(m_lblTitle);
    layout->addWidget(m_lblSTitle);
    layout->addWidget(m_txtSearchStr);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(480, 420);
}

int frmSearch::exec() {
    m_lblHospital->setText(settings().Company);
    setWindowTitle(m_searchCaption);
    m_lblTitle->setText(m_searchCaption);
    m_lblSTitle->setText(m_searchCaption);
    m_valid = false;
    m_grdDispWindow->setRowCount(0);
    m_cmdSelect->setEnabled(false);
    m_txtSearchStr->setEnabled(!m_disableSearch);
    m_txtSearchStr->setText(m_criteria);
    if (!m_disableSearch)
        runSearch();
    if (m_disableSearch)
        m_grdDispWindow->setFocus();
    else
        m_txtSearchStr->setFocus();
    m_txtSearchStr->selectAll();
    return QDialog::exec();
}

void frmSearch::runSearch() {
    QVariantList values = m_query.values;
    for (QVariant& v : values) {
        if (v.toString() == QLatin1String("##"))
            v = m_criteria.isNull() ? QStringLiteral("") : m_criteria; // an empty search text is text, not null
    }
    m_grdDispWindow->blockSignals(true);
    m_grdDispWindow->setRowCount(0);
    try {
        const db::Recordset rs = session().SharedConnection->call(m_query.procedure, values);
        m_grdDispWindow->setHorizontalHeaderLabels({QString(), rs.fieldCount() > 0 ? rs.fieldName(0) : QString(),
                                                    rs.fieldCount() > 1 ? rs.fieldName(1) : QString()});
        m_grdDispWindow->setRowCount(rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r) {
            for (int c = 0; c < 2 && c < rs.fieldCount(); ++c)
                m_grdDispWindow->setItem(r, c + 1, new QTableWidgetItem(rs.at(r, c).toString()));
        }
        if (rs.recordCount() > 0)
            m_grdDispWindow->setCurrentCell(0, 1);
    } catch (const db::DbError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical);
    }
    m_grdDispWindow->blockSignals(false);
    m_cmdSelect->setEnabled(m_grdDispWindow->rowCount() > 0);
}

void frmSearch::chooseTopRow() {
    const int top = qMax(0, m_grdDispWindow->rowAt(0));
    m_grdDispWindow->setCurrentCell(top, 1);
}

void frmSearch::cmdSelect_Click() {
    const int row = m_grdDispWindow->currentRow();
    if (row < 0 || !m_cmdSelect->isEnabled())
        return;
    m_resultCode = m_grdDispWindow->item(row, 2) ? m_grdDispWindow->item(row, 2)->text() : QString();
    m_valid = true;
    accept();
}

void frmSearch::cmdCancel_Click() {
    reject();
}

void frmSearch::reject() {
    m_valid = false;
    QDialog::reject();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == m_txtSearchStr)
        QTimer::singleShot(0, m_txtSearchStr, &QLineEdit::selectAll);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_txtSearchStr) {
        if (key == Qt::Key_Down && m_grdDispWindow->rowCount() > 0) {
            chooseTopRow();
            m_grdDispWindow->setFocus();
            return true;
        }
        if (enter) {
            if (m_grdDispWindow->rowCount() > 0) {
                chooseTopRow();
                cmdSelect_Click();
            }
            return true;
        }
    }
    if (watched == m_grdDispWindow && enter) {
        if (m_cmdSelect->isEnabled())
            cmdSelect_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
