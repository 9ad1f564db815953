-- The rows every report file reads, on top of fixture.sql: besides the lines a report should count, the
-- lines a wrong filter would let in: revoked lines, lines of another month (February and April), lines of
-- another station or department, a line a second before midnight and one just after.

UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1961-07-14' WHERE HospNum = 'H0002';
UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1990-01-20' WHERE HospNum = 'H0001';
INSERT INTO BUILD_FILE..tbCoKlvExam (KlvExamID, KlvExam) VALUES ('PF004', 'PULMONARY FUNCTION TEST (SPIROMETRY)');
UPDATE BUILD_FILE..tbCoKlvExam SET RevenueID = 'PA';
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, RevenueID, Unit) VALUES
    ('10002', 'SALBUTAMOL 2MG/5ML SYRUP 60ML', 'PH', 'BOT');
UPDATE INVENTORY..tbInvMaster SET Unit = 'NEB' WHERE ItemID = '10001';
UPDATE INVENTORY..tbInvMaster SET Unit = 'PC' WHERE ItemID = '20005';
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D04', 'REYES', 'JOSE', 'M.');

-- Request rows. Blood gas exams are form type 'A'.
UPDATE CLINICAL_AREA..tbPulmoMaster SET Formtype = 'A' WHERE ItemID = 'PF002';
INSERT INTO CLINICAL_AREA..tbPulmoMaster
    (RequestNum, RefNum, HospNum, IDNum, ItemID, RevenueID, Quantity, Amount, DoctorID, PatientType, TransDate,
     RequestStatus, UserID, Formtype) VALUES
    -- February: an in-patient's blood gas, an out-patient's reader's fee at the month's last second, a cash rental.
    (1101, 'C000090PA', 'H0001', '100231', 'PF002', 'PA', 1, 1800, 'D01', 'I', '2026-02-27 10:00:00', 'W', 'U01', 'A'),
    (1102, 'C000091PA', 'H0003', '5501B', 'D02', 'MD', 1, 400, 'D02', 'O', '2026-02-28 23:59:59', 'X', 'U01', NULL),
    (1103, 'OR0000700', 'W0001', 'CASH', 'EQ01', 'EQ', 1, 2500, NULL, 'W', '2026-02-15 09:00:00', 'X', 'U02', NULL),
    -- Revoked in March: a blood gas, a doctor's fee, a rental, a medicine and a prepaid exam.
    (1104, 'C000105PA', 'H0002', '100232', 'PF002', 'PA', 1, 1800, 'D02', 'I', '2026-03-10 08:00:00', 'R', 'U02', 'A'),
    (1105, 'C000105PA', 'H0002', '100232', 'D02', 'MD', 1, 500, 'D02', 'I', '2026-03-10 08:00:00', 'R', 'U02', NULL),
    (1106, 'C000106PA', 'H0003', '5501B', 'EQ01', 'EQ', 2, 5000, 'D01', 'O', '2026-03-11 08:00:00', 'R', 'U01', NULL),
    (1107, 'C000106PA', 'H0003', '5501B', '10001', 'PH', 2, 64, 'D01', 'O', '2026-03-11 08:00:00', 'R', 'U01', NULL),
    (1108, 'OR0000773', 'H0004', 'CASH', 'PF001', 'PA', 1, 1250.5, NULL, 'W', '2026-03-12 10:00:00', 'R', 'U02', NULL),
    -- The month's last second and the next month's first: a long-named exam and readers' fees.
    (1109, 'C000107PA', 'H0004', '100234', 'PF004', 'PA', 1, 2200, 'D04', 'I', '2026-03-31 23:59:59', 'X', 'U01', NULL),
    (1110, 'C000107PA', 'H0004', '100234', 'D02', 'MD', 1, 500, 'D04', 'I', '2026-03-31 23:59:59', 'X', 'U01', NULL),
    (1111, 'C000109PA', 'H0005', '100235', 'D02', 'MD', 1, 500, 'D03', 'I', '2026-04-01 00:00:00', 'X', 'U01', NULL),
    -- An out-patient's exam paid in advance: its reference is an official receipt.
    (1112, 'OR0000774', 'H0003', '5501B', 'PF003', 'PA', 1, 350, 'D01', 'O', '2026-03-13 11:00:00', 'X', 'U02', NULL),
    -- Around midnight of the 5th.
    (1113, 'C000112PA', 'H0002', '100232', 'PF001', 'PA', 1, 1250.5, 'D02', 'I', '2026-03-05 23:59:59', 'X', 'U02', NULL),
    (1114, 'C000113PA', 'H0005', '100235', 'PF003', 'PA', 1, 350, 'D01', 'I', '2026-03-06 00:10:00', 'X', 'U01', NULL),
    (1115, 'OR0000775', 'W0001', 'CASH', 'PF003', 'PA', 2, 700, NULL, 'W', '2026-03-06 00:20:00', 'X', 'U01', NULL),
    -- A reader's fee and an exam under a doctor code the doctors' master does not know.
    (1116, 'C000114PA', 'H0001', '100231', 'D03', 'MD', 1, 450, 'D03', 'I', '2026-03-20 10:00:00', 'X', 'U01', NULL),
    (1117, 'C000114PA', 'H0001', '100231', 'PF002', 'PA', 1, 1800, 'D03', 'I', '2026-03-20 10:00:00', 'X', 'U01', 'A');
