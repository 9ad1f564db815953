-- PATIENT_DATA: the hospital's patients, their admissions (in-patients) and visits (out-patients), the
-- walk-in register and the census work tables. Dates are ISO text ("yyyy-MM-dd HH:mm:ss"), money REAL,
-- flags INTEGER (0 false).

-- The master patient file: one row per hospital number.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbMaster (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Sex TEXT COLLATE NOCASE,
    BirthDate TEXT,
    CivilStatus TEXT COLLATE NOCASE,
    HouseStreet TEXT COLLATE NOCASE,
    Barangay TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    Town TEXT COLLATE NOCASE,
    Province TEXT COLLATE NOCASE,
    BloodType TEXT COLLATE NOCASE,
    SeniorCitizen INTEGER DEFAULT 0,
    ContactNo TEXT COLLATE NOCASE,
    RegDate TEXT
);
CREATE INDEX IF NOT EXISTS ixMaster_Name ON PATIENT_DATA..tbMaster (LastName, FirstName);
-- The patients by name with what the name lists show of them: a list of the first 1,000 patients of a
-- family name reads them from the index alone, not each patient's row besides.
CREATE INDEX IF NOT EXISTS ixMaster_NameList ON PATIENT_DATA..tbMaster (LastName, FirstName, HospNum, MiddleName, Sex, BirthDate);

-- Admissions (in-patients): one row per admission number (digits only). AccountNum is the account charged
-- (the hospital number for a personal account, a company's account otherwise); AccountNum1 the company
-- account of the admission. A non-empty BillingDate means the bill is closed; DcrDate is the discharge.
-- LateCharges: NULL open to late charges, 0 closed.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    AdmDate TEXT,
    DcrDate TEXT,
    BillingDate TEXT,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    AccountNum1 TEXT COLLATE NOCASE,
    LateCharges INTEGER,
    Diagnosis TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixPatient_HospNum ON PATIENT_DATA..tbPatient (HospNum, DcrDate);
CREATE INDEX IF NOT EXISTS ixPatient_Current ON PATIENT_DATA..tbPatient (DcrDate, RoomID);
CREATE INDEX IF NOT EXISTS ixPatient_AdmDate ON PATIENT_DATA..tbPatient (AdmDate);

-- The admission's extension: AdmissionTypeID 'JC' (or 'VN') a foundation patient, '9' a special admission;
-- Askcashbasis 1 an account placed under cash basis, okeyklv 1 the section's credit clearance, okeycs the
-- central supply's; IsPHIC 1 a valid health-insurance (PHIC) member.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbPatient2 (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    AdmissionTypeID TEXT COLLATE NOCASE,
    Askcashbasis INTEGER DEFAULT 0,
    okeyklv INTEGER DEFAULT 0,
    okeycs INTEGER DEFAULT 0,
    IsPHIC INTEGER DEFAULT 0
);

-- Out-patient visits: one row per visit number (digits followed by "B"). HosPlan 'C' or 'I' is a charge
-- plan; Velanto 1 a foundation patient; ERNum the emergency-room number of a visit seen there;
-- DoctorID1 the visit's doctor; Class the room class letter ('A' for the out-patient department).
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbOutPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    AdmDate TEXT,
    DcrDate TEXT,
    BillingDate TEXT,
    AccountNum TEXT COLLATE NOCASE,
    ERNum TEXT COLLATE NOCASE,
    HosPlan TEXT COLLATE NOCASE,
    Velanto INTEGER DEFAULT 0,
    LateCharges INTEGER,
    OPDStatus TEXT COLLATE NOCASE,
    DoctorID1 TEXT COLLATE NOCASE,
    Class TEXT COLLATE NOCASE,
    Complaint TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixOutPatient_HospNum ON PATIENT_DATA..tbOutPatient (HospNum, DcrDate);
CREATE INDEX IF NOT EXISTS ixOutPatient_Current ON PATIENT_DATA..tbOutPatient (DcrDate, AdmDate);
CREATE INDEX IF NOT EXISTS ixOutPatient_AdmDate ON PATIENT_DATA..tbOutPatient (AdmDate);

-- The visit's extension: the account number as registered and the PHIC membership.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbOutPatient2 (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    AccountNum TEXT COLLATE NOCASE,
    IsPHIC INTEGER DEFAULT 0
);

-- Precautions and measurements of an admission and of a visit (read and updated, never inserted by the
-- program).
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbPatientHistory (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    Precautions TEXT COLLATE NOCASE,
    Weight TEXT COLLATE NOCASE,
    Height TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbOutpatientHistory (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    Precautions TEXT COLLATE NOCASE,
    Weight TEXT COLLATE NOCASE,
    Height TEXT COLLATE NOCASE
);

-- The walk-in (cash) patient register, keyed by the walk-in hospital number (W followed by a number).
-- Address1 house and street, Address2 barangay, Address3 town and province; CivilStatusID '0' to '5'.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbCashPatient (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    Sex TEXT COLLATE NOCASE,
    BirthDate TEXT,
    CivilStatusID TEXT COLLATE NOCASE,
    Age TEXT COLLATE NOCASE,
    RegDate TEXT
);
CREATE INDEX IF NOT EXISTS ixCashPatient_Name ON PATIENT_DATA..tbCashPatient (LastName, FirstName);
CREATE INDEX IF NOT EXISTS ixCashPatient_RegDate ON PATIENT_DATA..tbCashPatient (RegDate);

-- The walk-in counter: one row; lastopd the last number given (prefix and number, e.g. W123), transnum
-- the number part as text. ID is the key the program's updatable row set writes back by.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbLastWalkInNum (
    ID INTEGER PRIMARY KEY,
    lastopd TEXT COLLATE NOCASE,
    transnum TEXT COLLATE NOCASE
);

-- Census work tables, refilled for a day by sp_adm_censusbystation and sp_adm_censusallpatient and read
-- by the census reports. A census row by station carries the patient's name and sex as the patient file
-- had them when the day was refilled (the sex since schema 23): its report reads no patient.
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbCensusByStation (
    CensusDate TEXT,
    StationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    AdmDate TEXT,
    DoctorID TEXT COLLATE NOCASE,
    Doctor TEXT COLLATE NOCASE,
    Sex TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCensusByStation ON PATIENT_DATA..tbCensusByStation (CensusDate, StationID);
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbCensusAllPatient (
    CensusDate TEXT,
    PatientType TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE,
    AdmDate TEXT,
    Doctor TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCensusAllPatient ON PATIENT_DATA..tbCensusAllPatient (CensusDate, PatientType);
