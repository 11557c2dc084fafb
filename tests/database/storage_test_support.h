#pragma once

// Helpers shared by the storage tests: a scratch folder and a page log sink that keeps lines.

#include "support/page_log_capture.h"
#include "support/scratch_dir.h"

namespace tiko::testing {

using test::ScratchDir;

using CollectingSink = test::PageLogCapture;

} // namespace tiko::testing
