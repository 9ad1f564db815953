-- CLINICAL_AREA, the section's requests: request rows, the request log book, the counters, the charge-slip
-- set-up and the charge-slip print work table.

-- One row per requested item, written by sp_pulmoaddrequest (its 18 values in order: HospNum .. DoctorName;
-- value 16, always empty, is Remarks, value 17, always 0, is Discount). RequestStatus 'X' charged and
-- awaiting a result, 'W' result saved, 'R' revoked. RefNum is the charge-slip number (or the official
-- receipt of a cash-basis request); RequestFlag '0' the section's exam, '1' another department's line,
-- '' oxygen; Stat 'Y' a STAT request. AssessID is the cashier's paid line (BILLING..tbCashAssessment) that a
-- request of a paid receipt took, NULL on any other request: a paid line is requested once.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoMaster (
    RequestNum INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount REAL,
    DoctorID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    NurseRequestNum TEXT COLLATE NOCASE,
    Formtype TEXT COLLATE NOCASE,
    Quantity REAL,
    RequestFlag TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    Discount REAL,
    DoctorName TEXT COLLATE NOCASE,
    transdate TEXT,
    RequestStatus TEXT COLLATE NOCASE,
    Printed TEXT COLLATE NOCASE,
    reasoncancellation TEXT COLLATE NOCASE,
    CancelledBy TEXT COLLATE NOCASE,
    CancelledDate TEXT,
    AssessID INTEGER
);
CREATE INDEX IF NOT EXISTS ixPulmoMaster_HospNum ON CLINICAL_AREA..tbPulmoMaster (HospNum, ItemID, transdate);
CREATE INDEX IF NOT EXISTS ixPulmoMaster_IdNum ON CLINICAL_AREA..tbPulmoMaster (IDNum, ItemID);
CREATE INDEX IF NOT EXISTS ixPulmoMaster_RefNum ON CLINICAL_AREA..tbPulmoMaster (RefNum);
-- The slips of the second charge-slip counter ("C", number, "R", the older cash requests): the counter's
-- set-up looks for the ones already given among a run of numbers, which the other slips' numbers would
-- otherwise bury.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_CounterSlip ON CLINICAL_AREA..tbPulmoMaster (RefNum)
    WHERE RefNum LIKE 'C%R';
