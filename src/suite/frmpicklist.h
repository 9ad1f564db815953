#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmPickList;
}

namespace suite {

class RecordsetModel;

// What a pick list shows: its title and the rows that match a search text, the description columns first
// and the code last.
struct PickListSource {
    QString title;
    QStringList headers; // column captions (empty: the result's own names)
    std::function<db::Recordset(const QString& text)> rows;
    // What the rows are, for the notice of a list whose answer says that more matched than it holds.
    QString noun = QStringLiteral("rows");
};

// The suite components' own pick list (code search, drug lists): a search box that narrows the list as
// the user types (letters in capitals), Up and Down to move through it, Enter or a double click to pick,
// Esc to close without a choice. A list cut short says so under it.
class frmPickList : public QDialog {
    Q_OBJECT
public:
    frmPickList(PickListSource source, const QString& text, QWidget* parent = nullptr);
    ~frmPickList() override;

    // The picked row's cells; empty when nothing was picked.
    QStringList chosen() const { return m_chosen; }
    int rowCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void choose();
    void moveSelection(int step);

    std::unique_ptr<Ui::frmPickList> ui;
    PickListSource m_source;
    RecordsetModel* m_model = nullptr;
    QStringList m_chosen;
};

// Shows the pick list for the text; the picked row's cells, or no value when the user closed the list.
std::optional<QStringList> pickFromList(const PickListSource& source, const QString& text);

// A LIKE pattern of the rows whose column starts with the text (its wildcards taken literally; the
// statement says ESCAPE '\').
QString startsWithPattern(const QString& text);

} // namespace suite
