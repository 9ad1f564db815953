-- BILLING: bill lines, cash assessments and their counter, and the dialysis fund (CDF).

-- One bill line per charge: the values of sp_pulmoaddbill (and Cardio..sp_addbill) in order: PatientType,
-- IdNum, TransDate, RefNum (charge slip), ItemID, Amount, RevenueID, UserID, Quantity, LineDepartment
-- (value 10: '' or the department of a doctor's fee), BillKind ('D' department, 'P' professional fee),
-- RoomID, then Markup (value 13 of the 15-value form: the mark-up percent, or the holiday line price of
-- the receivable window), DoctorID and DoctorName. DrCr and LGRP are billing's own classification
-- (DrCr 'D' debit, 'C' credit; LGRP 'C' charge, 'D' deduction); PostDate is the server time of posting.
CREATE TABLE IF NOT EXISTS BILLING..tbBillTransaction (
    BillID INTEGER PRIMARY KEY,
    PatientType TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    TransDate TEXT,
    RefNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount REAL,
    RevenueID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Quantity REAL,
    LineDepartment TEXT COLLATE NOCASE,
    BillKind TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Markup REAL,
    DoctorID TEXT COLLATE NOCASE,
    DoctorName TEXT COLLATE NOCASE,
    DrCr TEXT COLLATE NOCASE,
    LGRP TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    PostDate TEXT
);
CREATE INDEX IF NOT EXISTS ixBillTransaction_IdNum ON BILLING..tbBillTransaction (IdNum, RevenueID, ItemID);
CREATE INDEX IF NOT EXISTS ixBillTransaction_RefNum ON BILLING..tbBillTransaction (RefNum);
-- The second charge-slip counter's slips on bill lines (the doctors' fees of an older cash request).
CREATE INDEX IF NOT EXISTS ixBillTransaction_CounterSlip ON BILLING..tbBillTransaction (RefNum)
    WHERE RefNum LIKE 'C%R';
CREATE INDEX IF NOT EXISTS ixBillTransaction_Date ON BILLING..tbBillTransaction (TransDate, RevenueID);

