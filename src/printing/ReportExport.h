#pragma once

namespace app {
struct ProgramOptions;
}

namespace printing {

/** --report TEMPLATE --param V ... --pdf FILE, once logged in: renders the template with the values to the PDF file.
 *  A missing template, a wrong number of values, a template error, a document the user may not print as the screens
 *  print it (headlessRefusal) or no matching document is told on stderr with exit code 1, and leaves no file. */
int ExportReport(const app::ProgramOptions& options);

} // namespace printing
