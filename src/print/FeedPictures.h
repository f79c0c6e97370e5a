#pragma once
#include <QImage>
#include <QSize>

// Our own pictures of the five ways a bill goes into a printer: the preview's
// strip shows them small, and the shipped instruction pictures
// (set/支票票据上进.jpg and the others) are the same drawings at a larger size.
//   1 bill printer, bill fed flat from the top (horizontal feed)
//   2 bill printer, bill turned a quarter, fed from the top
//   3 laser printer, bill turned, fed from the top
//   4 laser printer, bill turned, fed from the bottom tray
//   5 ink-jet printer, bill turned, fed from the top
// Any other k gives a blank picture.
QImage drawFeedPicture(int k, QSize size);
