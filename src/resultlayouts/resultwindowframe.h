#pragma once

#include "common/openers.h"
#include "platform/forms/msgbox.h"
#include "resultlayouts/resultlayoutrules.h"
#include "results/resultsave.h"

#include <QDialog>
#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

namespace forms {
class DateTimeBox;
}

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QPushButton;
namespace db {
class Connection;
class Recordset;
} // namespace db
namespace rights {
class Gate;
class Passage;
} // namespace rights

// What the result layouts share: the members their openers set, the patient header, the request of a
// new result or the stored result, the doctor and pulmonologist look-ups, the interpretation picker, the
// keys, the unsaved-changes flag and the closing, the save transaction and the save-then-preview print.
// A layout builds its form, binds it (bindControls) and states only its own points through the hooks.
// Every opening is a new window: nothing of an earlier request carries over.
class ResultWindowFrame : public QDialog {
    Q_OBJECT
public:
    ~ResultWindowFrame() override;

    // Builds the window of type W for the members, loads it and shows it modally.
    template <typename W> static void showModal(const openers::ResultWindowMembers& members) {
        W w(members);
        w.Form_Load();
        w.exec();
    }

    bool IsDirty() const { return m_isDirty; }
    // Whether the last save of this opening committed.
    bool IsSaved() const { return m_isSaved; }
    QString DoctorCode() const { return m_doctor.code; }
    QString PulmonologistCode() const { return m_pulmonologist.code; }

    // Saves the header, the window's values and, for a new result, the request's and nurse rows' marks
    // in one transaction through the button's gate, which asks its right at the press and again inside the
    // transaction; IsSaved tells whether it committed.
    void SaveResult(const rights::Gate& gate);
    // The gate of the window's Save (or its Save and Print): a stored result opened from the inquiry is
    // an edit of it.
    rights::Gate saveGate(bool print) const;

    virtual void cmdSave_Click();
    virtual void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdDoctor_Click();
    void cmdPulmonologist_Click();
    void cmdListInterpretations_Click();

protected:
    explicit ResultWindowFrame(const openers::ResultWindowMembers& members);

    // Finds the frame's controls by their names in the form the layout has set up, and wires them.
    void bindControls(int valueBoxes);
    void Form_Load();

    // The layout's points. The tab set-up, run first at load.
    virtual void setUpTabs() {}
    // The stored header came back (the interpretation of layouts that keep it there).
    virtual void headerLoaded(const db::Recordset&) {}
    // A stored result without its header: whether the load falls back to the request as a new result does.
    virtual bool readsRequestWithoutHeader() const { return false; }
    // The request of a new result came back (after the frame's boxes are filled from it).
    virtual void requestLoaded(const db::Recordset&) {}
    // The procedure that reads the stored values of the request: the values row, unless the layout keeps
    // its own.
    virtual QString valuesProcedure() const;
    // The stored values came back: by default the interpretation from Interpretation, value box i from
    // field i + 2 and the pulmonologist.
    virtual void valuesLoaded(const db::Recordset& values);
    // Writes the layout's values with the mode of the header (inside the save's transaction).
    virtual void saveValues(db::Connection& c, bool update, const QString& user) = 0;
    // The result text of the header: the interpretation box's.
    virtual QString headerInterpretation() const;
    // The result date as the header sends it and as the log book gets it.
    virtual QString resultDateText() const;
    virtual void showResultDate(const QVariant& value);
    // Who the save writes as: the logged-in user, or the approving user of a layout that asks for one
    // (nothing when the approval was refused: the save then writes nothing).
    virtual std::optional<QString> savingUser();
    // Whether a save marks the request and its nurse rows resulted: a new result's does.
    virtual bool marksOnSave() const { return !m_members.ShowRecord; }
    // What the layout records of its save (its audit row), inside the save's passage before the commit.
    virtual void recordSave(const rights::Passage& /*passage*/, const QString& /*user*/) {}
    virtual forms::Icon savedIcon() const { return forms::Icon::None; }
    // The boxes in which Enter moves on as Tab does.
    virtual QList<QLineEdit*> enterMovesOn() const { return m_entries; }
    // The box the keyboard starts on: the interpretation when it shows, else the first value (none: the
    // first shown box of the keyboard order).
    virtual QWidget* startBox() const;
    // True when Save and Print may go on; a layout with a guard says why not.
    virtual bool guardPassed() { return true; }
    // The window's typed dates and times, each with the words that name it; Save refuses the first that
    // holds no date and time before anything is written.
    virtual QList<std::pair<forms::DateTimeBox*, QString>> typedTimes() const { return {}; }
    // Whether the pulmonologist box names a doctor of the list: the one loaded or picked, or, for a name
    // typed over it, the one a look-up of that text finds (a cleared box names none).
    bool pulmonologistChosen();
    // A stored pulmonologist's code: kept whether or not the code search knows it, its name shown when it
    // does.
    void showPulmonologist(const QString& code);
    virtual bool asksClosingQuestion() const { return true; }
    virtual bool closesAfterPrint() const { return false; }
    // The report: its path under the program folder, its parameters in order and the viewer's title.
    virtual QString reportPath() const = 0;
    virtual QVariantList reportParameters() const = 0;
    virtual QString viewerTitle() const = 0;

    // Opens the layout's report and shows it in the viewer; `opened`, when given, runs once the report is
    // open and before it is shown (what records a print: a report that cannot be opened records nothing).
    // False when the report could not be opened.
    bool showReport(const std::function<void()>& opened = {});

    // The values every layout saves: mode, request number, interpretation, value boxes, pulmonologist, user.
    resultlayouts::ValuesToSave valuesToSave(bool update, const QString& user) const;

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const openers::ResultWindowMembers m_members;
    QList<QLineEdit*> m_entries; // txtEntry, in index order
    QPlainTextEdit* m_txtResult = nullptr;
    QLineEdit* m_txtRequestNum = nullptr;
    QLineEdit* m_txtPulmonologist = nullptr;
    resultlayouts::DoctorChoice m_pulmonologist;

private:
    void loadStoredResult();
    // Reads the stored values, keeping them with the header read before them as what this opening read.
    void loadStoredValues(const db::Recordset& header);
    void loadNewResult();
    void interpretationChanged();
    bool keyPressed(QObject* watched, QKeyEvent* key);
    QLineEdit* box(const char* name) const;

    QLineEdit* m_txtTransDate = nullptr;
    QLineEdit* m_txtExamName = nullptr;
    QLineEdit* m_txtDoctor = nullptr;
    QLineEdit* m_txtIdNum = nullptr;
    resultlayouts::DoctorChoice m_doctor;
    QString m_itemId;
    QString m_patientType;
    QString m_nurseRequestNum;
    bool m_isDirty = false;
    bool m_isSaved = false;
    bool m_headerLoaded = false;
    // A new result whose request this opening has marked resulted: a later save finds it 'W'.
    bool m_markedResulted = false;
    // The stored result as this opening read it or its last save left it: a save rewrites it only while it
    // is still so.
    std::optional<results::StoredResult> m_read;
};
