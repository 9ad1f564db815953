-- The hospital's two one-row information tables. The first is the hospital's own (name, address, site
-- code); the second holds the pulmonary section's settings. Flags are numbers: 0 false, any other true.

CREATE TABLE IF NOT EXISTS PATIENT_DATA..tbHospitalInfo (
    Company TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Title TEXT COLLATE NOCASE,
    TinNo TEXT COLLATE NOCASE,
    MtsServerName TEXT COLLATE NOCASE,
    ClientName TEXT COLLATE NOCASE,
    IsAllowWalkInEntry INTEGER,
    ByGeneric INTEGER,
    OPDPassword TEXT
);

CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbHospitalInfo (
    IsMarkup INTEGER,
    IsVelanto INTEGER,
    IsAllowValidate INTEGER,
    IsAllowBonzi INTEGER,
    IsAllowMarkup INTEGER,
    HolidayRate REAL,
    IsHolidayRate INTEGER,
    IsInterNationalRate INTEGER,
    IsAllowChargeCashBasis INTEGER,
    isAllowERRate INTEGER,
    isAllowICURate INTEGER,
    isAllowHMORate INTEGER,
    AllowZeroOnHand INTEGER,
    IsAllowAssessmentRateG INTEGER,
    AllowHMOSocializedPricing INTEGER,
    IsAllowHMOPriceToAllPatients INTEGER,
    IsCommunicationButtonEnable INTEGER,
    IsAllowPostToCash INTEGER,
    ActivatePNF INTEGER,
    isForBIR INTEGER,
    AllowHospitalASocializedPricing INTEGER,
    AllowUnrestrictedValidation INTEGER
);

-- Program settings by key: [ID] and [Status] (only the unused isAllowPDAF of the request window reads it).
CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tblProgramSettings (
    ID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE
);
