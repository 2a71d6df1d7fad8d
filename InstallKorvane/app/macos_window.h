#pragma once

class QWindow;

// Hides the title text that macOS draws over a window's content when its
// title bar is transparent. The title itself, which is also the window's
// accessible name, is kept. Does nothing outside Qt's cocoa platform.
void hideTitleText(QWindow& window);
