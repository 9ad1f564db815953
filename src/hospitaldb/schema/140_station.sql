-- STATION: the nursing stations' files the section shares: the communication file (requests the nurses
-- send to a department), the log book (every request line and its progress), discharge notices and the
-- station log.

-- Nurse communications: one row per requested item. DepartmentID is the department the nurse sent the
-- request to ('PA' for this section), RevenueID the line's own department. referencenum groups the items
-- of one nurse request while it is pending (the reference the pending list hands over) and takes the
-- charge-slip number when the section charges it; RequestNum numbers the item. RecordStatus: NULL or ''
-- pending, 'X' processed (charged), 'W' result entered, 'R' revoked, '1' processed/paid, 'C' cancelled.
-- RequestCode identifies the order ('00' another doctor's order at site PXN); Printed 'P' once the request
-- form was printed; Highlight 'Y' shows the row highlighted (STAT requests).
CREATE TABLE IF NOT EXISTS STATION..tbNurseCommunicationFile (
    CommID INTEGER PRIMARY KEY,
    IdNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ItemDesc TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    Quantity REAL,
    Amount REAL,
    Dosage TEXT COLLATE NOCASE,
    GenericFlag TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    DoctorName TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    referencenum TEXT COLLATE NOCASE,
    RequestCode TEXT COLLATE NOCASE,
    RecordStatus TEXT COLLATE NOCASE,
    RequestDate TEXT,
    RequestBy TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Printed TEXT COLLATE NOCASE,
    PrintDate TEXT,
    Highlight TEXT COLLATE NOCASE,
    RevokedBy TEXT COLLATE NOCASE,
    RevokeDate TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseComm_Pending ON STATION..tbNurseCommunicationFile (DepartmentID, COALESCE(RecordStatus, ''), IdNum);
CREATE INDEX IF NOT EXISTS ixNurseComm_Request ON STATION..tbNurseCommunicationFile (IdNum, RequestNum);
CREATE INDEX IF NOT EXISTS ixNurseComm_Reference ON STATION..tbNurseCommunicationFile (IdNum, referencenum);
CREATE INDEX IF NOT EXISTS ixNurseComm_Date ON STATION..tbNurseCommunicationFile (RequestDate);

-- The nursing log book: one row per request line of any department (DepartmentID the department asked,
-- RevenueID the line's own department), with its progress: RecordStatus
-- NULL or '' pending, 'X' processed (processby/processdate, referencenum the charge slip), 'W' result
-- entered (resultby/resultdate), 'R' revoked (RevokedBy/RevokeDate), '1' processed/paid. Packageid marks a package line whose
-- request form is printed by the package list (RequestPrintedBy/RequestPrintDate).
CREATE TABLE IF NOT EXISTS STATION..tbNurseLogBook (
    LogBookID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity REAL,
    Amount REAL,
    Dosage TEXT COLLATE NOCASE,
    GenericFlag TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    referencenum TEXT COLLATE NOCASE,
    RecordStatus TEXT COLLATE NOCASE,
    RequestDate TEXT,
    RequestBy TEXT COLLATE NOCASE,
    EnteredBy TEXT COLLATE NOCASE,
    processby TEXT COLLATE NOCASE,
    processdate TEXT,
    resultdate TEXT,
    resultby TEXT COLLATE NOCASE,
    RequestPrintedBy TEXT COLLATE NOCASE,
    RequestPrintDate TEXT,
    Packageid TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE,
    RevokedBy TEXT COLLATE NOCASE,
    RevokeDate TEXT
);
CREATE INDEX IF NOT EXISTS ixNurseLogBook_Request ON STATION..tbNurseLogBook (IdNum, RequestNum);
CREATE INDEX IF NOT EXISTS ixNurseLogBook_RequestNum ON STATION..tbNurseLogBook (RequestNum);
CREATE INDEX IF NOT EXISTS ixNurseLogBook_Item ON STATION..tbNurseLogBook (IdNum, ItemID, RevenueID);
CREATE INDEX IF NOT EXISTS ixNurseLogBook_Package ON STATION..tbNurseLogBook (RevenueID, RecordStatus, RequestPrintDate, Packageid);
-- The package lines whose request form is not printed yet: a handful, where the index above walks every
-- unprinted line of the department (package or not) to find them. The package list and the main window's
-- count name both conditions as they stand here.
CREATE INDEX IF NOT EXISTS ixNurseLogBook_PackagePending ON STATION..tbNurseLogBook (RevenueID, RecordStatus, RequestDate)
    WHERE RequestPrintDate IS NULL AND Packageid <> '';
CREATE INDEX IF NOT EXISTS ixNurseLogBook_Date ON STATION..tbNurseLogBook (RequestDate);
-- The pharmacy and supply lines a department sent (its code kept as the line's station), newest first,
-- and the lines of a patient found by name.
CREATE INDEX IF NOT EXISTS ixNurseLogBook_Sent ON STATION..tbNurseLogBook (DepartmentID, StationID, RequestDate);
CREATE INDEX IF NOT EXISTS ixNurseLogBook_HospNum ON STATION..tbNurseLogBook (HospNum);
-- The lines sent to a department in a period (the report of requests from the stations): the index above
-- would walk every line the department was ever sent, station by station.
CREATE INDEX IF NOT EXISTS ixNurseLogBook_DepartmentDate ON STATION..tbNurseLogBook (DepartmentID, RequestDate);

-- Discharge notices the nursing stations post; PAClearDate (with PAClearedBy and PAClearRemarks) is set
-- when the section clears the patient for discharge.
CREATE TABLE IF NOT EXISTS STATION..tbNurseDischargeNotice (
    NoticeID INTEGER PRIMARY KEY,
    IdNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    NoticeDate TEXT,
    OrderedDate TEXT,
    DischargeNurse TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    PAClearDate TEXT,
    PAClearedBy TEXT COLLATE NOCASE,
    PAClearRemarks TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_IdNum ON STATION..tbNurseDischargeNotice (IdNum);
CREATE INDEX IF NOT EXISTS ixNurseDischargeNotice_Waiting ON STATION..tbNurseDischargeNotice (PAClearDate, NoticeDate);

-- The station log (written only by the unused SaveLog of the precautions window).
CREATE TABLE IF NOT EXISTS STATION..tbStationLogs (
    LogID INTEGER PRIMARY KEY,
    Idnum TEXT COLLATE NOCASE,
    Transdate TEXT,
    Remarks TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Hostname TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixStationLogs_IdNum ON STATION..tbStationLogs (Idnum);
