#pragma once

// Gives every item whose accessible role is a progress bar a value for screen
// readers: its `value` property, from 0 to 1. Qt Quick 6.4 offers a value
// only to sliders, spin boxes, dials and scroll bars. Run once, before the
// window is shown.
void installProgressBarAccessibility();
