#pragma once

#include "ReplySheet.h"

class QLabel;

// Draws the label's text in a colour number of the settings file.
void setLabelColour(QLabel& label, larkpost::TColor colour);
