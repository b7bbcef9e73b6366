#pragma once

#include "printing/ReportTemplate.h"

namespace printing {

/** Reads a template from its text; the file name goes into error messages. Throws TemplateError. */
ReportTemplate parseTemplate(const QString& text, const QString& file);

/** Reads the template file at the path. Throws TemplateError, also when the file cannot be read. */
ReportTemplate loadTemplate(const QString& path);

/** The names a text may use as {=Name} besides the template's totals. */
bool isSpecialTotal(const QString& name);

} // namespace printing
