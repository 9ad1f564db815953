#pragma once

#include "platform/db/connection.h"

namespace hospitaldb {

// Makes every transaction of the connection read the hospital's schema number first, inside it, and refuse
// with the words of the opening's refusal once a newer program has upgraded the hospital: an older program
// left running stops saving then. On a server the read holds the number's row until the transaction ends,
// so an upgrade that begins meanwhile waits for the save. openHospital() sets it on the connections it opens.
void refuseNewerSchemaAtEverySave(const db::Connection& connection);

} // namespace hospitaldb
