#pragma once

class CMainFrame;

// Puts the panes that the command layer refreshes into the main frame's
// docking panes and registers them with the command layer (those that start
// hidden when they are first shown); installs the services that the movie
// frame asks of the application.
void InstallMovieFrameShell(CMainFrame& mainFrame);
