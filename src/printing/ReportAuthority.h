#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace printing {

/** Why the logged-in user may not print this template with these values without a window; nothing when they may.
 *  The authority is that of the screens that print it: a request or a request order only for a user who acts for
 *  its unit (the lists show no other), an MRIS report only of a unit the user acts for, the issued-request reports
 *  only of the user's own code. A template that is not one of the program's documents, in the report folder, is
 *  refused: whose data it prints cannot be told. */
std::optional<QString> headlessRefusal(const QString& path, const QStringList& values);

} // namespace printing
