#pragma once

class frmMain;

namespace request {

/** Opens the acknowledgement screen modally and, once it closes, runs the notifier's tick at once, so the button
 *  goes when nothing is left to acknowledge. */
void cmdAcknowledge_Click(::frmMain& form);

} // namespace request
