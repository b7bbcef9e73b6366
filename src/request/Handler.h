#pragma once

#include "app/ClassErrors.h"
#include "ui/ErrorBox.h"

#include <QString>
#include <exception>
#include <source_location>

namespace request {

/** Runs the body of one of the main screen's handlers or procedures. An error ends it with the standard error box
 *  ("in prjInventoryRequest.frmMain.<procedure> at line N", N the line of the handler's call here), after which the
 *  program ends; where a test records the end instead, the handler just returns. */
template <typename Body>
void guarded(const char* procedure, Body&& body, std::source_location where = std::source_location::current())
{
    try {
        body();
    } catch (const std::exception& error) {
        ui::ShowErrorAndEnd(QString::fromStdString(app::errorDescription(error)), QStringLiteral("frmMain"),
            QString::fromLatin1(procedure), static_cast<int>(where.line()));
    }
}

} // namespace request
