-- A small section for the report tests: patients, admissions and visits, rooms, exams, request rows and
-- the lines of one charge slip. The tables are created only where the schema does not have them yet.

CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbMaster (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY, LastName TEXT COLLATE NOCASE, FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE, Sex TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY, HospNum TEXT COLLATE NOCASE, RoomID TEXT COLLATE NOCASE,
    AdmDate TEXT, DcrDate TEXT);
CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbOutPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY, HospNum TEXT COLLATE NOCASE, AdmDate TEXT, DcrDate TEXT);
CREATE TABLE IF NOT EXISTS BUILD_FILE..TbCoRoom (
    RoomID TEXT COLLATE NOCASE PRIMARY KEY, StationID TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbCoKlvExam (
    KlvExamID TEXT COLLATE NOCASE PRIMARY KEY, KlvExam TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoMaster (
    RequestNum INTEGER PRIMARY KEY, RefNum TEXT COLLATE NOCASE, HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE, ItemID TEXT COLLATE NOCASE, RevenueID TEXT COLLATE NOCASE, Quantity REAL,
    Amount REAL, DoctorID TEXT COLLATE NOCASE, PatientType TEXT COLLATE NOCASE, TransDate TEXT,
    RequestStatus TEXT COLLATE NOCASE, UserID TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoChargeSlip (
    LineID INTEGER PRIMARY KEY, ItemID TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE, Quantity REAL,
    Price REAL, Amount REAL, UserID TEXT COLLATE NOCASE, Remarks TEXT COLLATE NOCASE, PrintDate TEXT,
    PrintJob TEXT COLLATE NOCASE);

INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES
    ('H0001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M'),
    ('H0002', 'REYES', 'MARIA', 'LOPEZ', 'F'),
    ('H0003', 'SANTOS', 'PEDRO', NULL, 'M'),
    ('H0004', 'GARCIA', 'ANA', 'CRUZ', 'F'),
    ('H0005', 'BAUTISTA', 'LITO', NULL, 'M');
INSERT INTO BUILD_FILE..TbCoRoom (RoomID, StationID) VALUES ('301', '3RD'), ('302', '3RD'), ('ICU1', 'ICU'), ('405', '4TH');
INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AdmDate, DcrDate) VALUES
    ('100231', 'H0001', '301', '2026-03-01 08:15:00', NULL),
    ('100232', 'H0002', 'ICU1', '2026-03-03 22:40:00', NULL),
    ('100233', 'H0003', '302', '2026-03-02 10:00:00', '2026-03-05 11:00:00'),
    ('100234', 'H0004', '405', '2026-03-05 09:30:00', NULL),
    ('100235', 'H0005', '405', '2026-03-06 07:00:00', NULL);
INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate) VALUES ('5501B', 'H0003', '2026-03-05 13:00:00', NULL);
INSERT INTO BUILD_FILE..tbCoKlvExam (KlvExamID, KlvExam) VALUES
    ('PF001', 'SPIROMETRY'), ('PF002', 'ARTERIAL BLOOD GAS'), ('PF003', 'NEBULIZATION');
INSERT INTO CLINICAL_AREA..tbPulmoMaster
    (RequestNum, RefNum, HospNum, IDNum, ItemID, RevenueID, Quantity, Amount, DoctorID, PatientType, TransDate,
     RequestStatus, UserID) VALUES
    (1001, 'C000101PA', 'H0001', '100231', 'PF001', 'PA', 1, 1250.5, 'D01', 'I', '2026-03-02 09:00:00', 'W', 'U01'),
    (1002, 'C000101PA', 'H0001', '100231', 'PF003', 'PA', 2, 700, 'D01', 'I', '2026-03-02 09:00:00', 'X', 'U01'),
    (1003, 'C000102PA', 'H0002', '100232', 'PF002', 'PA', 1, 1800, 'D02', 'I', '2026-03-04 14:30:00', 'W', 'U02'),
    (1004, 'C000103PA', 'H0003', '5501B', 'PF001', 'PA', 1, 1100, 'D01', 'O', '2026-03-05 13:20:00', 'X', 'U01'),
    (1005, 'OR0000771', 'H0004', 'CASH', 'PF003', 'PA', 1, 350, NULL, 'W', '2026-03-05 15:45:00', 'X', 'U02'),
    (1006, 'C000104PA', 'H0002', '100232', 'PF003', 'PA', 1, 350, 'D02', 'I', '2026-03-05 16:00:00', 'R', 'U02'),
    (1007, 'C000105PA', 'H0005', '100235', 'PF001', 'PA', 1, 1250.5, 'D03', 'I', '2026-04-01 08:00:00', 'X', 'U01'),
    -- The other kinds of line a charge carries: a doctor's fee, oxygen, equipment, a medicine and a supply.
    (1008, 'C000101PA', 'H0001', '100231', 'D01', 'MD', 1, 500, 'D01', 'I', '2026-03-02 09:00:00', 'X', 'U01'),
    (1009, 'C000102PA', 'H0002', '100232', 'OX02', 'OX', 3, 345, 'D02', 'I', '2026-03-04 14:30:00', 'X', 'U02'),
    (1010, 'C000102PA', 'H0002', '100232', 'EQ01', 'EQ', 1, 2500, 'D02', 'I', '2026-03-04 14:30:00', 'X', 'U02'),
    (1011, 'C000103PA', 'H0003', '5501B', '10001', 'PH', 4, 128, 'D01', 'O', '2026-03-05 13:20:00', 'X', 'U01'),
    (1012, 'C000101PA', 'H0001', '100231', '20005', 'SU', 1, 120, 'D01', 'I', '2026-03-02 09:00:00', 'X', 'U01'),
    -- A walk-in, known only to the walk-in register.
    (1013, 'OR0000772', 'W0001', 'CASH', 'PF002', 'PA', 1, 1900, NULL, 'W', '2026-03-05 16:30:00', 'X', 'U02');
INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName) VALUES ('W0001', 'VILLAR', 'ROSA');
-- The masters those lines are named from. The supplies department is not called 'CS': what makes it the
-- supplies department is its stock-card code.
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Revenue, paactive, StockCardRevenueID) VALUES
    ('PA', 'PULMONARY / RESPIRATORY CARE', 'Y', NULL), ('MD', 'DOCTOR''S / READER''S FEE', 'Y', NULL),
    ('OX', 'OXYGEN', 'Y', NULL), ('EQ', 'EQUIPMENT RENTAL', 'Y', NULL), ('PH', 'PULMO MEDICINES', 'Y', 'PH'),
    ('SU', 'PULMO SUPPLIES', 'Y', 'CS');
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES
    ('D01', 'TAN', 'ANDRES'), ('D02', 'LIM', 'GRACE');
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, RevenueID) VALUES
    ('OX02', 'OXYGEN PER HOUR (FACE MASK)', 'OX'), ('EQ01', 'MECHANICAL VENTILATOR RENTAL', 'EQ');
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, RevenueID) VALUES
    ('10001', 'VENTOLIN NEBULES 2.5MG/2.5ML', 'PH'), ('20005', 'ABG SYRINGE, HEPARINIZED 3ML', 'CS');
-- The slip of print job JOB1.
INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, Amount, UserID, Remarks, PrintJob) VALUES
    ('PF001', 'SPIROMETRY', 1, 1250.5, 'U01', '', 'JOB1'),
    ('PF003', 'NEBULIZATION', 2, 700, 'U01', '', 'JOB1'),
    ('MD015', 'READER''S FEE - DR. A. TAN', 1, 500, 'U01', '', 'JOB1');
