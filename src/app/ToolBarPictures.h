#pragma once
#include <QIcon>

// The pictures of the tool bar's print, save, lock and unlock buttons: the
// desktop icon theme's picture where the theme has one of the names the
// desktops give it, otherwise our own, drawn here at each size a tool bar
// asks for.
namespace toolbarpictures {

QIcon print();
QIcon save();
QIcon locked();
QIcon unlocked();

} // namespace toolbarpictures
