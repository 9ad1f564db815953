-- What the server's planner cannot learn from one column at a time. The section's requests awaiting a
-- result are RequestStatus 'X' and RevenueID 'PA' together; each alone holds about half the rows, so without
-- the pair's statistics the planner takes the few hundred pending requests for a quarter of the table and
-- joins them to the whole patient file. ANALYZE fills them (at once here, then with the server's own).
CREATE STATISTICS IF NOT EXISTS clinical_area.stPulmoMaster_Pending (mcv) ON requeststatus, revenueid
    FROM clinical_area.tbpulmomaster;
ANALYZE clinical_area.tbpulmomaster;
