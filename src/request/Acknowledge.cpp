/*
 * Runs the acknowledgement screen modally over the main form, then ticks the form's acknowledge
 * notifier at once, all inside guarded.
 */
#include "request/Acknowledge.h"

#include "receiving/AcknowledgeNotifier.h"
#include "receiving/frmAcknowledgement.h"
#include "request/Handler.h"
#include "request/frmMain.h"
#include "ui/ModalRunner.h"

namespace request {

void cmdAcknowledge_Click(::frmMain& form)
{
    guarded("cmdAcknowledge_Click", [&] {
        frmAcknowledgement screen(&form);
        ui::ModalRunner::instance().run(screen);
        form.acknowledgeNotifier().tmrAcknowledge_Timer();
    });
}

} // namespace request
