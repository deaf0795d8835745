#pragma once

namespace zarvo {

class Workspace;

// Button 1066: asks the host for the feature code of the next caller key pressed and adds one
// row per key to the current configuration file; the reload keeps the grid's unstored edits.
// Returns 1 when the host reported a caller and its new keys were stored; when the store
// refuses them, none is kept and the cause is shown.
int LearnCaller(Workspace& ws);

}  // namespace zarvo
