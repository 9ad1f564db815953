-- Requests of other departments that the section's late-charge window and checks touch.

-- Cardiology request rows (Cardio..sp_hrtaddrequest); its bill lines go to BILLING..tbBillTransaction.
CREATE TABLE IF NOT EXISTS CARDIO..tbHrtMaster (
    RequestNum INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount REAL,
    DoctorID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    NurseRequestNum TEXT COLLATE NOCASE,
    Quantity REAL,
    RequestFlag TEXT COLLATE NOCASE,
    DoctorName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    RequestStatus TEXT COLLATE NOCASE,
    transdate TEXT
);
CREATE INDEX IF NOT EXISTS ixHrtMaster_IdNum ON CARDIO..tbHrtMaster (IdNum);
CREATE INDEX IF NOT EXISTS ixHrtMaster_RefNum ON CARDIO..tbHrtMaster (RefNum);

-- Cardiology exams (the request lines of the late-charge window's cardiology items).
CREATE TABLE IF NOT EXISTS CARDIO..tbHrtExam (
    ExamID TEXT COLLATE NOCASE PRIMARY KEY,
    Exam TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Rate REAL
);

-- Laboratory charge slips ('C' + number + 'W'), checked by Laboratory..Verifiy_Chargeslip.
CREATE TABLE IF NOT EXISTS LABORATORY..tbLabMaster (
    RequestNum INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    transdate TEXT
);
CREATE INDEX IF NOT EXISTS ixLabMaster_RefNum ON LABORATORY..tbLabMaster (RefNum);
