#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

// The table and the cell painter/editor factory inside ctlGrid. They only draw and pass the user's keys,
// clicks and focus to the grid, which owns every rule; nothing outside platform/grid uses them.
namespace Tessellon {

class ctlGrid;

class GridView : public QTableWidget {
    Q_OBJECT
public:
    explicit GridView(ctlGrid* grid);

    // The grid closes its editors itself, never through the model.
    void closeCellEditor(QWidget* editor);
    void openCellEditor(const QModelIndex& index);
    // The table's own handling of a key the grid left (arrows, Home/End, Page keys).
    void tableKey(QKeyEvent* event);
    int pixelsPerInch() const { return logicalDpiX(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    ctlGrid* m_grid;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(ctlGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ctlGrid* m_grid;
};

} // namespace Tessellon
