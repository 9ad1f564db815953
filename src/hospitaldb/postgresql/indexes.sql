-- Indexes only the server has. The patient file looked up by hospital number one patient at a time, as the
-- census's refresh and reports do for each of the day's few hundred in-patients: the key's tree compares
-- the number, text without regard to case, at every level it descends (about eighteen comparisons in a
-- file of two hundred thousand, each folding both texts' case), where a hash of the number finds it in one.
CREATE INDEX IF NOT EXISTS ixmaster_hospnumhash ON patient_data.tbmaster USING hash (hospnum);
