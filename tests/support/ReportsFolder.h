#pragma once

namespace testing_support {

/** The report templates of the source tree, which the whole-program tests print with. */
const char* reportsFolder();

} // namespace testing_support
