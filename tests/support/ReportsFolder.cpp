/*
 * Returns the report templates folder named by the INVREQ_REPORTS_DIR macro.
 */
#include "ReportsFolder.h"

namespace testing_support {

const char* reportsFolder() { return INVREQ_REPORTS_DIR; }

} // namespace testing_support