UPDATE CLINICAL_AREA..tbPulmoMaster SET DoctorName = 'DR. ANDRES TAN' WHERE RequestNum IN (1004, 1011);

-- The nursing stations' log book.
INSERT INTO STATION..tbNurseLogBook
    (LogBookID, IdNum, HospNum, PatientType, DepartmentID, RevenueID, ItemID, Description, Quantity, Amount,
     RequestNum, referencenum, RecordStatus, RequestDate, RequestBy, StationID, Packageid, Dosage, Remarks) VALUES
    -- Station 3RD: one line pending, one processed.
    (1, '100231', 'H0001', 'I', 'PA', 'PA', 'PF001', 'SPIROMETRY', 1, 1250.5, 'NR001', NULL, NULL,
     '2026-03-02 08:00:00', '3RD NURSE', '3RD', NULL, NULL, NULL),
    (2, '100231', 'H0001', 'I', 'PA', 'PA', 'PF003', 'NEBULIZATION', 2, 700, 'NR002', 'C000101PA', 'X',
     '2026-03-02 08:05:00', '3RD NURSE', '3RD', NULL, NULL, NULL),
    -- The ICU: a result entered and a revoked line.
    (3, '100232', 'H0002', 'I', 'PA', 'PA', 'PF002', 'ARTERIAL BLOOD GAS', 1, 1800, 'NR003', 'C000102PA', 'W',
     '2026-03-04 14:00:00', 'ICU NURSE', 'ICU', NULL, NULL, NULL),
    (4, '100232', 'H0002', 'I', 'PA', 'PA', 'PF003', 'NEBULIZATION', 1, 350, 'NR004', NULL, 'R',
     '2026-03-05 15:00:00', 'ICU NURSE', 'ICU', NULL, NULL, NULL),
    -- The section's own charges carry no station.
    (5, '5501B', 'H0003', 'O', 'PA', 'PA', 'PF001', 'SPIROMETRY', 1, 1100, '1004', 'C000103PA', 'X',
     '2026-03-05 13:20:00', 'U01', NULL, NULL, NULL, NULL),
    (6, 'CASH', 'H0004', 'W', 'PA', 'PA', 'PF003', 'NEBULIZATION', 1, 350, '1005', 'OR0000771', 'X',
     '2026-03-05 15:45:00', 'U02', '', NULL, NULL, NULL),
    -- Another month, and another department's line from the same station.
    (7, '100231', 'H0001', 'I', 'PA', 'PA', 'PF001', 'SPIROMETRY', 1, 1250.5, 'NR000', 'C000090PA', 'X',
     '2026-02-27 08:00:00', '3RD NURSE', '3RD', NULL, NULL, NULL),
    (8, '100231', 'H0001', 'I', 'LB', 'LB', 'LB001', 'CBC', 1, 300, 'NR005', NULL, NULL,
     '2026-03-02 08:00:00', '3RD NURSE', '3RD', NULL, NULL, NULL),
    -- What the section sent the pharmacy (the section's code as the station): processed, pending, revoked,
    -- one of February; and what it sent the central supply.
    (9, '100231', 'H0001', 'I', 'PH', 'PH', '10001', NULL, 4, 128, 'PH001', 'C000110PA', '1',
     '2026-03-03 09:00:00', 'U01', 'PA', NULL, 'Q6H', 'FOR NEBULIZATION'),
    (10, '100231', 'H0001', 'I', 'PH', 'PH', '10002', NULL, 2, 90, 'PH002', NULL, NULL,
     '2026-03-06 09:00:00', 'U01', 'PA', NULL, 'BID', NULL),
    (11, '100231', 'H0001', 'I', 'PH', 'PH', '10001', NULL, 1, 32, 'PH003', NULL, 'R',
     '2026-03-07 09:00:00', 'U01', 'PA', NULL, 'OD', NULL),
    (12, '100231', 'H0001', 'I', 'PH', 'PH', '10001', NULL, 3, 96, 'PH000', NULL, '1',
     '2026-02-20 09:00:00', 'U01', 'PA', NULL, 'Q8H', NULL),
    (13, '100231', 'H0001', 'I', 'CS', 'CS', '20005', NULL, 2, 240, 'CS001', NULL, 'X',
     '2026-03-03 09:30:00', 'U01', 'PA', NULL, NULL, 'FOR ABG'),
    (14, '100232', 'H0002', 'I', 'CS', 'CS', '20005', NULL, 1, 120, 'CS002', NULL, NULL,
     '2026-03-04 09:30:00', 'U02', 'PA', NULL, NULL, NULL),
    -- A pharmacy line station 3RD sent for itself: not the section's.
    (15, '100231', 'H0001', 'I', 'PH', 'PH', '10001', NULL, 1, 32, 'PH900', NULL, NULL,
     '2026-03-03 10:00:00', '3RD NURSE', '3RD', NULL, 'OD', NULL),
    -- Package lines of 100232: two of the ventilator care, one of them revoked, a third and one of another package.
    (16, '100232', 'H0002', 'I', 'PA', 'PA', 'PF002', NULL, 1, 1800, 'PK001', 'C000111PA', 'X',
     '2026-03-08 07:00:00', 'ICU NURSE', 'ICU', 'PKG01', NULL, NULL),
    (17, '100232', 'H0002', 'I', 'PA', 'OX', 'OX02', 'OXYGEN PER HOUR (FACE MASK)', 12, 1380, 'PK002', 'C000111PA', 'X',
     '2026-03-08 07:00:00', 'ICU NURSE', 'ICU', 'PKG01', NULL, NULL),
    (18, '100232', 'H0002', 'I', 'PA', 'PA', 'PF003', NULL, 1, 350, 'PK003', NULL, 'R',
     '2026-03-08 07:05:00', 'ICU NURSE', 'ICU', 'PKG01', NULL, NULL),
    (19, '100232', 'H0002', 'I', 'PA', 'PA', 'PF001', NULL, 1, 1250.5, 'PK004', NULL, 'X',
     '2026-03-08 07:10:00', 'ICU NURSE', 'ICU', 'PKG02', NULL, NULL);
INSERT INTO BUILD_FILE..tbCoPackage (PackageID, PackageName) VALUES ('PKG01', 'VENTILATOR CARE'), ('PKG02', 'OXYGEN THERAPY');

-- The nurses' pending requests of 100231 under reference REF100, one already charged, one of another
-- reference and one for another department.
INSERT INTO STATION..tbNurseCommunicationFile
    (CommID, IdNum, HospNum, PatientType, DepartmentID, RevenueID, ItemID, ItemDesc, Type, Quantity, Amount,
     DoctorName, RequestNum, referencenum, RequestCode, RecordStatus, RequestDate, RequestBy, Remarks, StationID,
     RoomID) VALUES
    (1, '100231', 'H0001', 'I', 'PA', 'PA', 'PF001', NULL, 'STAT', 1, 1250.5, 'DR. ANDRES TAN', 'NR101', 'REF100', '01',
     NULL, '2026-03-06 08:00:00', 'L. CRUZ, RN', 'BEFORE BREAKFAST', '3RD', '301'),
    (2, '100231', 'H0001', 'I', 'PA', 'PA', 'PF003', 'NEBULIZATION WITH SALINE', NULL, 3, 1050, 'DR. ANDRES TAN', 'NR102',
     'REF100', '01', '', '2026-03-06 08:00:00', 'L. CRUZ, RN', NULL, '3RD', '301'),
    (3, '100231', 'H0001', 'I', 'PA', 'PA', 'PF002', NULL, 'ROUTINE', 1, 1800, 'DR. GRACE LIM', 'NR103', 'REF100', '01',
     'X', '2026-03-06 08:00:00', 'L. CRUZ, RN', NULL, '3RD', '301'),
    (4, '100231', 'H0001', 'I', 'PA', 'PA', 'PF002', NULL, 'ROUTINE', 1, 1800, 'DR. GRACE LIM', 'NR104', 'REF101', '01',
     NULL, '2026-03-06 09:00:00', 'L. CRUZ, RN', NULL, '3RD', '301'),
    (5, '100231', 'H0001', 'I', 'LB', 'LB', 'LB001', 'CBC', 'ROUTINE', 1, 300, 'DR. ANDRES TAN', 'NR105', 'REF100', '01',
     NULL, '2026-03-06 08:00:00', 'L. CRUZ, RN', NULL, '3RD', '301');

-- Results: the headers of the blood gas of request 1003 (each report's test stores its values as its
-- window does) and of the peak flow of request 1001, with its readings.
INSERT INTO CLINICAL_AREA..tbPulmoResult
    (RequestNum, HospNum, IdNum, ItemID, transdate, resultdate, PatientType, UserID, DoctorID, Interpretation) VALUES
    (1003, 'H0002', '100232', 'PF002', '2026-03-04 14:30:00', '2026-03-04 15:10:00', 'I', 'U01', 'D02',
     'PARTIALLY COMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.'),
    (1001, 'H0001', '100231', 'PF001', '2026-03-02 09:00:00', '2026-03-02 10:00:00', 'I', 'U01', 'D01', NULL);
INSERT INTO CLINICAL_AREA..tbPulmoPeakResult (RequestNum, resultdate, trial1, trial2, trial3, pulmonologist, UserID, Height)
    VALUES (1001, '2026-03-02 10:00:00', '320', '350', '340', 'D02', 'U01', '165');
INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) VALUES
    ('U01', 'DELA CRUZ', 'MARIA', 'SANTOS'), ('U02', 'SANTOS', 'PEDRO', NULL);

