-- Users, their rights and the three records of user activity.

-- The hospital's user records. PasswordHash keeps an Argon2id string of the password (its salt and cost
-- inside), never the password or its scrambled form; the approval checks restore the password from the
-- scramble they receive. Rows written before keep a salt in PasswordSalt and a hex SHA-256 over the salt
-- and the scramble, until their user's next log-in writes the Argon2id string.
CREATE TABLE IF NOT EXISTS PASSWORD..tbPasswordMaster (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Position TEXT COLLATE NOCASE,
    PasswordSalt TEXT,
    PasswordHash TEXT,
    Active INTEGER DEFAULT 1
);

-- Departments a user may work in: 'PA' (the pulmonary section), '29' (the nursing station's clearance).
CREATE TABLE IF NOT EXISTS PASSWORD..tbPasswordDepartment (
    EmployeeID TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, DepartmentID)
);

-- The scrambling settings every workstation must share: the approval prompts send the scramble.
CREATE TABLE IF NOT EXISTS PASSWORD..tbCipherSettings (
    CipherKey TEXT,
    CipherSeed INTEGER
);

-- One row per program start; the click trail grows in Remarks while the row is open.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbKLV_UserLogin (
    logsequence INTEGER,
    EmployeeID TEXT COLLATE NOCASE,
    Activity TEXT COLLATE NOCASE,
    LogInDate TEXT,
    LogOutDate TEXT,
    Remarks TEXT COLLATE NOCASE,
    Workstation TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS ixKLV_UserLogin_Sequence ON CLINICAL_AREA..tbKLV_UserLogin (logsequence);
CREATE INDEX IF NOT EXISTS ixKLV_UserLogin_Open ON CLINICAL_AREA..tbKLV_UserLogin (EmployeeID, LogOutDate);
CREATE INDEX IF NOT EXISTS ixKLV_UserLogin_Date ON CLINICAL_AREA..tbKLV_UserLogin (LogInDate);
-- A user's log-ins by date (the log viewers).
CREATE INDEX IF NOT EXISTS ixKLV_UserLogin_UserDate ON CLINICAL_AREA..tbKLV_UserLogin (EmployeeID, LogInDate);

-- The audit trail written by spSaveUserLogs.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoUserLogs (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    DeptID TEXT COLLATE NOCASE,
    EmployeeID TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPulmoUserLogs_Date ON CLINICAL_AREA..tbPulmoUserLogs (LogDate, DeptID, EmployeeID);

-- The hospital-wide user-update log written by spBuild_LogUserUpdate.
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbLogUserUpdate (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE NOCASE,
    DepartmentID TEXT COLLATE NOCASE,
    Action TEXT COLLATE NOCASE,
    LogDate TEXT
);
CREATE INDEX IF NOT EXISTS ixLogUserUpdate_Date ON BUILD_FILE..tbLogUserUpdate (LogDate);

-- Granted access rights (1 to 20): one row per user whose EmployeeRights holds "|" before every granted
-- right ("|1|3|16"), as the user-rights window writes it through spPulmo_SaveUserRights. RightsID is the
-- schema-1 form (one row per right); spPulmo_GetSavedUserRights still reads rows of that form.
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoUserRights (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    EmployeeRights TEXT COLLATE NOCASE,
    RightsID TEXT COLLATE NOCASE,
    UpdatedBy TEXT COLLATE NOCASE,
    UpdateDate TEXT
);
CREATE INDEX IF NOT EXISTS ixPulmoUserRights_Employee ON CLINICAL_AREA..tbPulmoUserRights (EmployeeID, RightsID);

-- The rights catalogue the user-rights window offers (rights 1 to 20; Status 'A' active, 'I' inactive).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoUserSettings (
    ItemID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoDumpUserRights (
    EmployeeID TEXT COLLATE NOCASE,
    RightsID TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, RightsID)
);
