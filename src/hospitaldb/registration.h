#pragma once

// Each file of procedures or functions registers its own; ensureRegistered() calls them all.
namespace hospitaldb::detail {
void registerServerFunctions();
void registerSessionProcedures();
void registerMainWindowProcedures();
} // namespace hospitaldb::detail
