-- What the section's aftercare of posted charges leaves for others: the cashier's cash updates of revoked
-- lines (BILLING) and the ledgers prepared for the older patient-ledger report (CLINICAL_AREA).

-- One row per revoked line that was paid at the cashier (RefNum the official receipt, "OR...") or charged
-- to an out-patient (RefNum the charge slip), written by spGlobal_CashUpdate with its four values in order
-- (RefNum, RevenueID, ItemID, Remarks): the cashier refunds or adjusts from it.
CREATE TABLE IF NOT EXISTS BILLING..tbCashUpdate (
    CashUpdateID INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    PostDate TEXT
);
CREATE INDEX IF NOT EXISTS ixCashUpdate_RefNum ON BILLING..tbCashUpdate (RefNum);

-- The section's ledger of one admission or visit as spPulmo_Ledger prepares it for one user (KLVLedger.rpt
-- selects the user's rows of the admission): the bill lines and stock-card movements of the section's
-- charge slips, Charges and Credits apart.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoLedger (
    LedgerID INTEGER PRIMARY KEY,
    UserID TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    TransDate TEXT,
    RefNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity REAL,
    Charges REAL,
    Credits REAL,
    PreparedDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPulmoLedger_User ON CLINICAL_AREA..tbPulmoLedger (UserID, IdNum, TransDate);
