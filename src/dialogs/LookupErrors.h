#pragma once

#include "app/ClassErrors.h"
#include "db/Error.h"
#include "ui/ErrorBox.h"

#include <QString>
#include <exception>

namespace dialogs {

/** Runs a handler of a screen that reports its own errors: an error shows the standard error box naming the
 *  screen, the procedure and the step (`line`) the body had reached, and then the program ends. Where the end is
 *  only recorded (tests), the handler returns. */
template <typename Body>
void handled(const QString& screen, const char* procedure, Body&& body)
{
    int line = 0;
    try {
        body(line);
    } catch (const std::exception& error) {
        ui::ShowErrorAndEnd(QString::fromStdString(app::errorDescription(error)), screen,
            QString::fromLatin1(procedure), line, db::failedStatement(error));
    }
}

} // namespace dialogs
