-- BUILD_FILE: the hospital's master files (exams, revenue codes, rooms, companies, doctors, mark-ups,
-- holidays, towns, civil status, dosages, packages). Small tables other departments maintain.

-- The section's exam master. RevenueID is the department the code search lists an exam under ('PA').
-- RateA..RateI by room-class letter (RateF also foundation patients, RateH HMO patients, RateI out-patients
-- seen in the emergency room, RateG assessments), Outpatient for other out-patients, HMORateA..HMORateJ
-- the international and HMO prices by class, ICURate and HMOICURate in an intensive-care station.
-- FixRate 'Y' fixed price, 'N' editable; Unrestricted '0' restricted; Formtype 'A' arterial blood gas.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoKLVExam (
    KLVExamID TEXT COLLATE NOCASE PRIMARY KEY,
    KlvExam TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    RateA REAL,
    RateB REAL,
    RateC REAL,
    RateD REAL,
    RateE REAL,
    RateF REAL,
    RateG REAL,
    RateH REAL,
    RateI REAL,
    Outpatient REAL,
    HMORateA REAL,
    HMORateB REAL,
    HMORateC REAL,
    HMORateD REAL,
    HMORateE REAL,
    HMORateF REAL,
    HMORateG REAL,
    HMORateH REAL,
    HMORateI REAL,
    HMORateJ REAL,
    ICURate REAL,
    HMOICURate REAL,
    FixRate TEXT COLLATE NOCASE,
    Unrestricted TEXT COLLATE NOCASE,
    Formtype TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    Classification TEXT COLLATE NOCASE,
    ProfFeeA REAL,
    ProfFeeB REAL,
    ProfFeeC REAL,
    ProfFeeD REAL,
    ProfFeeE REAL,
    WithPF INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixCoKLVExam_Name ON BUILD_FILE..tbCoKLVExam (RevenueID, KlvExam);

-- Other revenues (oxygen 'OX', equipment 'EQ', ...), listed by the code search under their RevenueID.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoOtherRevenue (
    OtherRevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    OtherRevenue TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    RateA REAL,
    RateB REAL,
    RateC REAL,
    RateD REAL,
    RateE REAL,
    RateF REAL,
    RateG REAL,
    RateH REAL,
    RateI REAL,
    Outpatient REAL,
    FixRate TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCoOtherRevenue_Name ON BUILD_FILE..tbCoOtherRevenue (RevenueID, OtherRevenue);

-- Departments (revenue codes). paactive 'Y' marks the codes the section uses; StockCardRevenueID 'CS'
-- (supplies) or 'PH' (medicines) marks the stock departments; LocationID and InvCode their inventory.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoRevenueCode (
    RevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    Revenue TEXT COLLATE NOCASE,
    paactive TEXT COLLATE NOCASE,
    StockCardRevenueID TEXT COLLATE NOCASE,
    WithItems TEXT COLLATE NOCASE,
    SearchInventory INTEGER DEFAULT 0,
    LocationID TEXT COLLATE NOCASE,
    InvCode TEXT COLLATE NOCASE,
    LGRP TEXT COLLATE NOCASE
);

-- Rooms: the nursing station of each room and its class letter (A to E).
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoRoom (
    RoomID TEXT COLLATE NOCASE PRIMARY KEY,
    StationID TEXT COLLATE NOCASE,
    RoomClassID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    RoomRate REAL
);
CREATE INDEX IF NOT EXISTS ixCoRoom_Station ON BUILD_FILE..tbCoRoom (StationID);

-- Companies (accounts that pay for patients). Class 'P' an HMO plan, 'C' a corporate account, 'F' the
-- foundation; InterNational 'Y' charged international rates; MarkupIn/MarkupOut mark-up percents for
-- admissions and visits.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoCompany (
    AccountNum TEXT COLLATE NOCASE PRIMARY KEY,
    Company TEXT COLLATE NOCASE,
    Class TEXT COLLATE NOCASE,
    InterNational TEXT COLLATE NOCASE,
    MarkupIn REAL,
    MarkupOut REAL
);

-- The mark-up list, read by position: the first column hidden, the second the percent, the third shown.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoMarkup (
    MarkupID TEXT COLLATE NOCASE PRIMARY KEY,
    Markup REAL,
    Description TEXT COLLATE NOCASE
);

-- Doctors (requesting and attending doctors, readers, pulmonologists).
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoDoctor (
    DoctorID TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Specialization TEXT COLLATE NOCASE,
    IsPulmonologist INTEGER DEFAULT 0,
    Status TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCoDoctor_Name ON BUILD_FILE..tbCoDoctor (LastName, FirstName);

-- Laser exams with a professional fee per class letter.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoLaserExam (
    OLExamID TEXT COLLATE NOCASE PRIMARY KEY,
    OLExam TEXT COLLATE NOCASE,
    ProfFeeA REAL,
    ProfFeeB REAL,
    ProfFeeC REAL,
    ProfFeeD REAL,
    ProfFeeE REAL
);

-- Holidays (one row per date, ISO "yyyy-MM-dd").
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoHoliday (
    HolidayDate TEXT PRIMARY KEY,
    HolidayName TEXT COLLATE NOCASE,
    HolidayGreeting TEXT COLLATE NOCASE
);

-- Towns by zip code (the code search's address list, kind 0).
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoTown (
    ZipCode TEXT COLLATE NOCASE PRIMARY KEY,
    Town TEXT COLLATE NOCASE,
    Province TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCoTown_Name ON BUILD_FILE..tbCoTown (Town);

-- Civil status codes '0' Child, '1' Single, '2' Married, '3' Widow/er, '4' Separated, '5' Divorced.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoCivilStatus (
    CivilStatusID TEXT COLLATE NOCASE PRIMARY KEY,
    CivilStatus TEXT COLLATE NOCASE
);

-- Dosage (frequency) codes of medicine requests; Frequency the doses a day it gives.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoDosage (
    DosageID TEXT COLLATE NOCASE PRIMARY KEY,
    Dosage TEXT COLLATE NOCASE,
    Frequency TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCoDosage_Dosage ON BUILD_FILE..tbCoDosage (Dosage);

-- Packages whose lines the nursing stations send as package requests.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoPackage (
    PackageID TEXT COLLATE NOCASE PRIMARY KEY,
    PackageName TEXT COLLATE NOCASE
);