-- Nebulization sheets: three entries of 100231, one of another admission, and the shift therapists.
INSERT INTO CLINICAL_AREA..tbPulmoNebulization
    (IdNum, dateorder, DoctorsOrder, DateGiven, TimeGiven, Medicine, Remarks, HospNum, Counter, EnteredBy) VALUES
    ('100231', '2026-03-02 08:00:00', 'NEBULIZE Q6H', '03/02/2026', '08:30 AM', 'SALBUTAMOL 2.5MG', 'TOLERATED WELL',
     'H0001', 1, 'U01'),
    ('100231', '2026-03-02 08:00:00', 'NEBULIZE Q6H', '03/02/2026', '02:30 PM', 'SALBUTAMOL 2.5MG', NULL, 'H0001', 2,
     'U02'),
    ('100231', '2026-03-03 08:00:00', 'NEBULIZE Q8H', '03/03/2026', '08:00 AM', 'IPRATROPIUM + SALBUTAMOL', 'COUGHED',
     'H0001', 3, 'U01'),
    ('100232', '2026-03-04 08:00:00', 'NEBULIZE Q4H', '03/04/2026', '09:00 AM', 'BUDESONIDE', NULL, 'H0002', 1, 'U02');
INSERT INTO CLINICAL_AREA..tbPulmoTherapist (Idnum, PulmoTherapist1, PulmoTherapist2, PulmoTherapist3) VALUES
    ('100231', 'M. DELA CRUZ', 'P. SANTOS', 'R. LUNA');

