#pragma once

class QWindow;

// Gives the window the platform's own window buttons, close and minimise,
// over its content (zoom shown but disabled, no full screen), and hides the
// title text that macOS draws over the content of a window whose title bar
// is transparent. The title itself, which is also the window's accessible
// name, is kept. The title text is hidden only on Qt's cocoa platform.
void useNativeWindowButtons(QWindow& window);
