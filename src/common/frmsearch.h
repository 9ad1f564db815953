#pragma once

#include <QDialog>
#include <QVariantList>
#include <memory>

namespace Ui {
class frmSearch;
}

// A query the code picker runs: a procedure and its values, where every value that is exactly "##"
// stands for the search text. The text is bound like any other value, never put into the statement.
// The procedure returns the description first and the code second.
struct SearchQuery {
    QString procedure;
    QVariantList values;

    // The revenue codes matching the text.
    static SearchQuery RevenueCodes();
};

// The generic code picker: lists what the caller's query returns for the text typed and hands back the
// chosen row's code in ResultCode, with Valid.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    static frmSearch& instance();
    ~frmSearch() override;

    void setSearchCaption(const QString& caption) { m_searchCaption = caption; }
    void setQuery(const SearchQuery& query) { m_query = query; }
    void setCriteria(const QString& criteria) { m_criteria = criteria; }
    void setDisableSearch(bool disable) { m_disableSearch = disable; }
    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }

    int exec() override;
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmSearch();
    void txtSearchStr_Change(const QString& text);
    void grdDispWindow_RowColChange(int row);
    void grdDispWindow_DblClick();
    bool keyPressed(QObject* watched, int key);
    void runSearch();
    void chooseTopRow();

    std::unique_ptr<Ui::frmSearch> ui;
    QString m_searchCaption;
    SearchQuery m_query;
    QString m_criteria;
    bool m_disableSearch = false;
    QString m_resultCode;
    bool m_valid = false;
};
