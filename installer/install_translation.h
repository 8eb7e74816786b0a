#pragma once

namespace vrelok {

// Makes the running host build Czech: string tables, CAM translation and help
// from the packaged archives, the host's language set to Czech, the Czech items
// taken out of the other builds, progress in the progress window, and a message
// at the end. forced: install even when the build already has the Czech string
// tables (the button); otherwise only when it has not (the automatic run).
// No exception leaves it: one that ends the installation is logged, and once
// the build was being changed the user is told it could not be finished.
void InstallTranslation(bool forced);

}  // namespace vrelok
