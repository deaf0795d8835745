#pragma once

namespace zarvo {

class Workspace;

// The voice slots show the stored voices of call row `row`, and are empty for any other row or
// none; they belong to that row from now on.
void ShowRowVoices(Workspace& ws, int row);

// A click on the grid: when it selected another row than the one the slots belong to, they
// show that row's voices (ShowRowVoices); a click within the same row changes nothing.
void GridClicked(Workspace& ws);

}  // namespace zarvo