-- The requests of each paid line, those revoked too: a request revoked keeps naming the line it let go (the
-- cashier's side takes back what was let go until a request holds the line again).
CREATE INDEX IF NOT EXISTS ixPulmoMaster_PaidLine ON CLINICAL_AREA..tbPulmoMaster (AssessID)
    WHERE AssessID IS NOT NULL;
-- Each paid line held by one request that stands: a paid line waits while no such request names it.
CREATE UNIQUE INDEX IF NOT EXISTS ixPulmoMaster_HeldLine ON CLINICAL_AREA..tbPulmoMaster (AssessID)
    WHERE AssessID IS NOT NULL AND COALESCE(RequestStatus, '') <> 'R';
CREATE INDEX IF NOT EXISTS ixPulmoMaster_Status ON CLINICAL_AREA..tbPulmoMaster (RequestStatus, transdate);
-- A patient's requests by their status as the lists compare it (a missing status is none): the result inquiry
-- asks whether a patient has a result, and the cancellation list by name wants the charged lines of each
-- patient of the name, both patient by patient. Through the patient index alone each asks every request
-- row of the patient; here the status is answered by the index, so only the rows wanted are read.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_PatientStatus ON CLINICAL_AREA..tbPulmoMaster (HospNum, (COALESCE(RequestStatus, '')));
CREATE INDEX IF NOT EXISTS ixPulmoMaster_Date ON CLINICAL_AREA..tbPulmoMaster (transdate, RevenueID);
-- Each patient's out-patient lines by department: the prepaid requests of a family name group the section's
-- out-patient slips of every patient of the name, a few lines each among the patient's many of the wards and
-- of other departments, which the patient index alone would read every one of.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_OutPatient ON CLINICAL_AREA..tbPulmoMaster (HospNum, RevenueID)
    WHERE PatientType = 'O';
-- The same lines as the prepaid requests list them (not revoked, a slip rather than a receipt), each with
-- every column the list reads: the search by a family name probes each patient of the name here and reads
-- the slip's lines from the index alone, never the table's rows, which lie one to a page over the years.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_OutPatientSlips
    ON CLINICAL_AREA..tbPulmoMaster (HospNum, RevenueID, RefNum, transdate, IDNum, ItemID, Printed, RequestStatus, PatientType)
    WHERE PatientType = 'O' AND COALESCE(RequestStatus, '') <> 'R' AND RefNum NOT LIKE 'OR%';
-- The requests awaiting a result, by department, newest last: a department's charged lines still awaiting
-- one. Other departments' charged lines stay 'X' for good, four in ten of all requests.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_Pending ON CLINICAL_AREA..tbPulmoMaster (RevenueID, transdate)
    WHERE RequestStatus = 'X';
-- The section's own requests awaiting a result, newest last: the result work list starts from them, a few
-- hundred however long the hospital has run. The index above holds the other departments' lines too, and
-- the server's planner, counting the section's share of the whole table into it, took it for a quarter of
-- a million rows on a hospital of a million requests and scanned the table; this one's size bounds the
-- estimate, and it gives the section's pending requests newest first without a sort.
CREATE INDEX IF NOT EXISTS ixPulmoMaster_SectionPending ON CLINICAL_AREA..tbPulmoMaster (transdate)
    WHERE RequestStatus = 'X' AND RevenueID = 'PA';

-- The section's request log book: one row per request, written with the request row; the result window
-- switch and the site result windows read HospNum, IDNum and Requestnum by request number.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoLogBook (
    Requestnum INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    transdate TEXT
);

-- The section's counters, one row: ChargeSlip (sp_pulmogetrefnum/sp_pulmoincrefnum), RequestNum
-- (sp_pulmogetrequestnum/sp_pulmoincrequestnum) and PHChargeSlip (the pharmacy reference counter of
-- sp_pulmogetphrefnum/sp_pulmophincrefnum). Each holds the next number to give.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoCounter (
    CounterID INTEGER PRIMARY KEY,
    ChargeSlip INTEGER,
    RequestNum INTEGER,
    PHChargeSlip INTEGER
);

-- The marks of the charge saves, one per save: a value of the workstation's own (128 random bits as 32 hex
-- digits), written inside the save's transaction with the slip, the patient, the first request number and
-- the count of lines it saved (Kept 1). A save whose COMMIT went unanswered is looked for by its mark alone:
-- the look-up writes the mark itself (Kept 0) when it is not there, so that the save, were it still under
-- way, can no longer be kept. MarkedAt is the server's moment of the save ('yyyy-MM-dd hh:mm:ss'); marks older
-- than the saves look back are pruned by the saves.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoSaveMark (
    SaveMark TEXT COLLATE NOCASE PRIMARY KEY,
    Kept INTEGER NOT NULL,
    RefNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    FirstRequestNum TEXT COLLATE NOCASE,
    Lines INTEGER,
    MarkedAt TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixPulmoSaveMark_MarkedAt ON CLINICAL_AREA..tbPulmoSaveMark (MarkedAt);

-- Tax-authority charge-slip counters per department: IPDSlip (kind 'I') and OPDSlip (kind 'O') hold the
-- next number; spGenerateChargeSlipFormat gives it and advances the counter inside the saving transaction.
-- IPDSlipIssued and OPDSlipIssued are left from an earlier scheme and no longer written.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbChargeSlipSetUp (
    DepartmentCode TEXT COLLATE NOCASE PRIMARY KEY,
    IPDSlip INTEGER,
    OPDSlip INTEGER,
    IPDSlipIssued INTEGER DEFAULT 0,
    OPDSlipIssued INTEGER DEFAULT 0
);

-- The second (older out-patient) charge-slip counter: one row, the next number to draw.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoSlip (
    ID INTEGER PRIMARY KEY,
    ChargeSlip INTEGER
);

-- The charge-slip print work table: the lines of the slips being printed, each under the key of its own
-- print job (PrintJob), so prints on several workstations at once never mix or remove each other's lines;
-- a print removes its own lines when its report is done. Filled by sp_PulmoSaveChargeSlip2,
-- sp_pulmosavechargeslip and spPulmo_DumpChargeSlip (the job as their last value).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoChargeSlip (
    LineID INTEGER PRIMARY KEY,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity REAL,
    Price REAL,
    Amount REAL,
    UserID TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    PrintDate TEXT,
    PrintJob TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixPulmoChargeSlip_PrintJob ON CLINICAL_AREA..tbPulmoChargeSlip (PrintJob, LineID);
