# CashPatient: whether a request line is a cash patient's, one paid at the cashier. {CashPatient(r)} in a
# report's data set stands for this condition on the request row r of CLINICAL_AREA..tbPulmoMaster.
#
# A cash patient's line is one requested under an official receipt (a number that begins with "OR") or under
# the older cash request's slip ("C", a number, "R"), or stored with the patient type 'W'. It counts with the
# cash patients only, whatever patient type its request row carries: the saves store a walk-in's or an
# out-patient's paid request as 'O' and an in-patient's under cash basis as 'I'. Every report that parts cash
# patients from charge patients uses this rule, so that a paid line is never also counted as a charge.
{row}.PatientType = 'W' OR COALESCE({row}.RefNum, '') LIKE 'OR%' OR COALESCE({row}.RefNum, '') LIKE 'C%R'
