#pragma once

#include "app/ClassErrors.h"
#include "db/Error.h"
#include "request/ScreenError.h"
#include "ui/ErrorBox.h"

#include <QString>
#include <exception>
#include <source_location>

namespace request {

/** The line an error box names: the statement's call for a database error, the routine's line for a fault the
 *  screen's code found, else the handler's. */
inline int failedLine(const std::exception& error, const std::source_location& where)
{
    if (const auto* database = dynamic_cast<const db::Error*>(&error); database && database->line() > 0)
        return database->line();
    if (const auto* screen = dynamic_cast<const ScreenError*>(&error))
        return screen->line();
    return static_cast<int>(where.line());
}

/** Runs the body of one of the main screen's handlers or procedures. An error ends it with the standard error box
 *  ("in prjInventoryRequest.frmMain.<procedure> at line N": for a database error N is the line of the call that
 *  ran the statement, for a ScreenError the line it was raised at, for any other the line of the handler's call
 *  here), after which the program ends; where a test records the end instead, the handler just returns. */
template <typename Body>
void guarded(const char* procedure, Body&& body, std::source_location where = std::source_location::current())
{
    try {
        body();
    } catch (const std::exception& error) {
        ui::ShowErrorAndEnd(QString::fromStdString(app::errorDescription(error)), QStringLiteral("frmMain"),
            QString::fromLatin1(procedure), failedLine(error, where), db::failedStatement(error));
    }
}

} // namespace request
