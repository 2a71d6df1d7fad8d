#pragma once

// Gives every accessible item with a `spokenValue` property the role and the
// value of a progress bar for screen readers: that property, from 0 to 1,
// told to them at most twice a second while it moves and once where it comes
// to rest. Qt Quick 6.4 offers a value
// only to sliders, spin boxes, dials and scroll bars. Run once, before the
// window is shown.
void installProgressBarAccessibility();
