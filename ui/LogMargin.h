// The log's left text margin, which the toolkits keep in different places.
#pragma once

class wxTextCtrl;

// Keeps `pixels` free left of every line of the multi-line `control`,
// including the empty line after the last line end, where the caret waits.
void SetLogLeftMargin(wxTextCtrl* control, int pixels);
