/*
 * Registers factories with the record classes, so that each lookup they open is a new item or code
 * lookup screen.
 */
#include "dialogs/LookupScreens.h"

#include "dialogs/frmItemLookup.h"
#include "dialogs/frmLookup.h"

namespace dialogs {

void installLookupScreens()
{
    records::setItemLookupFactory([] { return std::make_unique<frmItemLookup>(); });
    records::setCodeLookupFactory([] { return std::make_unique<frmLookup>(); });
}

} // namespace dialogs
