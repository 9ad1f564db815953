// The stand-in's registration of a procedure that writes.
const QList<db::ProcedureRow>& aroundProcedures() {
    static const QList<db::ProcedureRow> table{
        {"CLINICAL_AREA..sp_PulmoMarkAround", {2}, Access::Writes, sp_PulmoMarkAround},
        {"CLINICAL_AREA..sp_PulmoReadAround", {1}, Access::Reads, sp_PulmoReadAround},
    };
    return table;
}
