-- What the server's planner cannot learn from one column at a time. The section's requests awaiting a
-- result are RequestStatus 'X' and RevenueID 'PA' together; each alone holds about half the rows, so without
-- the pair's statistics the planner takes the few hundred pending requests for a quarter of the table and
-- joins them to the whole patient file. ANALYZE fills them (at once here, then with the server's own).
CREATE STATISTICS IF NOT EXISTS clinical_area.stPulmoMaster_Pending (mcv) ON requeststatus, revenueid
    FROM clinical_area.tbpulmomaster;
-- The status as the lists compare it, COALESCE(RequestStatus, '') (a missing status is none): without the
-- expression's own statistics the planner takes any one status behind it for half a percent of the
-- requests, where 'X' and 'W' hold four and five in ten of them, so it hashes them all from a scan of the
-- table instead of probing a few named patients' requests through their index.
CREATE STATISTICS IF NOT EXISTS clinical_area.stPulmoMaster_StatusOrNone ON (COALESCE(requeststatus, ''))
    FROM clinical_area.tbpulmomaster;
ANALYZE clinical_area.tbpulmomaster;
-- The lists that start from the patient file read a few thousand patients of a name at most. The planner
-- would share such a read with a parallel worker, a process the server starts for the one statement: on a
-- busy server its start alone took longer than the whole list read by one process (250 ms against 10 ms for
-- the result inquiry of a common family name on L). The patient file is read by the statement's own process.
ALTER TABLE patient_data.tbmaster SET (parallel_workers = 0);
