#pragma once
// The window of a running accessory on the desktop: found by its process id
// and brought to the front, so a second click on an accessory item shows
// the program instead of starting it twice. Works on an X display (also
// XWayland); elsewhere no window is found and the caller starts anew.

#include <QtGlobal>

// The first top-level window of process pid: from the window manager's
// client list, or without a window manager the visible windows below the
// root from the top of the stack. 0 when there is none or no X display.
quint32 FensterVonProzess(qint64 pid);

// Activates the window of process pid (restored when minimised, raised and
// focused). False when FensterVonProzess finds none.
bool ProzessfensterNachVorn(qint64 pid);
