#pragma once
#include <QPixmap>
#include <QSize>

// The pictures of the main window's ten buttons, drawn rather than loaded, so
// the program carries no image files. Numbered 1 to 10 from the left.
namespace MainPictures {

constexpr QSize Size{102, 105};

QPixmap picture(int number);

}
