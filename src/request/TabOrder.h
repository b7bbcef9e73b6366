#pragma once

class frmMain;

namespace request {

/** Orders the main screen's Tab key after the entry of a request, and takes the fields that only show figures out
 *  of it. */
void orderTabStops(frmMain& form);

} // namespace request
