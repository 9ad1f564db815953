# PatientGroup: the group a request line counts in, 'I' in-patients, 'O' out-patients, 'W' cash patients.
# {PatientGroup(r)} in a report's data set stands for this value of the request row r; a line paid at the
# cashier is a cash patient's (Shared/CashPatient.sql) whatever patient type its row carries.
CASE WHEN {CashPatient(row)} THEN 'W' ELSE {row}.PatientType END