-- Billing of 100231: the section's slip C000101PA (two exams, a reader's fee, a reversal of the
-- nebulization and a supply from the stock card) and another department's slip, which is not the section's.
INSERT INTO BILLING..tbBillTransaction (BillID, PatientType, IdNum, TransDate, RefNum, ItemID, Amount, RevenueID,
                                        UserID, Quantity) VALUES
    (1, 'I', '100231', '2026-03-02 09:00:00', 'C000101PA', 'PF001', 1250.5, 'PA', 'U01', 1),
    (2, 'I', '100231', '2026-03-02 09:00:00', 'C000101PA', 'PF003', 700, 'PA', 'U01', 2),
    (3, 'I', '100231', '2026-03-02 09:00:00', 'C000101PA', 'D01', 500, 'MD', 'U01', 1),
    (4, 'I', '100231', '2026-03-03 11:00:00', 'C000101PA', 'PF003', -350, 'PA', 'U01', -1),
    (5, 'I', '100231', '2026-03-02 10:00:00', 'L000501LB', 'LB001', 300, 'LB', 'U09', 1);
INSERT INTO INVENTORY..tbStockCard (StockCardID, IdNum, ItemID, TransDate, PostDate, RefNum, Quantity, Amount) VALUES
    (1, '100231', '20005', '2026-03-02 09:00:00', '2026-03-02 09:00:00', 'C000101PA', 1, 120),
    (2, '100231', '10001', '2026-03-02 10:00:00', '2026-03-02 10:00:00', 'P000601PH', 2, 64);

