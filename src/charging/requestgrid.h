#pragma once

#include "charging/chargeline.h"
#include "charging/pricingrules.h"
#include "charging/pricingservice.h"
#include "platform/grid/ctlgrid.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace charging {

// What a request window tells its item grid and what it does when the grid asks.
class RequestGridHost {
public:
    virtual ~RequestGridHost() = default;
    // The patient and switches the look-ups price by.
    virtual RequestContext pricingContext() const = 0;
    // The request came from a nurse communication.
    virtual bool nurseCommunication() const = 0;
    // A line was typed, looked up or repriced.
    virtual void linesEdited() = 0;
    // The holiday rate of the day raised a line: the window shows the greeting.
    virtual void holidayRateApplied() = 0;
    // What raises a line's amount now (the surcharge boxes and the markup picked): every amount a commit
    // or a look-up writes is raised by it, so a line never loses a raise the window still shows.
    virtual LineRaises lineRaises() const = 0;
    // A line of the paid receipt a cash-basis request was opened on: it carries what the receipt paid, so
    // neither typing, the surcharge boxes nor the markup change its item, quantity, price or amount.
    virtual bool isPaidLine(const ChargeLine& /*line*/) const { return false; }
};

// The captions and widths that differ between the windows (the out-patient window captions the reader's
// columns "Reader` Name" and "Reader Fee" and gives them no width at all).
struct RequestGridLayout {
    QString readerNameCaption = QStringLiteral("Reader's Name");
    QString readerFeeCaption = QStringLiteral("Fee");
    int readerWidth = 10; // twips of the reader's three columns, which the user does not see
    int hiddenWidth = 10; // twips of the other columns the user does not see
};

// The item grid of a request window (`grdInput`, one ChargeLine per row below the caption row) and its
// line editing: department, code, type, quantity, price and amount are typed in turn, each commit
// checked and priced through the charge engine (itemlookups.h), the gross total kept in `txtGross`.
//
// One commit runs one look-up: the committed cell is handled once, when the grid validates it (a code
// found, refused or picked from a list; a department checked; a quantity, price or amount checked).
// Which cells of a line can be typed follows the line itself (requestrules.h: its rate mark and its
// department), so an editable line never opens the Price or Amount of another line.
class RequestGrid : public QObject {
    Q_OBJECT
public:
    RequestGrid(Tessellon::ctlGrid* grid, QLineEdit* txtGross, RequestGridHost& host,
                RequestGridLayout layout = RequestGridLayout(), QObject* parent = nullptr);

    Tessellon::ctlGrid* grid() const { return m_grid; }

    // The grid's layout for `rows` rows in all (the caption row included): columns, captions, editors,
    // number columns and the columns closed to typing.
    void Initialize_TableInput(int rows, QWidget* saveButton);

    // Grid rows 1 to Rows - 1, as lines (lines()[0] is grid row 1).
    ChargeLines lines() const;
    ChargeLine line(int row) const;
    // Writes every cell of a grid row.
    void setLine(int row, const ChargeLine& line);
    int rowCount() const;

    // The gross total of the Amount column and its showing in txtGross, with digit grouping.
    double gross() const;
    void showGross();

    // True when another line than `row` holds the department and the code.
    bool IsItemInGrid(const QString& code, const QString& dept, int row) const;

    // Raises a "PA" line by the holiday rate of the day (the amount is quantity x the raised price, with the
    // window's raises), shows the gross total and tells the window to show the greeting.
    void ApplyHolidayRate(int row);

    // Which of the line's Price and Amount cells are open, from the line itself (a paid line's none, nor
    // its department, code or quantity).
    void refreshLocks(int row);
    bool isPaidLine(const ChargeLine& line) const { return m_host.isPaidLine(line); }

    // While a window writes lines itself (a pre-fill, the save writing back), the writes are no edits.
    class Writing {
    public:
        explicit Writing(RequestGrid& grid) : m_grid(grid) { ++m_grid.m_writing; }
        ~Writing() { --m_grid.m_writing; }
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

    private:
        RequestGrid& m_grid;
    };

    // The window's flags the handlers share (cleared when the window loads).
    bool EntryRejected = false;      // the last look-up refused the code: the next cell entered is Dept.
    bool SkipGrossRecalc = false;    // a save is running: amount changes leave the total alone
    bool RedirectTypeToCode = false; // the next cell entered, when it is Type, becomes Code

    // The grid's events.
    void grdInput_ValidateEdit(bool& cancel);
    void grdInput_AfterEdit();
    void grdInput_EnterCell();
    void grdInput_CellChange(int row, int col);
    void grdInput_GotFocus() {}

private:
    // The department typed on a line: when the revenue codes know it (or one is picked from their list),
    // the line takes its department, inventory code, particulars and stock location. A line that held
    // another department (`formerDept`) loses the item looked up there.
    bool ValidateRevenueRow(int row, const QString& dept, const QString& formerDept);
    void commitDept(int row);
    void commitCode(int row);
    bool commitQuantity(int row);
    bool commitPrice(int row);
    bool commitAmount(int row);
    void lookUpDoctorsFee(int row, ChargeLine& line, const QString& code);
    void say(const QString& text, const QString& title = QStringLiteral("Message"));

    QPointer<Tessellon::ctlGrid> m_grid;
    QPointer<QLineEdit> m_txtGross;
    RequestGridHost& m_host;
    RequestGridLayout m_layout;
    int m_writing = 0;
};

} // namespace charging
