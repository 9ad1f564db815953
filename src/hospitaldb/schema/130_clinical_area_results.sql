-- CLINICAL_AREA, results and records of treatment: result headers and values, peak-flow results,
-- cancelled results, the standard interpretations, nebulization entries and shift therapists.

-- PulmoResultHeader: the saved result of one request, written by sp_pulmosaveresult; Interpretation is
-- the result text (returned as "result" by sp_pulmosearchresult).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoResult (
    RequestNum INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    transdate TEXT,
    resultdate TEXT,
    PatientType TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    Interpretation TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixPulmoResult_Date ON CLINICAL_AREA..tbPulmoResult (resultdate);

-- PulmoResultEntry: the numbered values of one request's result, written by sp_PulmoSaveEntry. The column
-- order is fixed: sp_PulmoRetrieveResults answers the columns in this order and the result windows read
-- Result1 at position 2. Interpret and ABG hold check-state strings ("0|1|0|..."); RT is the technician's code.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoResultEntry (
    RequestNum INTEGER PRIMARY KEY,
    EntryDate TEXT,
    Result1 TEXT COLLATE NOCASE,
    Result2 TEXT COLLATE NOCASE,
    Result3 TEXT COLLATE NOCASE,
    Result4 TEXT COLLATE NOCASE,
    Result5 TEXT COLLATE NOCASE,
    Result6 TEXT COLLATE NOCASE,
    Result7 TEXT COLLATE NOCASE,
    Result8 TEXT COLLATE NOCASE,
    Result9 TEXT COLLATE NOCASE,
    Result10 TEXT COLLATE NOCASE,
    Result11 TEXT COLLATE NOCASE,
    Result12 TEXT COLLATE NOCASE,
    Result13 TEXT COLLATE NOCASE,
    Result14 TEXT COLLATE NOCASE,
    Result15 TEXT COLLATE NOCASE,
    Result16 TEXT COLLATE NOCASE,
    Result17 TEXT COLLATE NOCASE,
    Result18 TEXT COLLATE NOCASE,
    Result19 TEXT COLLATE NOCASE,
    Result20 TEXT COLLATE NOCASE,
    Interpretation TEXT COLLATE NOCASE,
    Interpret TEXT COLLATE NOCASE,
    ABG TEXT COLLATE NOCASE,
    Diagnosis TEXT COLLATE NOCASE,
    CaseNum TEXT COLLATE NOCASE,
    pulmonologist TEXT COLLATE NOCASE,
    RT TEXT COLLATE NOCASE,
    SampleNum TEXT COLLATE NOCASE,
    AccessionNum TEXT COLLATE NOCASE,
    SampleType TEXT COLLATE NOCASE,
    Temperature TEXT COLLATE NOCASE,
    TimeAnalysis TEXT COLLATE NOCASE,
    TimeDrawn TEXT COLLATE NOCASE,
    TimeCollect TEXT COLLATE NOCASE
);

-- PulmoPeakResult: the peak-flow readings of one request (sp_PulmoSaveResultPeak).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoPeakResult (
    RequestNum INTEGER PRIMARY KEY,
    resultdate TEXT,
    trial1 TEXT COLLATE NOCASE,
    trial2 TEXT COLLATE NOCASE,
    trial3 TEXT COLLATE NOCASE,
    pulmonologist TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Height TEXT COLLATE NOCASE
);

-- One row per result cancellation (the program inserts it with its column list).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoCancelledResults (
    CancelID INTEGER PRIMARY KEY,
    Hospnum TEXT COLLATE NOCASE,
    Idnum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    RequestNum INTEGER,
    RevenueID TEXT COLLATE NOCASE,
    ItemCode TEXT COLLATE NOCASE,
    Itemname TEXT COLLATE NOCASE,
    CancelledBy TEXT COLLATE NOCASE,
    CancelledDate TEXT,
    ReasonOfCancellation TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixPulmoCancelledResults_Request ON CLINICAL_AREA..tbPulmoCancelledResults (RequestNum);
CREATE INDEX IF NOT EXISTS ixPulmoCancelledResults_Date ON CLINICAL_AREA..tbPulmoCancelledResults (CancelledDate);

-- The standard interpretations of the interpretation picker: code and text.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoInterpretation (
    Code TEXT COLLATE NOCASE PRIMARY KEY,
    Interpretation TEXT COLLATE NOCASE
);

-- Nebulization entries, read by position: IdNum, dateorder, DoctorsOrder, DateGiven, TimeGiven,
-- Medicine, Remarks, HospNum, Counter, EnteredBy, EntryDate, UpdatedBy. Counter numbers the entries of
-- one admission or visit from 1.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoNebulization (
    IdNum TEXT COLLATE NOCASE,
    dateorder TEXT,
    DoctorsOrder TEXT COLLATE NOCASE,
    DateGiven TEXT,
    TimeGiven TEXT,
    Medicine TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    Counter INTEGER,
    EnteredBy TEXT COLLATE NOCASE,
    EntryDate TEXT,
    UpdatedBy TEXT COLLATE NOCASE,
    PRIMARY KEY (IdNum, Counter)
);

-- The three shift therapists of an admission or visit ("7-3", "3-11", "11-7").
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoTherapist (
    Idnum TEXT COLLATE NOCASE PRIMARY KEY,
    PulmoTherapist1 TEXT COLLATE NOCASE,
    PulmoTherapist2 TEXT COLLATE NOCASE,
    PulmoTherapist3 TEXT COLLATE NOCASE
);