-- A walk-in's paid assessment under receipt OR0000772, a revoked line of it and a line of another receipt;
-- and the lines of an assessment slip printed under job JOB3.
INSERT INTO BILLING..tbCashAssessment (AssessID, refnum, PatientName, TransDate, RevenueID, ItemID, Quantity, Amount,
                                       UserID, IdNum, HospNum, DoctorName, Ornumber, Status) VALUES
    (1, 'PA50010', 'VILLAR, ROSA', '2026-03-05 16:20:00', 'PA', 'PF002', 1, 1900, 'U02', 'CASH', 'W0001',
     'DR. GRACE LIM', 'OR0000772', NULL),
    (2, 'PA50010', 'VILLAR, ROSA', '2026-03-05 16:20:00', 'CS', '20005', 1, 120, 'U02', 'CASH', 'W0001',
     'DR. GRACE LIM', 'OR0000772', 'R'),
    (3, 'PA50011', 'VILLAR, ROSA', '2026-03-06 09:00:00', 'PA', 'PF003', 1, 350, 'U02', 'CASH', 'W0001', NULL,
     'OR0000780', NULL);
INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, Price, Amount, UserID, Remarks, PrintJob) VALUES
    ('PF002', 'ARTERIAL BLOOD GAS', 1, 1900, 1900, 'U02', '', 'JOB3');

-- The section's stock room (location 35): a medicine at its reorder level, one under it, a supply; and
-- the same supply in another location.
INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand, ReorderLevel) VALUES
    ('10001', '35', 10, 10), ('10002', '35', 4, 6), ('20005', '35', 100, 20), ('20005', '12', 999, 0);

-- Log-ins: two this month, one open, and one older than a month (every one is on the list of all).
INSERT INTO CLINICAL_AREA..tbKLV_UserLogin (logsequence, EmployeeID, Activity, LogInDate, LogOutDate, Remarks) VALUES
    (1, 'U01', 'LogIn:', '2026-01-20 08:00:00', '2026-01-20 17:00:00', 'LogIn:Exit program;'),
    (2, 'U01', 'LogIn:', '2026-03-05 08:00:00', '2026-03-05 17:05:00', 'LogIn:Charge Entry;Exit program;'),
    (3, 'U02', 'LogIn:', '2026-03-06 07:55:00', NULL, 'LogIn:Result Entry;');
