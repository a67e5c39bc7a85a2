#pragma once
// Registers the developer tools' component kinds (panel, options, FPS counter, console).
void RegisterDevToolsComponents();
