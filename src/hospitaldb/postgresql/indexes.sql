-- Indexes only the server has. The patient file looked up by hospital number one patient at a time, as the
-- census's refresh and reports do for each of the day's few hundred in-patients: the key's tree compares
-- the number, text without regard to case, at every level it descends (about eighteen comparisons in a
-- file of two hundred thousand, each folding both texts' case), where a hash of the number finds it in one.
CREATE INDEX IF NOT EXISTS ixmaster_hospnumhash ON patient_data.tbmaster USING hash (hospnum);
-- The admissions, visits and requests of a patient, which the lists of patients by name look up in every
-- row (the current admission or visit, the visits, the billed admissions, whether a result was saved):
-- the same comparisons of the number at every level of the tree, for a thousand patients a list.
CREATE INDEX IF NOT EXISTS ixpatient_hospnumhash ON patient_data.tbpatient USING hash (hospnum);
CREATE INDEX IF NOT EXISTS ixoutpatient_hospnumhash ON patient_data.tboutpatient USING hash (hospnum);
CREATE INDEX IF NOT EXISTS ixpulmomaster_hospnumhash ON clinical_area.tbpulmomaster USING hash (hospnum);
-- The open visit of each listed patient, which the regular patients' lists show beside the current
-- admission: the few visits still open in a tree of their own. The tree of every visit's number and
-- discharge date is three levels deep, with the number's case folded at each comparison, for a thousand
-- patients a list, and the planner prefers it to the hash for its second column.
CREATE INDEX IF NOT EXISTS ixoutpatient_open ON patient_data.tboutpatient (hospnum) WHERE dcrdate IS NULL;