-- Cash assessment lines (spPulmo_AssessmentEntry): refnum is the assessment number (PA followed by the
-- counter); Ornumber and ORDate are set when the cashier is paid; Printed 'Y' once its prepaid request
-- was printed; Status 'R' revoked. IdNum is the admission or visit number, or 'CASH' for a walk-in.
-- Price is the unit price the assessment's slip shows (a reprint shows it again; NULL on older lines).
-- RequestRef is the receipt or slip number under which the older cash request window requested the paid
-- line (NULL while it is not requested there): a paid line is requested once.
CREATE TABLE IF NOT EXISTS BILLING..tbCashAssessment (
    AssessID INTEGER PRIMARY KEY,
    refnum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    TransDate TEXT,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity REAL,
    Amount REAL,
    UserID TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    DoctorName TEXT COLLATE NOCASE,
    Ornumber TEXT COLLATE NOCASE,
    ORDate TEXT,
    Printed TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    Price REAL,
    RequestRef TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCashAssessment_RefNum ON BILLING..tbCashAssessment (refnum);
CREATE INDEX IF NOT EXISTS ixCashAssessment_OrNumber ON BILLING..tbCashAssessment (Ornumber);
-- A receipt's lines by its number as the cashier's column holds it, blanks and tabs at either end and case
-- aside: the section reads a receipt by the number as a user or a list hands it over. (The characters
-- trimmed, here and below, are a blank and a tab, as the statements write them.)
CREATE INDEX IF NOT EXISTS ixCashAssessment_Receipt ON BILLING..tbCashAssessment (UPPER(TRIM(Ornumber, ' 	')));
CREATE INDEX IF NOT EXISTS ixCashAssessment_ORDate ON BILLING..tbCashAssessment (ORDate);
CREATE INDEX IF NOT EXISTS ixCashAssessment_HospNum ON BILLING..tbCashAssessment (HospNum);
CREATE INDEX IF NOT EXISTS ixCashAssessment_Name ON BILLING..tbCashAssessment (PatientName);
CREATE INDEX IF NOT EXISTS ixCashAssessment_Date ON BILLING..tbCashAssessment (TransDate);
-- The paid lines (a receipt given, not revoked) of each department by the patient's name: the prepaid
-- requests of a family name read the name's first walk-ins here in the name's order, and stop there. The
-- name index alone gives every line the name was ever assessed, paid or not, of every department, all
-- of them read and grouped to sort the first hundred walk-ins out. Ordered by walk-in within a name, as the
-- search lists them, so that the walk stops at the hundredth walk-in; with the department before the walk-in
-- every paid line of the name over the years was read and sorted first. A receipt given is a number: another
-- system's receipt column holds blanks for none. (The statements spell the condition as it is here.) The
-- revoked mark is held as well: the statements read it as the cashier's columns hold it ('R ', 'r<tab>'), from
-- the index alone, where each of the name's lines was read from the table for it.
CREATE INDEX IF NOT EXISTS ixCashAssessment_PaidName ON BILLING..tbCashAssessment (PatientName, HospNum, RevenueID,
                                                                                   Status)
    WHERE RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R';
-- The paid lines of each walk-in by department, with every column the prepaid requests list and count (a
-- line's quantity and amount tell whether it can become a request, its number which of its twins): the search by
-- a family name reads each of the name's first walk-ins' receipts here, from the index alone, where the
-- number index gave every line of the walk-in, paid or not, of every department, each read from the table.
-- The walk-in is its number as the cashier's columns hold it (blanks and tabs at either end, case aside): one
-- walk-in's lines stored 'w1003 ', ' W1003' and 'W1003' are read together.
CREATE INDEX IF NOT EXISTS ixCashAssessment_PaidPatient
    ON BILLING..tbCashAssessment (UPPER(TRIM(HospNum, ' 	')), RevenueID, HospNum, Ornumber, ORDate, IdNum, PatientName,
                                  ItemID, Printed, Status, Quantity, Amount, AssessID)
    WHERE RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R';
-- The paid lines of each walk-in by the number as the cashier's column holds it (blanks and tabs at either
-- end, case aside): the prepaid requests of a hospital number typed find a walk-in another system stored
-- 'w1003 ' or ' w1003'.
CREATE INDEX IF NOT EXISTS ixCashAssessment_PaidPayer ON BILLING..tbCashAssessment (UPPER(TRIM(HospNum, ' 	')))
    WHERE RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R';
-- The receipts the older cash request window has requested: the cash link list and the in-patients under
-- cash basis leave them out. A handful against every paid line, so looking a receipt up here stays cheap,
-- where the receipt index holds every line ever paid and the server's planner hashed them all instead.
CREATE INDEX IF NOT EXISTS ixCashAssessment_Requested ON BILLING..tbCashAssessment (Ornumber)
    WHERE RequestRef IS NOT NULL;

-- The assessment counter: one row, the next number.
CREATE TABLE IF NOT EXISTS BILLING..tbAssessmentNum (
    ID INTEGER PRIMARY KEY,
    AssessmentNum INTEGER
);

-- Dialysis fund (CDF) allotments per hospital number, and the fund used outside the bill.
CREATE TABLE IF NOT EXISTS BILLING..tbParsCDFTransaction (
    CDFID INTEGER PRIMARY KEY,
    hospnum TEXT COLLATE NOCASE,
    Amount REAL,
    TransDate TEXT,
    Remarks TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixParsCDFTransaction_HospNum ON BILLING..tbParsCDFTransaction (hospnum);
CREATE TABLE IF NOT EXISTS BILLING..tbParsCDFUtilization (
    UtilizationID INTEGER PRIMARY KEY,
    hospnum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    Amount REAL,
    TransDate TEXT
);
CREATE INDEX IF NOT EXISTS ixParsCDFUtilization_HospNum ON BILLING..tbParsCDFUtilization (hospnum);

-- What the billing office keeps of late charges posted to an account already billed: one row for each
-- save of the older late-charge window (Billing..sp_Pars_UpdateReceivableOtherInfo with the admission or
-- visit number and the other-info value it is given), so the office sees the account was charged again.
CREATE TABLE IF NOT EXISTS BILLING..tbReceivableOtherInfo (
    ReceivableID INTEGER PRIMARY KEY,
    IdNum TEXT COLLATE NOCASE,
    OtherInfo REAL,
    PostDate TEXT
);
CREATE INDEX IF NOT EXISTS ixReceivableOtherInfo_IdNum ON BILLING..tbReceivableOtherInfo (IdNum);
