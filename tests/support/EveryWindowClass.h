#pragma once

#include <QWidget>
#include <vector>

// Every window class of the program (screens, dialogs, tabs and panels), found in its sources
// when the tests are built: its name and a maker of a window of it with no owner, or nullptr for
// a class that is no widget or needs more than its owner (and a document's key) to be made.
struct WindowClass
{
    const char *name;
    QWidget *(*make)();
};

const std::vector<WindowClass> &everyWindowClass();
